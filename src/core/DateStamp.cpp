#include "core/DateStamp.h"

#include <QRegularExpression>

namespace kestra {

QString DateStamp::toText() const {
  QString text = QStringLiteral("%1-%2-%3")
                     .arg(day.year(), 4, 10, QLatin1Char('0'))
                     .arg(day.month(), 2, 10, QLatin1Char('0'))
                     .arg(day.day(), 2, 10, QLatin1Char('0'));
  if (seconds != 0) {
    text += QStringLiteral(" %1:%2:%3")
                .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                .arg(seconds % 60, 2, 10, QLatin1Char('0'));
  }
  return text;
}

DateStamp DateStamp::fromText(const QString& text) {
  static const QRegularExpression form(QStringLiteral(
      R"(^\s*(\d{1,4})-(\d{1,2})-(\d{1,2})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
  const auto m = form.match(text);
  if (!m.hasMatch()) return {};
  const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
  if (!day.isValid()) return {};
  int secs = 0;
  if (m.hasCaptured(4)) {
    const int h = m.captured(4).toInt(), mi = m.captured(5).toInt();
    const int s = m.hasCaptured(6) ? m.captured(6).toInt() : 0;
    if (h > 23 || mi > 59 || s > 59) return {};
    secs = h * 3600 + mi * 60 + s;
  }
  return DateStamp(day, secs);
}

}  // namespace kestra
