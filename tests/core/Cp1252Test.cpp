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
  EXPECT_EQ(cp1252::encode(QString::fromUtf8("\u0416a\U0001F600b")), QByteArray("?a?b"));
}
