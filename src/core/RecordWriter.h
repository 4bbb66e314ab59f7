#pragma once

#include <QString>

#include "core/DateStamp.h"

namespace kestra {

namespace textfile {
class LineBuffer;
}

// Builds one record line: comma-separated items, texts in double quotes
// (no escapes; callers keep quotes out of texts), numbers with a period
// whatever the locale, dates and booleans between number signs.
class RecordWriter {
 public:
  // Builds line() as a string.
  RecordWriter() { m_line.reserve(200); }
  // Writes the lines straight into a file's bytes, each ended by endLine():
  // a large file is written without a string per line.
  explicit RecordWriter(textfile::LineBuffer& bytes) : m_bytes(&bytes) {}

  RecordWriter& text(const QString& value);
  RecordWriter& integer(long long value);
  RecordWriter& real(double value);
  RecordWriter& date(const DateStamp& value);
  RecordWriter& boolean(bool value);

  const QString& line() const { return m_line; }
  // Starts a new line: the string is emptied (keeping its room), or the
  // bytes get their line end.
  void endLine();

  // The shortest plain decimal that reads back as the same value.
  static QString formatReal(double value);

 private:
  // formatReal's characters into a buffer of kRealSize; their count.
  static constexpr int kRealSize = 400;
  static int writeReal(char* buffer, double value);

  void separate();
  void put(QLatin1StringView chars);
  void put(QStringView text);

  QString m_line;
  textfile::LineBuffer* m_bytes = nullptr;
  bool m_first = true;
};

}  // namespace kestra
