/*
 * Checks the Windows-1252 conversions. decode and encode round-trip all 256 byte values, bytes
 * such as 0x80 map to their Windows-only characters, and characters outside the page encode as
 * '?'. toUpper keeps each character inside the code page and keeps the string's length.
 */
#include <gtest/gtest.h>

#include "core/Cp1252.h"

using namespace kestra;

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
  EXPECT_EQ(cp1252::encode(cp1252::decode(all)), all);
}

TEST(Cp1252, MapsTheWindowsOnlyCharacters) {
  EXPECT_EQ(cp1252::decode(QByteArray("\x80\x93\x94\xe9", 4)),
            QString::fromUtf8("\u20ac\u201c\u201d\u00e9"));
  EXPECT_EQ(cp1252::encode(QString::fromUtf8("Tzad\u00edk \u20ac")), QByteArray("Tzad\xedk \x80"));
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  // The emoji is two QChars in the QString but becomes a single '?'.
  EXPECT_EQ(cp1252::encode(QString::fromUtf8("\u0416a\U0001F600b")), QByteArray("?a?b"));
}

TEST(Cp1252, UpperCaseStaysInTheCodePageAndKeepsTheLength) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"zemer atik", "ZEMER ATIK"},
      {"stra\u00dfe", "STRA\u00dfE"},               // no "SS"
      {"\u00e9\u00e8\u00e0 \u00ff", "\u00c9\u00c8\u00c0 \u0178"},  // \u0178 is byte 0x9F
      {"\u0161\u017e\u0153", "\u0160\u017d\u0152"},
      {"\u00b5", "\u00b5"},                           // its capital is Greek
      {"\u0436", "\u0436"},                           // outside the page: left alone
  };
  for (const auto& c : cases) {
    const QString in = QString::fromUtf8(c.in);
    EXPECT_EQ(cp1252::toUpper(in), QString::fromUtf8(c.out)) << c.in;
    // The length must stay the same, because a one-to-many capital such as "SS" would shift
    // comparisons that cut a name to a query's length.
    EXPECT_EQ(cp1252::toUpper(in).size(), in.size());
  }
}
