/*
 * Tests for the evening log that a session writes at shutdown into a day-named file in a
 * per-database folder, plus the past_logs helpers that name, date and invent such files. Each test
 * builds a HistoryRig over a temporary data directory, plays dances while moving its clock, shuts
 * down and compares the file's bytes. The rig's clock starts at 7:45:12 PM on Tuesday 29 July
 * 2025, as the expected headers show. A block is CRLF text: a start time with seconds and AM/PM,
 * the database, the programmer, one line per entry, a blank line, a finish time in hours and
 * minutes without AM/PM, and a closing blank line.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "history/HistoryRig.h"
#include "history/MadeUpLogs.h"
#include "history/PastLogFiles.h"
#include "history/PastProgramLog.h"

using namespace kestra;
using namespace kestra::test;

// Two rigs over one directory in turn: the first block is closed at its shutdown, and the second
// run appends its own block to the same file.
TEST(PastProgramLog, AnEveningAppendsItsBlockToTheDaysLogAndASecondRunAppendsAnother) {
  TempDir dir;
  {
    // The dances are logged in the order played, not the order given here.
    HistoryRig rig({"Alunelul", "Hora", "Zemer Atik"}, dir.path());
    rig.play("Zemer Atik");
    rig.clock = rig.clock.addSecs(200);
    rig.play("Hora");
    // The finish time comes from the clock at shutdown: 22:05:40 is written as "10:05", with
    // seconds and AM/PM dropped.
    rig.clock = QDateTime(QDate(2025, 7, 29), QTime(22, 5, 40));
    rig.shutdown();
    EXPECT_EQ(rig.logBytes("Tuesday_2025_07_29.txt"),
              "Program start time: 7:45:12 PM\r\n"
              "Program database: international\r\n"
              "Programmer: Ann\r\n"
              "Zemer Atik\r\n"
              "Hora\r\n"
              "\r\n"
              "Program finish time: 10:05\r\n"
              "\r\n");
  }
  // The same Tuesday, later: a second block in the same file.
  HistoryRig rig({"Alunelul", "Hora", "Zemer Atik"}, dir.path());
  // The second run's header takes this clock, so it reads "10:30:00 PM"; adding 600 seconds then
  // gives the finish "10:40".
  rig.clock = QDateTime(QDate(2025, 7, 29), QTime(22, 30, 0));
  rig.play("Alunelul");
  rig.clock = rig.clock.addSecs(600);
  rig.shutdown();
  EXPECT_TRUE(rig.logBytes("Tuesday_2025_07_29.txt")
                  .endsWith("Program finish time: 10:05\r\n\r\n"
                            "Program start time: 10:30:00 PM\r\n"
                            "Program database: international\r\n"
                            "Programmer: Ann\r\n"
                            "Alunelul\r\n"
                            "\r\n"
                            "Program finish time: 10:40\r\n"
                            "\r\n"));
  // The folder is the database's own, beside the data files.
  EXPECT_FALSE(rig.dir.exists("Tuesday_2025_07_29.txt"));
}

// With nothing played, shutdown does not even create the log folder.
TEST(PastProgramLog, ARunThatStartedNothingWritesNothing) {
  HistoryRig rig;
  rig.shutdown();
  EXPECT_FALSE(QDir(rig.logFolder()).exists());
}

// Start at 23:30 Tuesday and exit at 00:40 Wednesday: the whole block goes into Wednesday's file,
// the midnight hour shows as "12:40", and no Tuesday file appears.
TEST(PastProgramLog, ASessionAcrossMidnightIsLoggedUnderTheDayOfTheExit) {
  HistoryRig rig;
  rig.clock = QDateTime(QDate(2025, 7, 29), QTime(23, 30, 0));
  rig.play("Hora");
  rig.clock = QDateTime(QDate(2025, 7, 30), QTime(0, 40, 0));
  rig.shutdown();
  const QByteArray log = rig.logBytes("Wednesday_2025_07_30.txt");
  EXPECT_TRUE(log.startsWith("Program start time: 11:30:00 PM\r\n"));
  EXPECT_TRUE(log.endsWith("Program finish time: 12:40\r\n\r\n"));
  EXPECT_FALSE(QFile::exists(QDir(rig.logFolder()).filePath("Tuesday_2025_07_29.txt")));
}

// A session kept for a resume writes no log at its own shutdown; the restarted session that
// resumes it writes the block once, at its own exit.
TEST(PastProgramLog, ASessionKeptForAResumeIsLoggedOnceByTheRunThatResumesIt) {
  TempDir dir;
  {
    HistoryRig rig({"Alunelul", "Hora"}, dir.path());
    rig.play("Alunelul");
    rig.play("Hora");
    rig.session.setKeepSession(true);  // an audio failure: quit and restart
    rig.shutdown();
    EXPECT_FALSE(QFile::exists(QDir(rig.logFolder()).filePath("Tuesday_2025_07_29.txt")));
  }
  // The next start replays the journal and logs the evening at its exit.
  TempDir same(dir.path());
  FakeDialogs dialogs;
  FakeAudioCheck audio;
  FakeShellHost host;
  FakeChooserView view;
  FakePlayer player;
  // A Session built directly from fakes, so it starts over the same directory the first rig left
  // behind.
  Session session(dir.path(), dialogs, audio, &player);
  session.selection().setView(&view);
  const QDateTime exit(QDate(2025, 7, 29), QTime(21, 0));
  session.history().setClock([&] { return exit; });
  // The start must resume the kept session; the expected block depends on the journal replaying
  // both dances.
  ASSERT_EQ(session.startUp(host), Session::StartOutcome::Resumed);
  session.shutdown(host);
  QFile log(QDir(dir.path()).filePath("played_today_int/Tuesday_2025_07_29.txt"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  // The header keeps the first run's start time, 7:45:12 PM, while the finish comes from the
  // resuming run's clock, 21:00, written as "9:00".
  EXPECT_EQ(log.readAll(),
            "Program start time: 7:45:12 PM\r\n"
            "Program database: international\r\n"
            "Programmer: Ann\r\n"
            "Alunelul\r\n"
            "Hora\r\n"
            "\r\n"
            "Program finish time: 9:00\r\n"
            "\r\n");
}

// Dances are split by the database each was played from, but both logs share the start and finish
// times, and a programmer change is written to both even when no dance follows it.
TEST(PastProgramLog, EachDanceGoesToTheLogOfTheDatabaseItWasPlayedFrom) {
  HistoryRig rig({"Alunelul", "Hora"});
  rig.dir.write("dance_data_isr.txt", fileOf(linesWithMusic(rig.dir, {"Erev Ba", "Ma Navu"})));
  rig.session.settings().databaseNicknames = {"Folk", "Israeli"};
  rig.play("Alunelul");
  rig.session.selection().changeDatabase();
  rig.session.selection().openDatabase(DatabaseId::Israeli);
  rig.play("Erev Ba");
  rig.session.selection().changeProgrammer();
  rig.session.selection().chooseProgrammer("Boris");
  rig.play("Ma Navu");
  // One hour after 7:45:12 PM gives the finish "8:45" in both files.
  rig.clock = rig.clock.addSecs(3600);
  rig.shutdown();
  EXPECT_EQ(rig.logBytes("Tuesday_2025_07_29.txt"),
            "Program start time: 7:45:12 PM\r\n"
            "Program database: international\r\n"
            "Programmer: Ann\r\n"
            "Alunelul\r\n"
            "Programmer: Boris\r\n"
            "\r\n"
            "Program finish time: 8:45\r\n"
            "\r\n");
  QFile other(QDir(rig.dir.path()).filePath("played_today_isr/Tuesday_2025_07_29.txt"));
  ASSERT_TRUE(other.open(QIODevice::ReadOnly));
  EXPECT_EQ(other.readAll(),
            "Program start time: 7:45:12 PM\r\n"
            "Program database: israeli\r\n"
            "Programmer: Ann\r\n"
            "Erev Ba\r\n"
            "Programmer: Boris\r\n"
            "Ma Navu\r\n"
            "\r\n"
            "Program finish time: 8:45\r\n"
            "\r\n");
}

// An entry put straight into the played log counts like a dance: the start 19:50 shows as "7:50:00
// PM", while the finish comes from the clock, 7:45:12 PM plus 600 seconds, written as "7:55".
TEST(PastProgramLog, ACdTrackInPlayedEarlierIsLoggedLikeADance) {
  HistoryRig rig;
  // What the sequencer records of a CD track: the start time and the entry.
  rig.session.setSessionStartTime(QTime(19, 50));
  rig.session.playedLog().append("cd track 3");
  rig.clock = rig.clock.addSecs(600);
  rig.shutdown();
  EXPECT_EQ(rig.logBytes("Tuesday_2025_07_29.txt"),
            "Program start time: 7:50:00 PM\r\n"
            "Program database: international\r\n"
            "Programmer: Ann\r\n"
            "cd track 3\r\n"
            "\r\n"
            "Program finish time: 7:55\r\n"
            "\r\n");
}

// A start time with no played entries would give only header lines, so no file is written.
TEST(PastProgramLog, ASessionWithNothingButProgrammerLinesWritesNoBlock) {
  HistoryRig rig;
  rig.session.setSessionStartTime(QTime(19, 50));  // Play pressed on a bad entry
  rig.shutdown();
  EXPECT_FALSE(QFile::exists(QDir(rig.logFolder()).filePath("Tuesday_2025_07_29.txt")));
}

// playedTodayPath holds one folder per database, international first: an absolute path is used as
// it is, and a relative one is resolved against the data directory.
TEST(PastProgramLog, TheSettingsFolderIsUsedAndARelativeOneIsTakenFromTheDataDirectory) {
  TempDir elsewhere;
  HistoryRig rig;
  rig.session.settings().playedTodayPath = {elsewhere.path(), QStringLiteral("logs/isr")};
  EXPECT_EQ(rig.history().logFolder(DatabaseId::International), elsewhere.path());
  EXPECT_EQ(rig.history().logFolder(DatabaseId::Israeli), rig.dir.file("logs/isr"));
  rig.play("Hora");
  rig.shutdown();
  EXPECT_TRUE(QFile::exists(elsewhere.file("Tuesday_2025_07_29.txt")));
}

// A plain file named like the log folder stops the folder from being made; the shutdown sequence
// still reports nothing and still removes the session files.
TEST(PastProgramLog, AFolderThatCannotBeMadeLeavesTheRestOfTheShutdown) {
  HistoryRig rig;
  rig.dir.write("played_today_int", "a file where the folder would go");
  rig.play("Hora");
  EXPECT_EQ(rig.session.shutdownSequence(rig.host).run(), QStringList());
  EXPECT_FALSE(rig.dir.exists("temp.txt"));  // the session files went as usual
}

// File names use English weekday names even under a German default locale; dateNumberOf reads the
// year, month and day parts before ".txt" as yyyymmdd and gives nullopt when they are missing or
// not digits.
TEST(PastLogFiles, NamesAreEnglishWhateverTheLanguageAndTheirDatesReadBack) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(past_logs::fileNameFor(QDate(2025, 7, 29)), "Tuesday_2025_07_29.txt");
  EXPECT_EQ(past_logs::fileNameFor(QDate(2026, 1, 4)), "Sunday_2026_01_04.txt");
  EXPECT_EQ(past_logs::weekdayAbbreviation(QDate(2025, 8, 2)), "Sat");
  // The default locale is put back so later tests format under the usual locale.
  QLocale::setDefault(before);
  EXPECT_EQ(past_logs::dateNumberOf("Tuesday_2025_07_29.txt"), 20250729);
  EXPECT_EQ(past_logs::dateNumberOf("Sunday_extra_2026_01_04.txt"), 20260104);
  EXPECT_EQ(past_logs::dateNumberOf("Monday_notes.txt"), std::nullopt);
  EXPECT_EQ(past_logs::dateNumberOf("Monday_2025_07_xx.txt"), std::nullopt);
  EXPECT_TRUE(past_logs::startsWithWeekday("Friday_2025_08_01.txt"));
  EXPECT_FALSE(past_logs::startsWithWeekday("notes.txt"));
}

// Weekdays 2 and 5 are Tuesday and Friday. July 2025 has five Tuesdays (1, 8, 15, 22, 29) and four
// Fridays (4, 11, 18, 25), so nine files are written.
TEST(PastLogFiles, MadeUpEveningsAreDatedByTheirDayAndReadAsLogs) {
  TempDir dir;
  past_logs::MadeUpEvenings plan;
  plan.from = QDate(2025, 7, 1);
  plan.to = QDate(2025, 7, 31);
  plan.weekdays = {2, 5};
  plan.programmers = {"Ann", "Boris"};
  ASSERT_EQ(past_logs::writeMadeUpLogs(dir.path(), DatabaseId::Israeli, {"Erev Ba", "Ma Navu"}, plan), 9);
  const QFileInfo friday(dir.file("Friday_2025_07_25.txt"));
  ASSERT_TRUE(friday.exists());
  // Each made-up file's modification date is set to its evening's day, so a by-date listing sorts
  // it there.
  EXPECT_EQ(friday.lastModified().date(), QDate(2025, 7, 25));
  const auto lines = textfile::readLines(friday.filePath());
  ASSERT_TRUE(lines.has_value());
  EXPECT_TRUE(lines->at(0).startsWith("Program start time: 7:"));
  EXPECT_EQ(lines->at(1), "Program database: israeli");
  EXPECT_TRUE(lines->at(2).startsWith("Programmer: "));
  // A made-up log reads back like a real one, with its header lines first and an empty last line.
  EXPECT_TRUE(lines->last().isEmpty());
}
