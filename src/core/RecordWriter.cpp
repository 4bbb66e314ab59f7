#include "core/RecordWriter.h"

#include <charconv>
#include <cmath>

#include "core/TextFile.h"

namespace kestra {

void RecordWriter::put(QLatin1StringView chars) {
  if (m_bytes)
    m_bytes->appendLatin1(chars);
  else
    m_line += chars;
}

void RecordWriter::put(QStringView text) {
  if (m_bytes)
    m_bytes->appendText(text);
  else
    m_line += text;
}

void RecordWriter::endLine() {
  if (m_bytes)
    m_bytes->endLine();
  else
    m_line.truncate(0);
  m_first = true;
}

void RecordWriter::separate() {
  if (!m_first) put(QLatin1StringView(","));
  m_first = false;
}

RecordWriter& RecordWriter::text(const QString& value) {
  separate();
  put(QLatin1StringView("\""));
  put(QStringView(value));
  put(QLatin1StringView("\""));
  return *this;
}

// Numbers and dates go straight from a character buffer into the line:
// a database save writes a dozen of them on each of thousands of lines.
RecordWriter& RecordWriter::integer(long long value) {
  separate();
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  put(QLatin1StringView(buffer, result.ptr - buffer));
  return *this;
}

RecordWriter& RecordWriter::real(double value) {
  separate();
  char buffer[kRealSize];
  put(QLatin1StringView(buffer, writeReal(buffer, value)));
  return *this;
}

RecordWriter& RecordWriter::date(const DateStamp& value) {
  separate();
  char buffer[DateStamp::kTextSize + 2];
  buffer[0] = '#';
  const int n = value.writeText(buffer + 1);
  buffer[n + 1] = '#';
  put(QLatin1StringView(buffer, n + 2));
  return *this;
}

RecordWriter& RecordWriter::boolean(bool value) {
  separate();
  put(value ? QLatin1StringView("#TRUE#") : QLatin1StringView("#FALSE#"));
  return *this;
}

QString RecordWriter::formatReal(double value) {
  char buffer[kRealSize];
  return QString::fromLatin1(buffer, writeReal(buffer, value));
}

int RecordWriter::writeReal(char* buffer, double value) {
  // A value that is not a number would make the line unreadable.
  if (!std::isfinite(value) || value == 0) {
    buffer[0] = '0';
    return 1;
  }
  const auto result = std::to_chars(buffer, buffer + kRealSize, value, std::chars_format::fixed);
  return static_cast<int>(result.ptr - buffer);
}

}  // namespace kestra
