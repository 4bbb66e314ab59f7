/*
 * Checks FrequencyCount in two layers: its static helpers for normalising log lines, tallying,
 * formatting and reading date boxes, and then a count over log files written into a temporary data
 * folder through HistoryRig. The count tests call open before go, and save only after a successful
 * go. Every message is read back from the fake dialogs.
 */
#include <gtest/gtest.h>

#include "history/HistoryRig.h"

using namespace kestra;
using namespace kestra::test;

using Entry = FrequencyCount::Entry;

// Each line is cut at the first marker shown: an opening parenthesis, " -", a hyphen before a
// digit, ", ", "_", ".MP3", or a run of hyphens. Trailing blanks are trimmed. A hyphen between
// letters is kept, and a cut at the very start leaves the whole line.
TEST(FrequencyCount, ALineCountsForTheNameBeforeItsAddition) {
  const struct {
    const char* line;
    const char* name;
  } cases[] = {
      {"ZEMER ATIK (WIDE)", "ZEMER ATIK"},
      {"ZEMER ATIK - 2", "ZEMER ATIK"},
      {"ZEMER ATIK -2", "ZEMER ATIK"},
      {"HORA-MEDURA", "HORA-MEDURA"},          // a hyphen inside a name stays
      {"YA-BA-BOM, SLOW", "YA-BA-BOM"},
      {"MAYIM MAYIM_OLD", "MAYIM MAYIM"},
      {"DEBKA KURDIT.MP3", "DEBKA KURDIT"},
      {"DEBKA KURDIT.MP3 (LIVE)", "DEBKA KURDIT"},
      {"HORA  ----BAD FILE", "HORA"},
      {"SULAM YAAKOV   ", "SULAM YAAKOV"},    // no blanks left at the end
      {"(WIDE) ZEMER", "(WIDE) ZEMER"},       // nothing before the cut: the whole line
      {"- 2", "- 2"},
  };
  // Streaming the line names the failing case in the test output.
  for (const auto& c : cases)
    EXPECT_EQ(FrequencyCount::normalise(c.line), c.name) << c.line;
}

// In the Tuesday log, header lines, blank lines and "Programmer:" lines count for nothing. "Hora"
// and "HORA" repeat in any case and count once. "Zemer Atik (wide)" and "ZEMER ATIK - 2" are
// different lines, so ZEMER ATIK counts 2. Adding Friday raises HORA to 2.
TEST(FrequencyCount, TallyRules) {
  const QStringList tuesday = {"Program start time: 7:45:12 PM", "Program database: international",
                               "Programmer: Ann", "Zemer Atik (wide)", "Hora", "",
                               "Program finish time: 10:05", "",
                               // the second run of the day
                               "Program start time: 10:30:00 PM", "Programmer: Ann", "Hora",
                               "HORA", "ZEMER ATIK - 2", "Program finish time: 10:40"};
  const QStringList friday = {"Programmer: Boris", "Hora", "Alunelul", "Ersko Kolo"};
  // Within a file an identical line (in any case) counts once; different
  // versions of a dance count each.
  EXPECT_EQ(FrequencyCount::tally({tuesday}),
            (QList<Entry>{{"ZEMER ATIK", 2}, {"HORA", 1}}));
  // Highest count first, equal counts by name.
  EXPECT_EQ(FrequencyCount::tally({tuesday, friday}),
            (QList<Entry>{{"HORA", 2}, {"ZEMER ATIK", 2}, {"ALUNELUL", 1}, {"ERSKO KOLO", 1}}));
  // The count is followed by four spaces and the name.
  EXPECT_EQ(FrequencyCount::lineTexts({{"HORA", 12}}), QStringList({"12    HORA"}));
}

// The six boxes are two digits each for year, month and day. All empty gives no date, and a full
// set gives yyyymmdd with "20" in front, as in 20250729. A single empty box gives -1 instead of
// shifting the rest, as does an impossible month or day or a non-digit. boxText keeps only a final
// digit: "37" gives "7" and "a" gives "".
TEST(FrequencyCount, DateBoxesAreReadByTheirPlace) {
  using Boxes = FrequencyCount::DateBoxes;
  EXPECT_EQ(FrequencyCount::dateOf(Boxes{}), std::nullopt);
  EXPECT_EQ(FrequencyCount::dateOf(Boxes{"2", "5", "0", "7", "2", "9"}), 20250729);
  EXPECT_EQ(FrequencyCount::dateOf(Boxes{"2", "5", "", "7", "2", "9"}), -1);   // no sliding
  EXPECT_EQ(FrequencyCount::dateOf(Boxes{"2", "5", "1", "3", "0", "1"}), -1);  // month 13
  EXPECT_EQ(FrequencyCount::dateOf(Boxes{"2", "5", "0", "2", "3", "0"}), -1);  // 30 February
  EXPECT_EQ(FrequencyCount::dateOf(Boxes{"2", "5", "0", "x", "0", "1"}), -1);
  EXPECT_EQ(FrequencyCount::boxText("7"), "7");
  EXPECT_EQ(FrequencyCount::boxText("a"), "");
  EXPECT_EQ(FrequencyCount::boxText("37"), "7");
}

namespace {

// Logs of a few weeks in the open database's folder.
void writeLogs(HistoryRig& rig) {
  // Three logs fall on or before 29 July 2025, and Friday_2025_08_01 falls after it. Line ends are
  // CRLF except in one bare-LF log. notes.txt does not stop the count.
  rig.writeLog("Tuesday_2025_07_01.txt", "Programmer: Ann\r\nHora\r\nZemer Atik\r\n");
  rig.writeLog("Tuesday_2025_07_08.txt", "Programmer: Ann\nHora\nAlunelul\n");  // bare LF
  rig.writeLog("Friday_2025_07_04.txt", "Programmer: Boris\r\nHora\r\nErsko Kolo\r\n");
  rig.writeLog("Friday_2025_08_01.txt", "Programmer: Boris\r\nSetnja\r\n");  // after To
  rig.writeLog("notes.txt", "Hora\r\nHora\r\n");
}

}  // namespace

TEST(FrequencyCount, GoCountsTheLogsOfTheChosenWeekdaysAndDates) {
  HistoryRig rig;
  writeLogs(rig);
  FrequencyCount& count = rig.history().frequencyCount();
  ASSERT_TRUE(count.open());
  // open fills the To boxes from the rig's clock date, and the From boxes start empty.
  EXPECT_EQ(count.toBoxes(), (FrequencyCount::DateBoxes{"2", "5", "0", "7", "2", "9"}));
  EXPECT_EQ(count.fromBoxes(), FrequencyCount::DateBoxes{});
  // Empty From boxes and To today: every log up to today.
  ASSERT_TRUE(count.go());
  // Three dated logs are read. The four distinct dances make up totalDances, with HORA counted
  // three times.
  EXPECT_EQ(count.filesEvaluated(), 3);
  EXPECT_EQ(count.totalDances(), 4);
  EXPECT_EQ(count.text(), "3    HORA\n1    ALUNELUL\n1    ERSKO KOLO\n1    ZEMER ATIK");
  EXPECT_EQ(count.heading(), "Frequency Count");

  // Weekdays are numbered with Tuesday as 1 and Friday as 4. Chosen days are joined with ";" in
  // the file pattern.
  count.setWeekday(1, true);  // Tuesday
  EXPECT_EQ(count.pattern(), "Tuesday*.txt");
  count.setWeekday(4, true);
  EXPECT_EQ(count.pattern(), "Tuesday*.txt;Friday*.txt");
  count.setWeekday(4, false);
  // From 5 July with only Tuesday chosen leaves just Tuesday_2025_07_08.
  count.fromBoxes() = {"2", "5", "0", "7", "0", "5"};
  ASSERT_TRUE(count.go());
  EXPECT_EQ(count.filesEvaluated(), 1);
  EXPECT_EQ(count.text(), "1    ALUNELUL\n1    HORA");
}

TEST(FrequencyCount, SaveWritesTheLastCountWhateverTheTextAreaShows) {
  HistoryRig rig;
  writeLogs(rig);
  FrequencyCount& count = rig.history().frequencyCount();
  count.open();
  // Save with no count yet fails and shows a message.
  EXPECT_FALSE(count.save());
  EXPECT_EQ(rig.dialogs.lastText(), "There is no count to save yet: press Go first");
  ASSERT_TRUE(count.go());
  // showFile replaces the text area and heading with one log's lines. Save still writes the last
  // count, with CRLF line ends and a final blank line.
  count.showFile("Friday_2025_07_04.txt");
  EXPECT_EQ(count.heading(), "Past Programs             Friday_2025_07_04");
  EXPECT_EQ(count.text(), "Programmer: Boris\nHora\nErsko Kolo");
  ASSERT_TRUE(count.save());
  EXPECT_EQ(rig.dir.read("frequency_count.txt"),
            "3    HORA\r\n1    ALUNELUL\r\n1    ERSKO KOLO\r\n1    ZEMER ATIK\r\n\r\n");
}

TEST(FrequencyCount, WrongDatesAndFileNamesAreSaidAndCountNothing) {
  HistoryRig rig;
  writeLogs(rig);
  FrequencyCount& count = rig.history().frequencyCount();
  count.open();
  // Month 14 fails go with the date message, and no count is kept.
  count.fromBoxes() = {"2", "5", "1", "4", "0", "1"};
  EXPECT_FALSE(count.go());
  EXPECT_EQ(rig.dialogs.lastText(),
            "The From and To dates need two digits each for the year, the month and the day (the "
            "From boxes may be left empty to count from the first log)");
  EXPECT_FALSE(count.hasCount());
  count.fromBoxes() = {};
  // A weekday file with no date in its name stops go, and the message names that file.
  rig.writeLog("Monday_notes.txt", "Hora\r\n");
  EXPECT_FALSE(count.go());
  EXPECT_EQ(rig.dialogs.lastText(),
            "There was an error in the name of one of the files in the directory "
            "(Monday_notes.txt).  Make sure that only program files are saved there");
}

TEST(FrequencyCount, ACountThatCannotBeSavedIsSaid) {
  HistoryRig rig;
  writeLogs(rig);
  // A directory at the output path makes the write fail, and save reports it.
  QDir().mkpath(rig.dir.file("frequency_count.txt"));  // a folder in its place
  FrequencyCount& count = rig.history().frequencyCount();
  count.open();
  ASSERT_TRUE(count.go());
  EXPECT_FALSE(count.save());
  EXPECT_EQ(rig.dialogs.lastText(),
            "Cannot write frequency_count.txt. File locked, read-only, or another program is "
            "accessing this file");
}
