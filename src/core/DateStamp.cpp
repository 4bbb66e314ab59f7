/*
 * Converts a DateStamp to and from "yyyy-mm-dd" with an optional " hh:mm:ss", using small cursor
 * helpers that move a shared position through the text. writeText writes fixed-width, zero-padded
 * fields; fromText allows blanks around the value and up to the given number of digits per field,
 * and rejects anything left over.
 */
#include "core/DateStamp.h"

namespace kestra {
namespace {

// Hand-written both ways: dates are two of every database line's fields.
void putDigits(char*& out, int value, int width) {
  // Fills from the right, so a value wider than width keeps only its low digits: 12345 at width 4
  // gives "2345".
  for (int i = width - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out += width;
}

// Reads 1..maxDigits digits at `pos`; -1 when there are none.
int takeNumber(QStringView text, qsizetype& pos, int maxDigits) {
  int value = 0, digits = 0;
  while (pos < text.size() && digits < maxDigits && text[pos] >= QLatin1Char('0') &&
         text[pos] <= QLatin1Char('9')) {
    value = value * 10 + (text[pos].unicode() - '0');
    ++pos;
    ++digits;
  }
  return digits == 0 ? -1 : value;
}

bool take(QStringView text, qsizetype& pos, char c) {
  if (pos < text.size() && text[pos] == QLatin1Char(c)) {
    ++pos;
    return true;
  }
  return false;
}

void skipBlanks(QStringView text, qsizetype& pos) {
  while (pos < text.size() && (text[pos] == QLatin1Char(' ') || text[pos] == QLatin1Char('\t')))
    ++pos;
}

}  // namespace

QString DateStamp::toText() const {
  char buffer[kTextSize];
  return QString::fromLatin1(buffer, writeText(buffer));
}

int DateStamp::writeText(char* buffer) const {
  char* out = buffer;
  // The year is held to 0..9999 so it fits four digits.
  putDigits(out, qBound(0, day.year(), 9999), 4);
  *out++ = '-';
  putDigits(out, day.month(), 2);
  *out++ = '-';
  putDigits(out, day.day(), 2);
  // A zero time writes the date alone; 3725 seconds writes " 01:02:05".
  if (seconds != 0) {
    *out++ = ' ';
    putDigits(out, seconds / 3600, 2);
    *out++ = ':';
    putDigits(out, seconds / 60 % 60, 2);
    *out++ = ':';
    putDigits(out, seconds % 60, 2);
  }
  return static_cast<int>(out - buffer);
}

DateStamp DateStamp::fromText(QStringView text) {
  qsizetype pos = 0;
  skipBlanks(text, pos);
  const int y = takeNumber(text, pos, 4);
  if (y < 0 || !take(text, pos, '-')) return {};
  const int m = takeNumber(text, pos, 2);
  if (m < 0 || !take(text, pos, '-')) return {};
  const int d = takeNumber(text, pos, 2);
  if (d < 0) return {};
  const QDate day(y, m, d);
  if (!day.isValid()) return {};
  int secs = 0;
  const qsizetype afterDate = pos;
  skipBlanks(text, pos);
  // A time is parsed only after at least one blank; if only blanks follow the date, pos reaches
  // the end and the date stands alone, while "2020-01-0112:00" fails at the end check.
  if (pos < text.size() && pos > afterDate) {
    const int h = takeNumber(text, pos, 2);
    if (h < 0 || !take(text, pos, ':')) return {};
    const int mi = takeNumber(text, pos, 2);
    if (mi < 0) return {};
    int sec = 0;
    // The seconds are optional: "7:05" gives 7*3600 + 5*60 = 25500.
    if (take(text, pos, ':')) {
      sec = takeNumber(text, pos, 2);
      if (sec < 0) return {};
    }
    if (h > 23 || mi > 59 || sec > 59) return {};
    // Midnight gives 0, the same as no time part, so "2020-01-01 00:00:00" is written back as the
    // date alone.
    secs = h * 3600 + mi * 60 + sec;
    skipBlanks(text, pos);
  }
  if (pos != text.size()) return {};
  return DateStamp(day, secs);
}

}  // namespace kestra
