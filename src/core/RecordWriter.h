#pragma once

#include <QString>

#include "core/DateStamp.h"

namespace kestra {

// Builds one record line: comma-separated items, texts in double quotes
// (no escapes; callers keep quotes out of texts), numbers with a period
// whatever the locale, dates and booleans between number signs.
class RecordWriter {
 public:
  RecordWriter() { m_line.reserve(200); }
  RecordWriter& text(const QString& value);
  RecordWriter& integer(long long value);
  RecordWriter& real(double value);
  RecordWriter& date(const DateStamp& value);
  RecordWriter& boolean(bool value);

  const QString& line() const { return m_line; }

  // The shortest plain decimal that reads back as the same value.
  static QString formatReal(double value);

 private:
  void separate();
  QString m_line;
  bool m_first = true;
};

}  // namespace kestra
