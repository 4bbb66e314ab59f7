/*
 * Tests for PastPrograms, the model behind browsing earlier evening logs: it lists the log folder
 * by name and by modification date, opens on a default file, shows a file's lines, and turns lines
 * into queued dances or a whole autoplayed program. The tests write logs into the rig's folder,
 * open the model, view a file and check the content, the dialogs, the notices and the session's
 * queue and sequencer. Opening also places a dummy file in the log folders and rereads cached
 * programmer names, so each test calls open() before viewing.
 */
#include <gtest/gtest.h>

#include "history/HistoryRig.h"
#include "history/PastLogFiles.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// Builds one CRLF log block with a fixed start and finish time. Empty dances give a block with
// only the header and footer.
QByteArray logOf(const QStringList& dances, const QString& database = "international",
                 const QString& programmer = "Ann") {
  QByteArray b = "Program start time: 7:45:12 PM\r\nProgram database: " + database.toLatin1() +
                 "\r\nProgrammer: " + programmer.toLatin1() + "\r\n";
  for (const QString& d : dances) b += d.toLatin1() + "\r\n";
  return b + "\r\nProgram finish time: 10:05\r\n\r\n";
}

// Zero-padded names, "Dance 001" to "Dance n", so they sort by text in numeric order.
QStringList numbered(int n) {
  QStringList names;
  for (int i = 1; i <= n; ++i) names << QString("Dance %1").arg(i, 3, 10, QChar('0'));
  return names;
}

}  // namespace

// Today is a Tuesday, so the model opens on the newest Tuesday log by name,
// "Tuesday_2025_07_29.txt", rather than on the file modified last overall.
TEST(PastPrograms, OpensOnTheNewestLogOfTodaysWeekdayWithTheDatesNewestFirst) {
  HistoryRig rig;
  const QTime evening(22, 0);
  rig.writeLog("Tuesday_2025_07_22.txt", logOf({"Hora"}), QDateTime(QDate(2025, 7, 22), evening));
  rig.writeLog("Tuesday_2025_07_29.txt", logOf({"Alunelul"}), QDateTime(QDate(2025, 7, 29), evening));
  rig.writeLog("Monday_2025_07_28.txt", logOf({"Zemer Atik"}), QDateTime(QDate(2025, 7, 28), evening));
  // Two files of one moment, and one whose later time sorts first as text.
  rig.writeLog("Friday_2025_07_25.txt", logOf({"Hora"}), QDateTime(QDate(2025, 7, 25), evening));
  // The Saturday file gets Friday's exact time, a tie that the by-date list is expected to show
  // with Saturday before Friday.
  rig.writeLog("Saturday_2025_07_26.txt", logOf({}), QDateTime(QDate(2025, 7, 25), evening));
  rig.writeLog("notes.txt", "ideas\r\n", QDateTime(QDate(2025, 7, 1), QTime(9, 0)));
  PastPrograms& past = rig.history().pastPrograms();
  past.open();
  // open() creates the dummy file in both databases' folders. It is listed by name but left out of
  // the by-date list.
  EXPECT_TRUE(QFile::exists(QDir(rig.logFolder()).filePath("zzz-dummy-file.txt")));
  EXPECT_TRUE(QFile::exists(rig.dir.file("played_today_isr/zzz-dummy-file.txt")));
  EXPECT_EQ(past.alphabetical(),
            QStringList({"Friday_2025_07_25.txt", "Monday_2025_07_28.txt", "notes.txt",
                         "Saturday_2025_07_26.txt", "Tuesday_2025_07_22.txt",
                         "Tuesday_2025_07_29.txt", "zzz-dummy-file.txt"}));
  EXPECT_EQ(past.alphabetical().at(past.alphabeticalSelection()), "Tuesday_2025_07_29.txt");
  EXPECT_EQ(past.viewedFile(), "Tuesday_2025_07_29.txt");
  // The caption is the title, sixteen spaces, then the viewed file's name without ".txt".
  EXPECT_EQ(past.caption(), "Past Programs                Tuesday_2025_07_29");
  EXPECT_EQ(past.byDate(),
            QStringList({"Tuesday_2025_07_29.txt", "Monday_2025_07_28.txt",
                         "Saturday_2025_07_26.txt", "Friday_2025_07_25.txt",
                         "Tuesday_2025_07_22.txt", "notes.txt"}));
  EXPECT_EQ(past.checkCaption(), "Now showing by alpha     (click to change to date)");
  past.setShowingByDate(true);
  EXPECT_EQ(past.checkCaption(), "Now showing by date       (click to change to alpha)");
}

// A dance played this session shows with "*** " in front. Lines split on bare line feeds too, and
// a trailing-blank name still matches its dance, though it is shown as written.
TEST(PastPrograms, ShowsEveryLineAndMarksTheDancesPlayedThisSession) {
  HistoryRig rig;
  rig.play("Hora");
  // Bare line feeds, as an editor may have saved it; a dance with blanks
  // after its name is found too.
  rig.writeLog("Tuesday_2025_07_22.txt",
               "Program start time: 7:45:12 PM\nProgram database: international\nProgrammer: Ann\n"
               "Hora\nZemer Atik  \nNot a dance\n\nProgram finish time: 10:05\n\n");
  PastPrograms& past = rig.history().pastPrograms();
  past.open();
  past.view("Tuesday_2025_07_22.txt");
  EXPECT_EQ(past.content(),
            QStringList({"Program start time: 7:45:12 PM", "Program database: international",
                         "Programmer: Ann", "*** Hora", "Zemer Atik  ", "Not a dance", "",
                         "Program finish time: 10:05", ""}));
  EXPECT_TRUE(rig.dialogs.shown.empty());
  // An empty name, like a file that has gone, shows a dialog and leaves the content as it was.
  past.view("");
  EXPECT_EQ(rig.dialogs.lastText(), "That file no longer exists");
}

// Each "Program database:" line naming the other database warns once, whatever its letter case, so
// two blocks give two warnings.
TEST(PastPrograms, ALogOfTheOtherDatabaseWarnsOncePerDatabaseLine) {
  HistoryRig rig;
  rig.writeLog("Friday_2025_07_25.txt",
               logOf({"Erev Ba", "Hora"}, "israeli") + logOf({"Ma Navu"}, "Israeli"));
  PastPrograms& past = rig.history().pastPrograms();
  past.open();
  past.view("Friday_2025_07_25.txt");
  const QString warning =
      "Warning, you are using database international.  However you played this program from "
      "your other database.   Only dances that overlap both databases will be selectable";
  EXPECT_EQ(rig.dialogs.texts(), QStringList({warning, warning}));
}

// 31 dances are known, with Hora already played. Lines are indexed from 0, so index 2 is the
// programmer line and index 3 the marked Hora.
TEST(PastPrograms, AClickQueuesTheLinesDanceUntilTheVisibleRowsAreFull) {
  HistoryRig rig(numbered(30) << "Hora");
  rig.play("Hora");
  rig.writeLog("Tuesday_2025_07_22.txt", logOf(QStringList{"Hora"} << numbered(30)));
  PastPrograms& past = rig.history().pastPrograms();
  past.open();
  past.view("Tuesday_2025_07_22.txt");
  ProgramQueue& queue = rig.session.queue();
  EXPECT_FALSE(past.appendLine(2));  // "Programmer: Ann"
  // A played dance may still be queued by hand; it is queued in white, 0xFFFFFF.
  EXPECT_TRUE(past.appendLine(3));   // "*** Hora": played, but may be queued by hand
  EXPECT_EQ(queue.row(0).text, "Hora");
  EXPECT_EQ(queue.row(0).color, 0xFFFFFF);
  // Hora plus Dance 001 to Dance 028 fill all 29 visible rows; the next click is refused and a
  // notice appears with its timer running.
  for (int line = 4; line < 4 + 28; ++line) ASSERT_TRUE(past.appendLine(line));
  EXPECT_EQ(queue.row(ProgramQueue::kLastRow).text, "Dance 028");
  EXPECT_FALSE(past.appendLine(4 + 28));
  EXPECT_EQ(queue.count(), ProgramQueue::kRows);
  EXPECT_EQ(rig.session.notices().text(),
            "The visible part of the Program queue is full. Please wait until there is free space  "
            "or use the drag and drop method to queue more dances.");
  EXPECT_TRUE(rig.session.notices().timer().isActive());
}

// Dance 041 was played, so 40 of the 41 dances can go; the earlier queue entry is overwritten
// after the confirmation, which is not answered no here.
TEST(PastPrograms, AutoPlayPutsFortyDancesIntoTheRowsAndTheOverflowAndPlaysTheFirst) {
  HistoryRig rig(numbered(41));
  rig.play("Dance 041");  // played this session: marked and left out
  // The player is stopped, so autoplay starts the program's first dance itself.
  rig.player.state = DancePlayer::Stopped;
  rig.session.queue().fill({QueueEntry{"Dance 007", 1}}, ProgramQueue::Fill::Append);
  rig.writeLog("Tuesday_2025_07_22.txt", logOf(numbered(41)));
  PastPrograms& past = rig.history().pastPrograms();
  past.open();
  past.view("Tuesday_2025_07_22.txt");
  ASSERT_TRUE(past.autoPlay());
  EXPECT_EQ(rig.dialogs.lastText(),
            "Using Autoplay will over write any dances you currently have in the queue.  Do you "
            "want to continue?");
  EXPECT_FALSE(past.isOpen());
  // Dance 001 plays: the rest wait, 28 in the rows and 11 behind them.
  EXPECT_EQ(rig.session.sequencer().nowPlaying(), "Dance 001");
  EXPECT_TRUE(rig.player.lastLoaded.endsWith("Dance 001.mp3"));
  const ProgramQueue& queue = rig.session.queue();
  EXPECT_EQ(queue.visibleCount(), ProgramQueue::kRows);
  // Dance 001 plays and the 39 others wait: Dance 002 to Dance 030 in the 29 rows and Dance 031 to
  // Dance 040 in 10 overflow slots, the last at slot index 9.
  EXPECT_EQ(queue.overflowCount(), 10);
  EXPECT_EQ(queue.row(0).text, "Dance 002");
  EXPECT_EQ(queue.overflowSlot(9).text, "Dance 040");
}

// A scripted "no" leaves the queue and the window as they are. A log whose only dance is not in
// the database brings a message instead and changes nothing.
TEST(PastPrograms, AutoPlayAsksFirstAndLeavesTheQueueWhenNothingCanPlay) {
  HistoryRig rig({"Hora", "Alunelul"});
  rig.session.queue().fill({QueueEntry{"Alunelul", 1}}, ProgramQueue::Fill::Append);
  rig.writeLog("Tuesday_2025_07_22.txt", logOf({"Hora"}));
  rig.writeLog("Monday_2025_07_21.txt", logOf({"Erev Ba"}));
  PastPrograms& past = rig.history().pastPrograms();
  past.open();
  past.view("Tuesday_2025_07_22.txt");
  rig.dialogs.script({false});
  EXPECT_FALSE(past.autoPlay());
  EXPECT_EQ(rig.session.queue().texts(), QStringList({"Alunelul"}));
  past.view("Monday_2025_07_21.txt");
  EXPECT_FALSE(past.autoPlay());
  EXPECT_EQ(rig.dialogs.lastText(),
            "None of the dances of this program can be played: they were played this session or "
            "are not in the current database");
  EXPECT_EQ(rig.session.queue().texts(), QStringList({"Alunelul"}));
  EXPECT_TRUE(past.isOpen());
}

// Dance 240 is still playing, so it is kept and the program queues behind it. Of the 239 dances
// only kMaxEntries fit, and the notice counts the nine left out, so 230 are queued.
TEST(PastPrograms, AutoPlayStopsAtTheQueuesCapacityWithAWordAndLeavesAPlayingDanceAlone) {
  HistoryRig rig(numbered(240));
  rig.play("Dance 240");
  ASSERT_EQ(rig.player.state, DancePlayer::Playing);
  rig.writeLog("Tuesday_2025_07_22.txt", logOf(numbered(239)));
  PastPrograms& past = rig.history().pastPrograms();
  past.open();
  past.view("Tuesday_2025_07_22.txt");
  ASSERT_TRUE(past.autoPlay());
  EXPECT_EQ(rig.session.queue().count(), ProgramQueue::kMaxEntries);
  EXPECT_EQ(rig.session.notices().text(),
            "You've reached the limit of how many dances can be added; you can add more after "
            "some dances play\nThe last 9 dances of the program were not added");
  // The dance that plays goes on; the program follows it.
  EXPECT_EQ(rig.session.sequencer().nowPlaying(), "Dance 240");
  EXPECT_EQ(rig.session.queue().row(0).text, "Dance 001");
}

// programmerOf reads a file's programmer line once and caches it until the next open(). An empty
// programmer and a missing file both give "".
TEST(PastPrograms, TheProgrammerUnderThePointerIsReadOncePerFile) {
  HistoryRig rig;
  rig.writeLog("Tuesday_2025_07_22.txt", logOf({"Hora"}, "international", "Boris"));
  rig.writeLog("Friday_2025_07_25.txt", "Program start time: 8:00:00 PM\r\nProgrammer: \r\n");
  PastPrograms& past = rig.history().pastPrograms();
  past.open();
  EXPECT_EQ(past.programmerOf("Tuesday_2025_07_22.txt"), "Boris");
  EXPECT_EQ(past.programmerOf("Friday_2025_07_25.txt"), "");
  EXPECT_EQ(past.programmerOf("missing.txt"), "");
  rig.writeLog("Tuesday_2025_07_22.txt", logOf({"Hora"}, "international", "Carla"));
  EXPECT_EQ(past.programmerOf("Tuesday_2025_07_22.txt"), "Boris");
  past.open();  // opened again: read anew
  EXPECT_EQ(past.programmerOf("Tuesday_2025_07_22.txt"), "Carla");
}

// 50000 lines are cut to kMaxLines, which the notice gives as 5000, and the notice names the file.
TEST(PastPrograms, AHugeTextFileIsShownOnlySoFar) {
  HistoryRig rig;
  QByteArray big;
  for (int i = 0; i < 50000; ++i) big += "Hora\r\n";
  rig.writeLog("notes.txt", big);
  PastPrograms& past = rig.history().pastPrograms();
  past.open();
  past.view("notes.txt");
  EXPECT_EQ(past.content().size(), PastPrograms::kMaxLines);
  EXPECT_EQ(rig.session.notices().text(), "Only the first 5000 lines of notes.txt are shown");
}

// Before the switch the international folder holds only the dummy file. After the Israeli database
// opens, the model moves to that folder and views its Tuesday log, where Erev Ba is unmarked
// because it was not played.
TEST(PastPrograms, TheFolderFollowsAChangeOfDatabase) {
  HistoryRig rig({"Hora"});
  rig.dir.write("dance_data_isr.txt", fileOf(linesWithMusic(rig.dir, {"Erev Ba"})));
  rig.session.settings().databaseNicknames = {"Folk", "Israeli"};
  QDir().mkpath(rig.dir.file("played_today_isr"));
  rig.dir.write("played_today_isr/Tuesday_2025_07_22.txt", logOf({"Erev Ba"}, "israeli"));
  PastPrograms& past = rig.history().pastPrograms();
  past.open();
  EXPECT_EQ(past.alphabetical(), QStringList({"zzz-dummy-file.txt"}));
  rig.session.selection().changeDatabase();
  rig.session.selection().openDatabase(DatabaseId::Israeli);
  EXPECT_EQ(past.folder(), rig.dir.file("played_today_isr"));
  EXPECT_EQ(past.viewedFile(), "Tuesday_2025_07_22.txt");
  EXPECT_EQ(past.content().at(3), "Erev Ba");
}
