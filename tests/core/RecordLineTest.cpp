/*
 * Checks the comma-separated record line. RecordWriter quotes text, writes reals with a period and
 * wraps dates and booleans in '#'; RecordReader parses the same grammar back item by item. The
 * reader returns false and sets failed() on a malformed, missing or out-of-range item. Integer
 * items accept any number form, round halves to even and must fit the range the caller gives.
 */
#include <QLocale>

#include <gtest/gtest.h>

#include "core/RecordReader.h"
#include "core/RecordWriter.h"

using namespace kestra;

TEST(RecordWriter, WritesEachItemKind) {
  RecordWriter w;
  w.text("a, b")
      .integer(-1200)
      .real(1.05)
      .real(-0.5)
      .date(DateStamp(QDate(1900, 1, 1)))
      .date(DateStamp(QDate(2024, 3, 9), 13 * 3600 + 5 * 60 + 7))
      .boolean(true)
      .boolean(false);
  EXPECT_EQ(w.line(), "\"a, b\",-1200,1.05,-0.5,#1900-01-01#,#2024-03-09 13:05:07#,#TRUE#,#FALSE#");
}

TEST(RecordWriter, RealsUseAPeriodWhateverTheLocaleAndReadBackExactly) {
  // German formatting would use a comma as the decimal mark, which would split the item; the
  // default is set back to C at the end.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  for (double v : {0.0, 1.0, 0.802, 1.2, 183.2431972789116, 1e-7, 32667.5, -1.0}) {
    const QString text = RecordWriter::formatReal(v);
    EXPECT_FALSE(text.contains(',')) << text.toStdString();
    double back = 0;
    ASSERT_TRUE(RecordReader::parseNumber(text, back)) << text.toStdString();
    // Exact equality requires the text to carry enough digits for the double to read back
    // unchanged.
    EXPECT_EQ(back, v);
  }
  QLocale::setDefault(QLocale::c());
}

TEST(RecordReader, ReadsTheGrammar) {
  // Spaces around items are skipped and a leading period is allowed. A quoted number reads as an
  // integer, and an empty item reads as 0.
  RecordReader in(R"( "x, y" ,  12 ,.95,#2024-05-06#,#TRUE#,"5",,-3.5)");
  QString text;
  long long i = 0, quoted = 0, empty = 0;
  double r = 0, neg = 0;
  DateStamp d;
  bool b = false;
  ASSERT_TRUE(in.readText(text));
  ASSERT_TRUE(in.readInteger(i, 0, 100));
  ASSERT_TRUE(in.readReal(r));
  ASSERT_TRUE(in.readDate(d));
  ASSERT_TRUE(in.readBool(b));
  ASSERT_TRUE(in.readInteger(quoted, 0, 9));
  ASSERT_TRUE(in.readInteger(empty, 0, 9));
  ASSERT_TRUE(in.readReal(neg));
  EXPECT_TRUE(in.atEnd());
  EXPECT_EQ(text, "x, y");
  EXPECT_EQ(i, 12);
  EXPECT_DOUBLE_EQ(r, 0.95);
  EXPECT_EQ(d, DateStamp(QDate(2024, 5, 6)));
  EXPECT_TRUE(b);
  EXPECT_EQ(quoted, 5);
  EXPECT_EQ(empty, 0);
  EXPECT_DOUBLE_EQ(neg, -3.5);
}

TEST(RecordReader, ReportsMalformedMissingAndOutOfRangeItems) {
  struct Case {
    const char* line;
    const char* why;
  };
  for (const Case& c : {Case{"abc", "not a number"}, Case{"300", "above the range"},
                        Case{"#2024-02-30#", "no such date"}, Case{"\"open", "unclosed quote"},
                        Case{"", "missing item"}, Case{"1e999", "overflow"}}) {
    RecordReader in(QString::fromLatin1(c.line));
    long long v = 0;
    DateStamp d;
    // Items starting with '#' go to readDate; all others go to readInteger with the range 0..255.
    const bool ok =
        QString::fromLatin1(c.line).startsWith('#') ? in.readDate(d) : in.readInteger(v, 0, 255);
    EXPECT_FALSE(ok) << c.why;
    EXPECT_TRUE(in.failed()) << c.why;
  }
}

TEST(RecordReader, RoundsFractionsHalfToEvenForIntegerItems) {
  RecordReader in("2.5,3.5,-0.4");
  long long a = 0, b = 0, c = 0;
  // Half to even: 2.5 gives 2 and 3.5 gives 4, while -0.4 rounds to 0.
  ASSERT_TRUE(in.readInteger(a, -9, 9) && in.readInteger(b, -9, 9) && in.readInteger(c, -9, 9));
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(c, 0);
}

TEST(RecordReader, ATrailingCommaLeavesOneEmptyItem) {
  RecordReader in("\"a\",");
  QString a, b;
  EXPECT_TRUE(in.readText(a));
  EXPECT_TRUE(in.readText(b));
  EXPECT_TRUE(b.isEmpty());
  EXPECT_TRUE(in.atEnd());
}

TEST(RecordReader, ATextMayNotHoldADoubleQuote) {
  // Found by fuzzing: such a text, written back, would break its line.
  for (const char* line : {R"(#,"",0,#)", R"(ab"c)"}) {
    RecordReader in(line);
    QString text;
    EXPECT_FALSE(in.readText(text)) << line;
  }
}

TEST(RecordReader, WholeNumbersReadAsEveryOtherNumberDoes) {
  struct Case {
    const char* item;
    bool ok;
    long long value;
  };
  // "#TRUE#" reads as the integer -1. The limits come from the range passed, here -32768..32767,
  // so -32769 fails, and so does the 16-digit item.
  for (const Case& c : {Case{"-1200", true, -1200}, Case{"0012", true, 12}, Case{"\" 7\"", true, 7},
                        Case{"-0", true, 0}, Case{"-", false, 0}, Case{"-32769", false, 0},
                        Case{"1234567890123456", false, 0}, Case{"#12#", false, 0},
                        Case{"#TRUE#", true, -1}, Case{"12a", false, 0}}) {
    RecordReader in(QString::fromLatin1(c.item));
    long long v = 99;
    EXPECT_EQ(in.readInteger(v, -32768, 32767), c.ok) << c.item;
    if (c.ok) EXPECT_EQ(v, c.value) << c.item;
  }
}
