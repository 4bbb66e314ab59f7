/*
 * Tests the dance_line functions that turn one comma-separated database line into a DanceRecord
 * and back. parse fills the record's fields in order and rejects bad lines, format writes the
 * fields out again, countQuotes counts double quotes, and restoreQuotes turns character 15 inside
 * the text fields into real quotes. Each test needs a successful parse before it reads any field,
 * and the round trips compare the written line with the original byte for byte.
 */
#include <gtest/gtest.h>

#include "db/DanceLine.h"

using namespace kestra;

namespace {

// A line as the program writes it: quotes inside texts as character 15,
// commas inside texts, fractional numbers, a date with a time of day.
const QString kLine = QString::fromLatin1(
    "\"Tzad\xedk Katamar.mp3\",\"/music/israeli, old\",1.05,-1200,183.25,\"Israel\",2,3,5,"
    "#2024-03-09 21:15:00#,\"Moshe \x0f"
    "Ben\x0f Eliyahu\",1978,4,#1900-01-01#,129,1,"
    "\"say \x0fhey\x0f, then clap\",\"Tzad\xedk Katamar\"");

}  // namespace

TEST(DanceLine, ParsesEveryFieldAndWritesTheSameBytes) {
  DanceRecord r;
  ASSERT_TRUE(dance_line::parse(kLine, r));
  EXPECT_EQ(r.fileName, QString::fromLatin1("Tzad\xedk Katamar.mp3"));
  EXPECT_EQ(r.folder, "/music/israeli, old");
  EXPECT_DOUBLE_EQ(r.speedFactor, 1.05);
  EXPECT_EQ(r.volume, -1200);
  EXPECT_DOUBLE_EQ(r.durationSeconds, 183.25);
  EXPECT_EQ(r.country, "Israel");
  EXPECT_EQ(r.complexity, 2);
  EXPECT_EQ(r.danceType, 3);
  EXPECT_EQ(r.energy, 5);
  EXPECT_EQ(r.lastPlayed, DateStamp(QDate(2024, 3, 9), 21 * 3600 + 15 * 60));
  EXPECT_EQ(r.yearReleased, 1978);
  EXPECT_EQ(r.style, 4);
  EXPECT_TRUE(r.lastTaught.isNever());
  EXPECT_EQ(r.repertoireMask, 129);
  EXPECT_EQ(r.preferred, 1);
  EXPECT_EQ(dance_line::format(r), kLine);
  // The 12 quotes are the opening and closing quotes of the six quoted text fields; the
  // character-15 marks inside those texts are not counted.
  EXPECT_EQ(dance_line::countQuotes(kLine), 12);
}

TEST(DanceLine, QuotesInTheFourTextFieldsTravelAsCharacter15) {
  DanceRecord r;
  ASSERT_TRUE(dance_line::parse(kLine, r));
  // Only this separate step turns character 15 back into real quotes, and format turns them into
  // character 15 again.
  dance_line::restoreQuotes(r);
  EXPECT_EQ(r.comment, "say \"hey\", then clap");
  EXPECT_EQ(r.choreographer, "Moshe \"Ben\" Eliyahu");
  // Writing turns them back into character 15, so the line keeps 12 quotes.
  const QString again = dance_line::format(r);
  EXPECT_EQ(again, kLine);
  EXPECT_EQ(dance_line::countQuotes(again), 12);
}

TEST(DanceLine, RejectsMissingExtraAndOutOfRangeFields) {
  DanceRecord r;
  r.displayName = "kept";
  // Cutting at the last comma drops the final display-name field, so the line is one field short.
  const QString missingLast = kLine.left(kLine.lastIndexOf(','));
  EXPECT_FALSE(dance_line::parse(missingLast, r));
  // One field too many is refused as well.
  EXPECT_FALSE(dance_line::parse(kLine + ",7", r));
  QString badType = kLine;
  // The dance type 3 becomes 300, which parse rejects as out of range.
  badType.replace(",2,3,5,", ",2,300,5,");
  EXPECT_FALSE(dance_line::parse(badType, r));
  QString badDate = kLine;
  // Month 13 makes the last-taught date invalid.
  badDate.replace("#1900-01-01#", "#1900-13-01#");
  EXPECT_FALSE(dance_line::parse(badDate, r));
  EXPECT_EQ(r.displayName, "kept");  // a failed parse leaves the record alone
}

TEST(DanceLine, AcceptsAFractionWithoutLeadingZeroAndBlanksBeforeFields) {
  DanceRecord r;
  ASSERT_TRUE(dance_line::parse(
      "\"a.mp3\", \"/m\", .95,0,-1,\"\",0,0,0,#2000-01-01#,\"\",0,0,#1900-01-01#,0,0,\"\",\"A\"",
      r));
  // A fraction written without its leading zero, as ".95", is accepted, and so are blanks after
  // the commas.
  EXPECT_DOUBLE_EQ(r.speedFactor, 0.95);
  // A negative duration is taken as it stands.
  EXPECT_DOUBLE_EQ(r.durationSeconds, -1);
}
