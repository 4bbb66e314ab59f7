/*
 * Checks that foldAccents upper-cases text, replaces the letters in its table and keeps the
 * character count, cutting the tail when one letter becomes two.
 */
#include <gtest/gtest.h>

#include "maintenance/AccentFold.h"

using kestra::foldAccents;

TEST(AccentFold, FoldsTheTableAndKeepsTheLength) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Straße has six characters: ß becomes SS, so the final E is cut to stay at six. Ö is outside
  // the table and only upper-cased.
  for (const Case& c : {Case{"Csárdás", "CSARDAS"}, Case{"Öcsi", "ÖCSI"}, Case{"Straße", "STRASS"},
                        Case{"Tzadík Katamar", "TZADIK KATAMAR"}, Case{"Æbleskiver", "AEBLESKIVE"},
                        Case{"Šetnja Žuta", "SETNJA ZUTA"}, Case{"plain", "PLAIN"}, Case{"", ""}}) {
    EXPECT_EQ(foldAccents(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
  }
}
