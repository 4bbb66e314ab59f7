/*
 * Splits one record line into typed items up front, in the constructor, then hands them out in
 * order through the read methods. Each item holds a view into the reader's own copy of the line,
 * so the views stay valid for the reader's lifetime. next() is the shared gate: once a read fails,
 * m_failed stays set and every later read returns false. Items between number signs carry dates
 * and booleans, quoted items carry text, and plain items carry numbers.
 */
#include "core/RecordReader.h"

#include <charconv>
#include <cmath>

namespace kestra {
namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

}  // namespace

RecordReader::RecordReader(const QString& text) : m_line(text) {
  const QStringView line(m_line);
  const qsizetype n = line.size();
  qsizetype pos = 0;
  bool afterComma = false;
  const auto indexOf = [&](QChar c, qsizetype from) { return line.indexOf(c, from); };
  while (true) {
    while (pos < n && isBlank(line[pos])) ++pos;
    if (pos >= n) {
      // After a trailing comma (possibly followed by blanks) there is one more, empty item: "a,"
      // gives two items.
      if (afterComma) m_items.push_back({Kind::Plain, QString()});
      break;
    }
    const QChar open = line[pos];
    qsizetype comma;
    if (open == QLatin1Char('"') || open == QLatin1Char('#')) {
      const qsizetype close = indexOf(open, pos + 1);
      if (close < 0) {
        // An opening mark with no closing partner makes a Broken item with the rest of the line;
        // splitting stops there, and reading that item fails.
        m_items.push_back({Kind::Broken, line.mid(pos)});
        break;
      }
      m_items.push_back({open == QLatin1Char('"') ? Kind::Quoted : Kind::Hashed,
                         line.mid(pos + 1, close - pos - 1)});
      // Anything between the closing mark and the next comma is ignored.
      comma = indexOf(QLatin1Char(','), close + 1);
    } else {
      // A plain item runs to the next comma and is trimmed, so "1, 2" gives "1" and "2".
      comma = indexOf(QLatin1Char(','), pos);
      const qsizetype end = comma < 0 ? n : comma;
      m_items.push_back({Kind::Plain, line.mid(pos, end - pos).trimmed()});
    }
    if (comma < 0) break;
    pos = comma + 1;
    afterComma = true;
  }
}

const RecordReader::Item* RecordReader::next() {
  // Reading past the last item counts as a failure, so asking for more fields than the line holds
  // sets failed().
  if (m_failed || m_next >= m_items.size()) {
    m_failed = true;
    return nullptr;
  }
  const Item* item = &m_items[m_next++];
  if (item->kind == Kind::Broken) {
    m_failed = true;
    return nullptr;
  }
  return item;
}

bool RecordReader::readText(QString& out) {
  const Item* item = next();
  if (!item) return false;
  // A text never holds a double quote: written back it would split the line.
  // (A quoted one cannot: it ends at the next.)
  if (item->kind == Kind::Hashed ||
      (item->kind == Kind::Plain && item->text.contains(QLatin1Char('"'))))
    return fail();
  out = item->text.toString();
  return true;
}

bool RecordReader::parseNumber(QStringView text, double& out) {
  const QStringView t = text.trimmed();
  // Anything longer than 64 characters is rejected, which keeps the copy inside the 65-byte
  // buffer.
  if (t.isEmpty() || t.size() > 64) return false;
  char ascii[65];
  qsizetype n = 0;
  for (QChar c : t) {
    const char16_t u = c.unicode();
    // Digits, sign, point and exponent only: no "inf", "nan" or hex.
    if (!((u >= '0' && u <= '9') || u == '.' || u == '-' || u == '+' || u == 'e' || u == 'E'))
      return false;
    ascii[n++] = static_cast<char>(u);
  }
  const char* first = ascii;
  const char* last = ascii + n;
  if (*first == '+') ++first;  // from_chars takes no leading "+"
  double value = 0;
  const auto result = std::from_chars(first, last, value, std::chars_format::general);
  // The whole text must be used: "1.5.2" stops after "1.5" and fails.
  if (result.ec != std::errc() || result.ptr != last) return false;
  out = value;
  return true;
}

bool RecordReader::readReal(double& out) {
  const Item* item = next();
  if (!item) return false;
  if (item->kind == Kind::Hashed) {
    const QStringView t = item->text;
    // #TRUE# reads as -1 and #FALSE# as 0; any other item between number signs, such as a date,
    // fails.
    if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) {
      out = -1;
      return true;
    }
    if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
      out = 0;
      return true;
    }
    return fail();
  }
  // A blank quoted or plain item reads as 0.
  if (item->text.trimmed().isEmpty()) {
    out = 0;
    return true;
  }
  double value = 0;
  if (!parseNumber(item->text, value)) return fail();
  out = value;
  return true;
}

bool RecordReader::readInteger(long long& out, long long min, long long max) {
  // Most items are plain whole numbers: read them without the detour
  // through a floating-point value.
  if (m_next < m_items.size() && m_items[m_next].kind != Kind::Broken) {
    // The item is read here without next(), so failure state and kind are checked by hand. Only an
    // optional '-' followed by at most 15 digits passes; 15 digits keep v far from overflow. A
    // quoted "12" also takes this path, while anything else, an empty item included, falls through
    // to readReal.
    const QStringView t = m_items[m_next].text;
    const bool negative = !t.isEmpty() && t[0] == QLatin1Char('-');
    qsizetype i = negative ? 1 : 0;
    long long v = 0;
    if (i < t.size() && t.size() - i <= 15) {
      for (; i < t.size() && t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9'); ++i)
        v = v * 10 + (t[i].unicode() - '0');
      if (i == t.size() && (m_items[m_next].kind != Kind::Hashed)) {
        if (negative) v = -v;
        // m_failed must be checked here because this path skips next(); an out-of-range value
        // fails just as on the slow path.
        if (m_failed || v < min || v > max) return fail();
        ++m_next;
        out = v;
        return true;
      }
    }
  }
  double value = 0;
  if (!readReal(value)) return false;
  // For example 2.5 becomes 2 and 3.5 becomes 4.
  const double rounded = std::nearbyint(value);  // default mode: half to even
  // The bounds are checked on the rounded value, so -0.4 rounds to 0 and passes a minimum of 0.
  if (!(rounded >= static_cast<double>(min) && rounded <= static_cast<double>(max))) return fail();
  out = static_cast<long long>(rounded);
  return true;
}

bool RecordReader::readDate(DateStamp& out) {
  const Item* item = next();
  if (!item) return false;
  // A date must stand between number signs; DateStamp::fromText then also accepts a time of day.
  if (item->kind != Kind::Hashed) return fail();
  const DateStamp stamp = DateStamp::fromText(item->text);
  if (!stamp.isValid()) return fail();
  out = stamp;
  return true;
}

bool RecordReader::readBool(bool& out) {
  const Item* item = next();
  if (!item) return false;
  // The words TRUE and FALSE match in any item kind and any case, so a quoted "true" reads too.
  const QStringView t = item->text.trimmed();
  if (t.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) {
    out = true;
    return true;
  }
  if (t.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
    out = false;
    return true;
  }
  double value = 0;
  // Numbers are accepted only outside number signs, and any non-zero value means true: "-1" and
  // "2" both give true.
  if (item->kind != Kind::Hashed && parseNumber(t, value)) {
    out = value != 0;
    return true;
  }
  return fail();
}

}  // namespace kestra
