#include "db/DuplicateTag.h"

namespace kestra {

SplitName splitDuplicateTag(const QString& name) {
  const qsizetype hash = name.lastIndexOf(QLatin1Char('#'));
  if (hash <= 0 || hash != name.size() - 3) return {name, 0};
  const QChar d1 = name[hash + 1], d2 = name[hash + 2];
  const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
  if (!isDigit(d1) || !isDigit(d2)) return {name, 0};
  const int tag = (d1.unicode() - '0') * 10 + (d2.unicode() - '0');
  if (tag == 0) return {name, 0};
  return {name.left(hash), tag};
}

QString withDuplicateTag(const QString& base, int tag) {
  return base + QLatin1Char('#') + QStringLiteral("%1").arg(tag, 2, 10, QLatin1Char('0'));
}

}  // namespace kestra
