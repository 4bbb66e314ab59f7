#include "core/RecordReader.h"

#include <charconv>
#include <cmath>

namespace kestra {
namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

}  // namespace

RecordReader::RecordReader(const QString& line) {
  const qsizetype n = line.size();
  qsizetype pos = 0;
  bool afterComma = false;
  while (true) {
    while (pos < n && isBlank(line[pos])) ++pos;
    if (pos >= n) {
      if (afterComma) m_items.push_back({Kind::Plain, QString()});
      break;
    }
    const QChar open = line[pos];
    qsizetype comma;
    if (open == QLatin1Char('"') || open == QLatin1Char('#')) {
      const qsizetype close = line.indexOf(open, pos + 1);
      if (close < 0) {
        m_items.push_back({Kind::Broken, line.mid(pos)});
        break;
      }
      m_items.push_back({open == QLatin1Char('"') ? Kind::Quoted : Kind::Hashed,
                         line.mid(pos + 1, close - pos - 1)});
      // Anything between the closing mark and the next comma is ignored.
      comma = line.indexOf(QLatin1Char(','), close + 1);
    } else {
      comma = line.indexOf(QLatin1Char(','), pos);
      const qsizetype end = comma < 0 ? n : comma;
      m_items.push_back({Kind::Plain, line.mid(pos, end - pos).trimmed()});
    }
    if (comma < 0) break;
    pos = comma + 1;
    afterComma = true;
  }
}

const RecordReader::Item* RecordReader::next() {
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
  out = item->text;
  return true;
}

bool RecordReader::parseNumber(const QString& text, double& out) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  const QByteArray ascii = t.toLatin1();
  const char* first = ascii.constData();
  const char* last = first + ascii.size();
  if (*first == '+') ++first;
  // from_chars takes no leading "+" and no "inf"/"nan" here.
  for (const char* p = first; p != last; ++p) {
    const char c = *p;
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+'))
      return false;
  }
  double value = 0;
  const auto result = std::from_chars(first, last, value, std::chars_format::general);
  if (result.ec != std::errc() || result.ptr != last) return false;
  out = value;
  return true;
}

bool RecordReader::readReal(double& out) {
  const Item* item = next();
  if (!item) return false;
  if (item->kind == Kind::Hashed) {
    const QString t = item->text.toUpper();
    if (t == QLatin1String("TRUE")) {
      out = -1;
      return true;
    }
    if (t == QLatin1String("FALSE")) {
      out = 0;
      return true;
    }
    return fail();
  }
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
  double value = 0;
  if (!readReal(value)) return false;
  const double rounded = std::nearbyint(value);  // default mode: half to even
  if (!(rounded >= static_cast<double>(min) && rounded <= static_cast<double>(max))) return fail();
  out = static_cast<long long>(rounded);
  return true;
}

bool RecordReader::readDate(DateStamp& out) {
  const Item* item = next();
  if (!item) return false;
  if (item->kind != Kind::Hashed) return fail();
  const DateStamp stamp = DateStamp::fromText(item->text);
  if (!stamp.isValid()) return fail();
  out = stamp;
  return true;
}

bool RecordReader::readBool(bool& out) {
  const Item* item = next();
  if (!item) return false;
  const QString t = item->text.trimmed().toUpper();
  if (t == QLatin1String("TRUE")) {
    out = true;
    return true;
  }
  if (t == QLatin1String("FALSE")) {
    out = false;
    return true;
  }
  double value = 0;
  if (item->kind != Kind::Hashed && parseNumber(t, value)) {
    out = value != 0;
    return true;
  }
  return fail();
}

}  // namespace kestra
