// The session's files across switches of database, restores, pauses, a
// crash-damaged journal and a full disk.
#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>

#include "app/Session.h"
#include "core/TextFile.h"
#include "support/FileTimes.h"
#include "support/SessionRig.h"

#if defined(__linux__)
#include <sys/mount.h>
#include <unistd.h>
#endif

using namespace kestra;
using namespace kestra::test;

namespace {

// This is the one dialog text a failed database save shows; the switch test and both full-disk
// tests look for exactly this string.
const QString kCannotSave =
    "Cannot save. Dance db file locked, read-only, or another program is accessing this file";

// Two databases whose music files exist, a fake player and a fixed clock;
// Database 1 ("Folk") is open for Ann.
struct Rig : SessionRig {
  // The data directory is handed on to SessionRig; the tmpfs test passes its mount point here so
  // the session's files land on the small file system.
  explicit Rig(const QString& dataDir = QString()) : SessionRig(dataDir) {
    QDir(dir.path()).mkpath("music");
    // Both database files exist before startUp runs, and linesFor also writes the music file each
    // record names.
    dir.write("dance_data_int.txt", fileOf(linesFor({"Alunelul", "Hora", "Kolo"})));
    dir.write("dance_data_isr.txt", fileOf(linesFor({"Debka", "Mayim"})));
    session.selection().setView(&view);
    // startUp runs first, then the nicknames and the programmer are set; openDatabase comes last,
    // so Database 1 opens with Ann already chosen.
    session.startUp(host);
    session.settings().databaseNicknames = {"Folk", "Israeli"};
    session.selection().chooseProgrammer("Ann");
    session.selection().openDatabase(DatabaseId::International);
    // The sequencer takes its time from the clock field from here on, so a dance played in a test
    // is stamped with 2026-12-13 unless the test moves clock.
    session.sequencer().setClock([this] { return clock; });
    // Dialogs raised while setting up are cleared, so each test sees only its own.
    dialogs.clear();
  }
  QStringList linesFor(const QStringList& names) {
    QStringList lines;
    for (const QString& n : names) {
      DanceRecord d = dance(n, n + ".mp3", QDir(dir.path()).filePath("music"));
      // Every dance starts out last played on 2025-01-01, a different day from the clock's, so a
      // fresh play stamp can be told apart from the stored one.
      d.lastPlayed = DateStamp(QDate(2025, 1, 1));
      lines << lineOf(d);
      dir.write("music/" + n + ".mp3", "mp3");
    }
    return lines;
  }
  DanceRecord& record(const QString& name) {
    // Finds the dance by name and returns a reference into the open table, so tests change the
    // record in memory rather than the file.
    return session.database()[session.database().findDance(name)];
  }
  void play(std::initializer_list<const char*> names) {
    for (const char* n : names) session.queue().append(n, 1);
    session.sequencer().playPressed();
  }

  QDateTime clock{QDate(2026, 12, 13), QTime(20, 30)};
};

}  // namespace

// Played dates, tempos, volumes and edits live in the table until the next
// save; reopening a database must not throw them away.
TEST(DatabaseSwitch, EveryReopeningKeepsWhatChangedInTheTable) {
  struct Case {
    const char* name;
    std::function<void(Rig&)> reopen;
  };
  const Case cases[] = {
      {"Ctrl+D to the other database and back",
       [](Rig& r) {
         r.session.selection().changeDatabase();
         r.session.selection().openDatabase(DatabaseId::Israeli);
         r.session.selection().changeDatabase();
         r.session.selection().openDatabase(DatabaseId::International);
       }},
      {"Change Database closed with the close box",
       [](Rig& r) {
         r.session.selection().changeDatabase();
         r.session.selection().closeChooser();
       }},
      {"Change Programmer closed with the close box",
       [](Rig& r) {
         r.session.selection().changeProgrammer();
         r.session.selection().closeChooser();
       }},
  };
  // Each case gets a fresh Rig, so the edits of one case cannot carry into the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    // Playing Hora stamps its day in the table; the edits below are made on the in-memory records,
    // and the reopen must not lose any of them.
    rig.play({"Hora"});
    ASSERT_EQ(rig.record("Hora").lastPlayed.day, QDate(2026, 12, 13));
    rig.record("Kolo").speedFactor = 1.06;
    rig.record("Kolo").volume = -800;
    rig.record("Alunelul").comment = "Lines, then \"circle\"";
    rig.record("Alunelul").crossedOut = true;

    c.reopen(rig);
    EXPECT_EQ(rig.session.currentDatabase(), DatabaseId::International);
    EXPECT_EQ(rig.record("Hora").lastPlayed.day, QDate(2026, 12, 13));
    EXPECT_DOUBLE_EQ(rig.record("Kolo").speedFactor, 1.06);
    EXPECT_EQ(rig.record("Kolo").volume, -800);
    EXPECT_EQ(rig.record("Alunelul").comment, "Lines, then \"circle\"");
    EXPECT_TRUE(rig.record("Alunelul").crossedOut);
    // None of the ways of reopening may ask a question or report an error.
    EXPECT_TRUE(rig.dialogs.shown.empty()) << rig.dialogs.texts().join('|').toStdString();
  }
}

TEST(DatabaseSwitch, AnUnchangedTableIsNotRewrittenAndOneThatCannotBeSavedStaysOpen) {
  Rig rig;
  // Back-dating the file makes any rewrite show up as a changed modification date.
  ASSERT_TRUE(ageFile(rig.dir.file("dance_data_int.txt")));
  rig.session.selection().changeDatabase();
  rig.session.selection().openDatabase(DatabaseId::Israeli);
  // Leaving a database nobody changed must not rewrite its file, so the file keeps the aged date.
  EXPECT_EQ(writtenOn(rig.dir.file("dance_data_int.txt")), agedDate());

  // Back on Database 1, a change that cannot reach the file: the switch is
  // refused with the save's message and the table stays as it is.
  rig.session.selection().changeDatabase();
  rig.session.selection().openDatabase(DatabaseId::International);
  rig.record("Kolo").speedFactor = 1.1;
  const QByteArray before = rig.dir.read("dance_data_int.txt");
  rig.session.selection().changeDatabase();
  {
    // The simulated failure lasts only while full is in scope, so only the save made by this
    // openDatabase fails.
    const auto full = textfile::SimulatedWriteFailure::partWay(10);
    rig.session.selection().openDatabase(DatabaseId::Israeli);
  }
  EXPECT_EQ(rig.dialogs.texts(), QStringList({kCannotSave}));
  EXPECT_EQ(rig.session.currentDatabase(), DatabaseId::International);
  EXPECT_DOUBLE_EQ(rig.record("Kolo").speedFactor, 1.1);
  // The failed save must leave the file byte for byte as it was.
  EXPECT_EQ(rig.dir.read("dance_data_int.txt"), before);
  EXPECT_TRUE(rig.view.mainWindow);
  EXPECT_FALSE(rig.view.chooser);
  // After the refused switch the main window is back, the chooser is gone and the open table's
  // choice lists are still loaded.
  EXPECT_EQ(rig.session.selection().mode(), DatabaseSelection::Mode::FreshStart);
  EXPECT_TRUE(rig.session.choiceLists().countries.contains("Bulgaria"));
}

TEST(RestoreWithSettings, AFailedCopyLeavesTheSettingsFileAsItWas) {
  Rig rig;
  rig.session.settingsStore().writeAll(rig.session.settings());
  rig.session.writeBackup();
  const QByteArray ini = rig.dir.read("kestra_player.ini");
  ASSERT_FALSE(ini.isEmpty());
  rig.dialogs.clear();
  // The single scripted yes answers the restore's question, so the restore goes on to the copy
  // that then fails.
  rig.dialogs.script({true});
  {
    const auto full = textfile::SimulatedWriteFailure::partWay(100);
    rig.session.restoreWithSettings();
  }
  EXPECT_EQ(rig.dialogs.lastText(),
            "Error reading backup .ini file.  Permission problem, or non-existent?");
  EXPECT_EQ(rig.dir.read("kestra_player.ini"), ini);
}

TEST(RestoreWithSettings, TheRestoredSettingsAreApplied) {
  Rig rig;
  // The backup taken next holds a range from 1950 to 2010, which the selector's filter must show
  // after the restore.
  rig.session.settings().yearSliderRange = {1950, 2010, 1900, 2030};
  rig.session.settingsStore().writeAll(rig.session.settings());
  rig.session.writeBackup();
  // The nickname and the range are changed after the backup, so the checks below can only pass if
  // the restore brought the backed-up values back and applied them.
  rig.session.settings().databaseNicknames = {"Changed", "Israeli"};
  rig.session.settings().yearSliderRange = {1900, 2030, 1900, 2030};
  QSignalSpy applied(&rig.session, &Session::settingsApplied);
  QSignalSpy title(&rig.session, &Session::titleChanged);
  rig.dialogs.script({true});
  rig.session.restoreWithSettings();
  EXPECT_EQ(applied.count(), 1);
  EXPECT_GE(title.count(), 1);
  EXPECT_TRUE(rig.session.mainWindowTitle().endsWith("Database is: Folk"));
  // As the setup screen's save: the year sliders take the restored range.
  EXPECT_EQ(rig.session.selector().filter().yearFrom, 1950);
  EXPECT_EQ(rig.session.selector().filter().yearTo, 2010);
}

TEST(SessionResume, ADatabaseTooLargeToOpenEndsTheStart) {
  SessionRig rig;
  // One dance more than the database may hold makes the file too large to open.
  rig.dir.write("dance_data_int.txt", fileOfNumberedDances(DanceDatabase::kMaxRecords + 1));
  // A journal naming Ann and the international database makes startUp resume straight into that
  // oversized file instead of showing the chooser.
  rig.dir.write("temp.txt", "Ann\r\ninternational\r\n20:15:00\r\n0\r\n");
  rig.session.selection().setView(&rig.view);
  QSignalSpy mustEnd(&rig.session.selection(), &DatabaseSelection::programMustEnd);
  EXPECT_EQ(rig.session.startUp(rig.host), Session::StartOutcome::MustEnd);
  EXPECT_EQ(mustEnd.count(), 1);
  EXPECT_TRUE(rig.dialogs.lastText().endsWith("Program will end now"));
}

TEST(SessionJournal, AJournalOfZeroBytesIsUnreadableAndMakesWayForANewOne) {
  SessionRig rig;
  // The journal exists but holds a page of NUL bytes and no readable line.
  rig.dir.write("temp.txt", QByteArray(4096, '\0'));
  rig.openWith(linesOfNames({"Hora"}));
  // With no programmer to resume with, the start falls back to the chooser and the unreadable file
  // is removed.
  EXPECT_TRUE(rig.host.calls.contains("showStartupChooser"));
  EXPECT_FALSE(rig.session.journal().exists());
  // The first event after that writes a fresh header with the chosen programmer, followed by the
  // event.
  rig.session.appendDanceToJournal("Hora");
  const auto journal = rig.session.journal().read();
  ASSERT_TRUE(journal.has_value());
  EXPECT_EQ(journal->programmer, "Ann");
  EXPECT_EQ(journal->events, QStringList({"Hora"}));
}

TEST(SessionJournal, ReadingStopsAtTheFirstLineThatIsNotText) {
  TempDir dir;
  SessionJournal j(dir.path());
  // A programmer line of ten NUL bytes reads as no programmer at all.
  dir.write("temp.txt", QByteArray(10, '\0') + "\r\ninternational\r\n");
  EXPECT_TRUE(j.read()->programmer.isEmpty());
  // Seven NUL bytes between Hora and Kolo end the events there, so Kolo is never read.
  dir.write("temp.txt", "Ann\r\ninternational\r\n20:00:00\r\nHora\r\n" + QByteArray(7, '\0') +
                            "\r\nKolo\r\n");
  EXPECT_EQ(j.read()->programmer, "Ann");
  EXPECT_EQ(j.read()->events, QStringList({"Hora"}));
}

// During the pause between dances the clock ticks find nothing new to
// write: the state files stay as they are.
TEST(StateFiles, ThePauseBetweenDancesWritesNothing) {
  Rig rig;
  rig.play({"Alunelul", "Hora", "Kolo"});
  // A stopped player whose position is at the end tells the next clock tick that Alunelul has
  // finished.
  rig.player.state = DancePlayer::Stopped;
  rig.player.position = rig.player.length;
  rig.session.sequencer().onClockTimer();  // the end of the dance: the pause
  ASSERT_TRUE(rig.session.sequencer().nextDanceTimer().isActive());
  // The files are back-dated so that any rewrite during the four ticks shows as a new modification
  // date.
  for (const char* name : {"queue.txt", "holder.txt"}) ASSERT_TRUE(ageFile(rig.dir.file(name)));
  for (int tick = 0; tick < 4; ++tick) rig.session.sequencer().onClockTimer();
  EXPECT_EQ(writtenOn(rig.dir.file("queue.txt")), agedDate());
  EXPECT_EQ(writtenOn(rig.dir.file("holder.txt")), agedDate());
  // The queue file still holds the two dances left after Alunelul, in order.
  EXPECT_EQ(rig.dir.read("queue.txt"), "Hora\r\nKolo\r\n");
}

TEST(FullDisk, AnExitSaveThatFailsKeepsTheSessionForTheNextStart) {
  Rig rig;
  rig.play({"Hora"});
  {
    // Every write during shutdown fails at the sync step.
    const auto full = textfile::SimulatedWriteFailure::atSync();
    rig.session.shutdown(rig.host);
  }
  EXPECT_TRUE(rig.dialogs.texts().contains(kCannotSave));
  // The journal still holds Hora and the queue file remains, so the next start can resume this
  // session.
  EXPECT_EQ(rig.session.journal().read()->events, QStringList({"Hora"}));
  EXPECT_TRUE(rig.dir.exists("queue.txt"));
}

#if defined(__linux__)
// A real full disk: a small tmpfs, mounted only where the test may (root).
TEST(FullDisk, OnAFullFileSystemNothingIsLostAndEveryFailureIsReported) {
  TempDir mountPoint;
  // Mounting needs root; without root, or if the mount fails, the test is skipped.
  if (geteuid() != 0 ||
      mount("tmpfs", qPrintable(mountPoint.path()), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "needs root to mount a small tmpfs";
  // Unmount is declared before rig and filler, so it is destroyed after them and the mount
  // outlives every file they hold; MNT_DETACH lets the unmount go through even if the mount is
  // still busy.
  struct Unmount {
    QString path;
    ~Unmount() { umount2(qPrintable(path), MNT_DETACH); }
  } unmount{mountPoint.path()};
  Rig rig(mountPoint.path());
  // Settings, backups, queue and journal are all written while there is room, so every file has a
  // good copy to compare against later.
  rig.session.settingsStore().writeAll(rig.session.settings());
  rig.session.writeBackup();
  rig.session.queue().append("Kolo", 1);
  rig.play({"Hora"});
  // The database now needs more than one page of the file system.
  for (int i = 0; i < 400; ++i) rig.record("Kolo").comment += "a long comment ";
  const QStringList names = {"dance_data_int.txt", "dance_data_int_bu.txt", "kestra_player.ini",
                             "kestra_player_bu.ini", "queue.txt", "temp.txt"};
  QHash<QString, QByteArray> before;
  for (const QString& name : names) before[name] = rig.dir.read(name);
  rig.dialogs.clear();

  // A file system with no room left.
  QFile filler(rig.dir.file("filler"));
  // With no buffering, each write reaches the file system at once, so a short write means the disk
  // is full.
  ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
  const QByteArray block(1024, 'x');
  while (filler.write(block) == block.size()) {
  }
  rig.session.notices().acknowledge();
  // Inserting into the queue rewrites queue.txt, which now fails; that failure is reported as a
  // notice, not a dialog.
  rig.session.queue().insertAt(1, "Alunelul", 1);
  EXPECT_EQ(rig.session.notices().text(),
            "Cannot write queue.txt. File locked, read-only, or another program is accessing "
            "this file");
  rig.session.notices().acknowledge();
  // The backup's failure comes as a dialog naming the first file it could not write, and the
  // notice stays hidden.
  rig.session.writeBackup();
  EXPECT_EQ(rig.dialogs.texts(),
            QStringList({"Cannot write dance_data_int_bu.txt. File locked, read-only, or another "
                         "program is accessing this file"}));
  EXPECT_FALSE(rig.session.notices().isVisible());
  // Every file keeps its earlier content: no failed write left a truncated file in its place.
  for (const QString& name : names) EXPECT_EQ(rig.dir.read(name), before[name]) << name.toStdString();

  // One page free: the exit save fails part-way through the database.
  ASSERT_TRUE(filler.resize(filler.size() - 4096));
  rig.dialogs.clear();
  rig.session.shutdown(rig.host);
  EXPECT_TRUE(rig.dialogs.texts().contains(kCannotSave)) << rig.dialogs.texts().join('|').toStdString();
  EXPECT_EQ(rig.dir.read("dance_data_int.txt"), before["dance_data_int.txt"]);
  EXPECT_EQ(rig.dir.read("dance_data_int_bu.txt"), before["dance_data_int_bu.txt"]);
  EXPECT_EQ(rig.dir.read("temp.txt"), before["temp.txt"]);  // the next start resumes
  // No temporary file from the failed saves may remain in the directory.
  EXPECT_EQ(QDir(rig.dir.path()).entryList({"*.tmp"}, QDir::Files), QStringList());
}
#endif
