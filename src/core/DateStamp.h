#pragma once

#include <QDate>
#include <QString>
#include <compare>

namespace kestra {

// A calendar day as the data files store it, with the time of day that
// some older or hand-edited values carry. Seconds 0 means no time part.
struct DateStamp {
  QDate day;
  int seconds = 0;

  DateStamp() = default;
  DateStamp(QDate d, int secs = 0) : day(d), seconds(secs) {}  // NOLINT: a day is a stamp

  // 1 January 1900, the "never" date.
  static DateStamp never() { return DateStamp(QDate(1900, 1, 1)); }
  bool isNever() const { return day == QDate(1900, 1, 1) && seconds == 0; }
  bool isValid() const { return day.isValid(); }

  // "yyyy-mm-dd" or "yyyy-mm-dd hh:mm:ss", without the number signs.
  QString toText() const;
  // The same characters into a buffer of at least kTextSize; their count.
  static constexpr int kTextSize = 20;
  int writeText(char* buffer) const;
  // Parses the form written by toText(); an invalid stamp on failure.
  static DateStamp fromText(QStringView text);

  friend bool operator==(const DateStamp& a, const DateStamp& b) {
    return a.day == b.day && a.seconds == b.seconds;
  }
  friend std::strong_ordering operator<=>(const DateStamp& a, const DateStamp& b) {
    if (auto c = a.day.toJulianDay() <=> b.day.toJulianDay(); c != 0) return c;
    return a.seconds <=> b.seconds;
  }
};

}  // namespace kestra
