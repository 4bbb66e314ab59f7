#include "core/RecordWriter.h"

#include <charconv>
#include <cmath>

namespace kestra {

void RecordWriter::separate() {
  if (!m_first) m_line += QLatin1Char(',');
  m_first = false;
}

RecordWriter& RecordWriter::text(const QString& value) {
  separate();
  m_line += QLatin1Char('"');
  m_line += value;
  m_line += QLatin1Char('"');
  return *this;
}

RecordWriter& RecordWriter::integer(long long value) {
  separate();
  m_line += QString::number(value);
  return *this;
}

RecordWriter& RecordWriter::real(double value) {
  separate();
  m_line += formatReal(value);
  return *this;
}

RecordWriter& RecordWriter::date(const DateStamp& value) {
  separate();
  m_line += QLatin1Char('#');
  m_line += value.toText();
  m_line += QLatin1Char('#');
  return *this;
}

RecordWriter& RecordWriter::boolean(bool value) {
  separate();
  m_line += value ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#");
  return *this;
}

QString RecordWriter::formatReal(double value) {
  // A value that is not a number would make the line unreadable.
  if (!std::isfinite(value)) return QStringLiteral("0");
  if (value == 0) return QStringLiteral("0");
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return QString::fromLatin1(buffer, result.ptr - buffer);
}

}  // namespace kestra
