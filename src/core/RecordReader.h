#pragma once

#include <QString>
#include <QVarLengthArray>

#include "core/DateStamp.h"

namespace kestra {

// Reads the items of one record line in order. Blanks before an item are
// skipped; a quoted text runs to the next double quote (commas inside are
// part of it); an unquoted item runs to the next comma or the end of the
// line; dates and booleans stand between number signs. A read returns false
// on a missing or malformed item, and every later read fails too.
class RecordReader {
 public:
  explicit RecordReader(const QString& line);

  // A quoted or plain item; one between number signs or holding a double
  // quote is malformed.
  bool readText(QString& out);
  // An integer in [min, max]. A fraction is rounded half to even, an empty
  // item reads as 0 and a quoted number is accepted, as the original reader
  // did.
  bool readInteger(long long& out, long long min, long long max);
  bool readReal(double& out);
  bool readDate(DateStamp& out);
  bool readBool(bool& out);

  template <typename Int>
  bool readInt(Int& out, long long min, long long max) {
    long long v = 0;
    if (!readInteger(v, min, max)) return false;
    out = static_cast<Int>(v);
    return true;
  }

  // True when every item of the line has been read.
  bool atEnd() const { return m_next >= m_items.size(); }
  bool failed() const { return m_failed; }

  // Parses a plain decimal number ("-1.5", ".95", "3", "1e3"); false otherwise.
  static bool parseNumber(QStringView text, double& out);

 private:
  enum class Kind { Quoted, Hashed, Plain, Broken };
  struct Item {
    Kind kind;
    QStringView text;  // into m_line
  };
  const Item* next();
  bool fail() {
    m_failed = true;
    return false;
  }

  QString m_line;
  // A database line has 18 items: no allocation for them.
  QVarLengthArray<Item, 24> m_items;
  qsizetype m_next = 0;
  bool m_failed = false;
};

}  // namespace kestra
