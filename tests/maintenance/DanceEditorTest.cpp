/*
 * Drives DanceEditor, the window that edits one dance record while the rest of the session keeps
 * running. Each test opens the editor on a dance of a five-dance table through the Rig, types into
 * fields, then steps, undoes, removes or saves and closes. It then checks the live record in the
 * database, the queue, the Holder, the played log, the journal and the files on disk. Edits are
 * written into the table as they are typed; a rename is carried into the other lists and files
 * when the editor steps or closes.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "core/TextFile.h"
#include "maintenance/DanceEditor.h"
#include "playback/TabFile.h"
#include "support/MusicSessionRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

struct Rig : MusicSessionRig {
  // "Hora" and "Hora#01" start with one duplicate tag already taken, which the tag and rename
  // tests depend on.
  Rig() : MusicSessionRig({"Alunelul", "Hora", "Hora#01", "Pravo", "Zorba"}) {
    // A fixed today makes the fallback for an invalid taught date predictable.
    editor.setToday([] { return QDate(2026, 12, 13); });
  }
  int index(const QString& name) const { return session.database().findDance(name); }
  const DanceRecord& rec(const QString& name) const { return session.database().at(index(name)); }
  // Opens the window on a dance with the whole table as the found list.
  void open(const QString& name) {
    QStringList found;
    for (const DanceRecord& r : session.database().records()) found << r.displayName;
    // The found list is the whole table in table order, and the position is where the dance sits
    // in it, so Found steps move through the table.
    editor.openForDance(index(name), found, static_cast<int>(found.indexOf(name)));
  }
  QString shown() const { return editor.workingCopy().displayName; }
  DanceEditor editor{session};
};

// Each edit is checked both in the table record and in the working copy, with the text the field
// shows after clamping.
TEST(DanceEditor, LiveEditsAreClampedAsTypedAndWrittenIntoTheTable) {
  Rig rig;
  rig.open("Pravo");
  struct Case {
    const char* typed;
    const char* shown;
    double factor;
    const char* message;
  } speeds[] = {
      {"25", "20", 1.2, "Speed is too fast.  We will set to +20%, but if that's in error, set to 0."},
      {"-30", "-19.8", 0.802,
       "Speed is extraordinarily slow.  We will set to -19.8% (lowest acceptable value), but if your "
       "negative value was in error, set to 0."},
      {"-20", "-19.8", 0.802, nullptr},
      {"5", "5", 1.05, nullptr},
      {"-", "-", 1.0, nullptr},
  };
  for (const Case& c : speeds) {
    rig.dialogs.clear();
    EXPECT_EQ(rig.editor.editSpeed(c.typed), c.shown) << c.typed;
    EXPECT_DOUBLE_EQ(rig.rec("Pravo").speedFactor, c.factor) << c.typed;
    EXPECT_DOUBLE_EQ(rig.editor.workingCopy().speedFactor, c.factor) << c.typed;
    if (c.message) EXPECT_EQ(rig.dialogs.lastText(), c.message);
  }
  // Volume is capped at 0 above and -4000 below, fractions are cut toward zero (-123.9 gives
  // -123), and an empty field stores 0.
  const std::pair<const char*, int> volumes[] = {{"500", 0}, {"-5000", -4000}, {"-123.9", -123}, {"", 0}};
  for (const auto& [typed, stored] : volumes) {
    rig.editor.editVolume(typed);
    EXPECT_EQ(rig.rec("Pravo").volume, stored) << typed;
  }
  // A year of 20000 is capped at 16000; 1987 is kept as typed.
  rig.editor.editYearReleased("20000");
  EXPECT_EQ(rig.rec("Pravo").yearReleased, 16000);
  rig.editor.editYearReleased("1987");
  EXPECT_EQ(rig.rec("Pravo").yearReleased, 1987);

  // 30 February is no date: today.
  EXPECT_EQ(rig.editor.editLastTaught(2024, 2, 30), QDate(2026, 12, 13));
  EXPECT_EQ(rig.rec("Pravo").lastTaught.day, QDate(2026, 12, 13));
  EXPECT_EQ(rig.editor.editLastTaught(2024, 2, 29), QDate(2024, 2, 29));
  EXPECT_EQ(rig.rec("Pravo").lastTaught.day, QDate(2024, 2, 29));

  // The table gets the trimmed country, while the working copy keeps the spaces as typed.
  rig.editor.setCountry("  Greece  ");
  EXPECT_EQ(rig.rec("Pravo").country, "Greece");
  EXPECT_EQ(rig.editor.workingCopy().country, "  Greece  ");
  rig.dialogs.clear();
  // The second argument marks the choice as a region, which draws the warning.
  rig.editor.setCountry("  Balkans", true);
  EXPECT_TRUE(rig.dialogs.lastText().startsWith("Warning!  You should select a country, not a region."));
}

// Covers what happens on stepping away from a name that is blank, that duplicates another dance,
// or that has no free tag left.
TEST(DanceEditor, LeavingUndoesABlankNameTagsADuplicateAndRefusesOverNinetyNine) {
  Rig rig;
  rig.open("Pravo");
  // A name of spaces counts as blank: the step is refused and both the shown name and the record
  // go back to "Pravo".
  rig.editor.typeDisplayName("   ");
  EXPECT_FALSE(rig.editor.step(DanceEditor::Step::FoundNext));
  EXPECT_EQ(rig.dialogs.lastText(), "Dance name had been left blank. Update canceled");
  EXPECT_EQ(rig.shown(), "Pravo");
  EXPECT_EQ(rig.rec("Pravo").displayName, "Pravo");

  // "Hora" and "Hora#01" are taken: the next tag.
  rig.editor.typeDisplayName("Hora ");
  EXPECT_TRUE(rig.editor.step(DanceEditor::Step::FoundNext));
  EXPECT_LT(rig.index("Hora#02"), rig.session.database().count());
  EXPECT_GE(rig.index("Pravo"), rig.session.database().count());
  EXPECT_EQ(rig.shown(), "Zorba");

  // Every tag up to 99 taken: refused, the window stays on the dance.
  for (int t = 3; t <= 99; ++t)
    rig.session.database().append(dance(QString("Hora#%1").arg(t, 2, 10, QChar('0'))));
  rig.session.database().bumpRevision();
  rig.editor.typeDisplayName("Hora");
  EXPECT_FALSE(rig.editor.step(DanceEditor::Step::FoundNext));
  EXPECT_EQ(rig.dialogs.lastText(),
            "You have 99 duplicate tags for Hora.  This is a tiny bit excessive.  Modify the display "
            "name to avoid the duplication.");
  EXPECT_EQ(rig.shown(), "Hora");
  // The window still holds the Zorba record it stepped to, with the typed "Hora" shown and nothing
  // written.
  EXPECT_EQ(rig.editor.nameAtLoad(), "Zorba");
}

// Covers a rename that reaches every list and file holding the old name. The typed names pass
// through "Hora", which belongs to another dance, and that dance must stay untouched.
TEST(DanceEditor, ARenameReachesEveryListOnceAndPassingThroughAnotherNameTouchesNothingElse) {
  Rig rig;
  ProgramQueue& queue = rig.session.queue();
  // The rows, the overflow and the Holder hold it.
  QList<QueueEntry> entries;
  // Hora#01 takes rows 0, 2 and 4, "Hora" one row, and Pravo fills the rest up to kRows. One more
  // Hora#01 goes past the rows into overflow slot 0.
  for (const char* n : {"Hora#01", "Hora", "Hora#01", "Zorba", "Hora#01"}) entries << QueueEntry{n, 1};
  while (entries.size() < ProgramQueue::kRows) entries << QueueEntry{"Pravo", 1};
  entries << QueueEntry{"Hora#01", 1};
  queue.fill(entries, ProgramQueue::Fill::Replace);
  ASSERT_EQ(queue.overflowSlot(0).text, "Hora#01");
  rig.session.holder().insertSlot(0, {"Hora", 1});
  rig.session.holder().insertSlot(1, {"Hora#01", 1});
  // Played, and now playing (paused).
  rig.playAt("Hora#01", 30);
  rig.seq().pausePressed();
  ASSERT_EQ(rig.session.playedLog().entries(), QStringList({"Programmer: Ann", "Hora#01"}));
  ASSERT_TRUE(rig.session.journal().read()->events.contains("Hora#01"));

  rig.open("Hora#01");
  // Deleting the tag passes through "Hora", another dance's name.
  for (const char* typed : {"Hora#0", "Hora#", "Hora", "Hor", "Horo"}) rig.editor.typeDisplayName(typed);
  EXPECT_TRUE(rig.editor.step(DanceEditor::Step::TableNext));

  QStringList texts = queue.texts();
  // Three row entries plus the overflow entry make 4 "Horo"; the single "Hora" row stays as it
  // was.
  EXPECT_EQ(texts.count("Horo"), 4);
  EXPECT_EQ(texts.count("Hora"), 1);
  EXPECT_EQ(texts.count("Hora#01"), 0);
  EXPECT_EQ(queue.overflowSlot(0).text, "Horo");
  EXPECT_EQ(rig.session.holder().slot(0).text, "Hora");
  EXPECT_EQ(rig.session.holder().slot(1).text, "Horo");
  EXPECT_EQ(rig.session.playbackControls().nowPlaying(), "Horo");
  EXPECT_EQ(rig.session.playedLog().entries(), QStringList({"Programmer: Ann", "Horo"}));
  EXPECT_EQ(rig.session.journal().read()->events, QStringList{"Horo"});
  EXPECT_TRUE(rig.dir.read("queue.txt").contains("Horo"));
  // The Holder file is checked with its line ending, so "Horo" must be a whole line.
  EXPECT_TRUE(rig.dir.read("holder.txt").contains("Horo\r\n"));
  EXPECT_FALSE(rig.dir.read("queue.txt").contains("Hora#01"));

  // Un-Pause goes on with the renamed dance: no new load.
  rig.player.calls.clear();
  rig.seq().pausePressed();
  // Only "play" is called, so the renamed dance goes on from the loaded file and is not loaded
  // again.
  EXPECT_EQ(rig.player.calls, QStringList({"play"}));
}

// Undo restores the fields edited in the window, but lastPlayed and durationSeconds set by
// playback meanwhile stay.
TEST(DanceEditor, UndoBringsTheDanceBackButKeepsWhatPlayingSetMeanwhile) {
  Rig rig;
  rig.session.queue().insertAt(0, "Zorba", 1);
  rig.open("Zorba");
  rig.editor.typeDisplayName("Zorbas Dance");
  rig.editor.editSpeed("10");
  rig.editor.setType(4);
  // Played meanwhile (the Selector keeps running).
  DanceRecord& live = rig.session.database()[rig.index("Zorba")];
  live.lastPlayed = DateStamp(QDate(2026, 12, 13));
  live.durationSeconds = 201;
  rig.editor.undo();
  EXPECT_EQ(rig.shown(), "Zorba");
  EXPECT_DOUBLE_EQ(rig.rec("Zorba").speedFactor, 1.0);
  // The speed goes back to 1.0 and the type back to 1, from 1.1 and 4.
  EXPECT_EQ(rig.rec("Zorba").danceType, 1);
  EXPECT_EQ(rig.rec("Zorba").lastPlayed.day, QDate(2026, 12, 13));
  EXPECT_DOUBLE_EQ(rig.rec("Zorba").durationSeconds, 201);
  EXPECT_TRUE(rig.editor.step(DanceEditor::Step::FoundNext));
  // After undo the step writes no rename, so the queue still says "Zorba".
  EXPECT_EQ(rig.session.queue().texts(), QStringList{"Zorba"});
}

// Inserting at 0 moves every index up by one, so an editor that kept the old index would now write
// into Hora#01.
TEST(DanceEditor, ADanceAddedMeanwhileDoesNotMoveTheEditsToAnotherRecord) {
  Rig rig;
  rig.open("Pravo");
  // Another window adds a dance before it.
  rig.session.database().insert(0, dance("Ajde Jano"));
  rig.editor.editSpeed("7");
  EXPECT_DOUBLE_EQ(rig.rec("Pravo").speedFactor, 1.07);
  EXPECT_DOUBLE_EQ(rig.rec("Hora#01").speedFactor, 1.0);
  rig.editor.typeDisplayName("Pravo Horo");
  EXPECT_TRUE(rig.editor.step(DanceEditor::Step::TableNext));
  EXPECT_EQ(rig.rec("Pravo Horo").speedFactor, 1.07);
  EXPECT_EQ(rig.shown(), "Zorba");
}

// Table steps wrap at both ends of the whole table; Found steps wrap within the list passed to
// openForDance.
TEST(DanceEditor, StepsWrapInTheTableAndInTheFoundList) {
  Rig rig;
  rig.open("Zorba");
  EXPECT_TRUE(rig.editor.step(DanceEditor::Step::TableNext));
  EXPECT_EQ(rig.shown(), "Alunelul");
  EXPECT_TRUE(rig.editor.step(DanceEditor::Step::TablePrevious));
  EXPECT_EQ(rig.shown(), "Zorba");

  rig.editor.openForDance(rig.index("Hora"), {"Hora", "Pravo", "Zorba"}, 0);
  EXPECT_TRUE(rig.editor.step(DanceEditor::Step::FoundPrevious));
  EXPECT_EQ(rig.shown(), "Zorba");
  // From position 0 a previous step wraps to position 2, the last of three.
  EXPECT_EQ(rig.editor.foundPosition(), 2);
  EXPECT_TRUE(rig.editor.step(DanceEditor::Step::FoundNext));
  EXPECT_EQ(rig.shown(), "Hora");
  // After a rename the list steps on from the new name.
  rig.editor.typeDisplayName("Hora Lunga");
  EXPECT_TRUE(rig.editor.step(DanceEditor::Step::FoundNext));
  // The rename is written into the found list in place, so the next steps still pass through it.
  EXPECT_EQ(rig.editor.foundNames(), QStringList({"Hora Lunga", "Pravo", "Zorba"}));
  EXPECT_TRUE(rig.editor.step(DanceEditor::Step::FoundPrevious));
  EXPECT_EQ(rig.shown(), "Hora Lunga");
}

// Covers Remove: a refused confirmation, removal from the queue rows, overflow and Holder, and
// closing when no found dance is left.
TEST(DanceEditor, RemoveClearsTheQueueOverflowAndHolderAndTheLastFoundDanceCloses) {
  Rig rig;
  ProgramQueue& queue = rig.session.queue();
  QList<QueueEntry> entries;
  for (int i = 0; i < ProgramQueue::kRows; ++i) entries << QueueEntry{i % 2 ? "Pravo" : "Hora", 1};
  entries << QueueEntry{"Pravo", 1} << QueueEntry{"Zorba", 1};
  queue.fill(entries, ProgramQueue::Fill::Replace);
  rig.session.holder().insertSlot(0, {"Pravo", 1});
  rig.session.holder().insertSlot(1, {"Zorba", 1});
  rig.editor.openForDance(rig.index("Pravo"), {"Pravo", "Zorba"}, 0);

  // The confirmation is answered No, which leaves a two-second notice and changes nothing.
  rig.dialogs.script({false});
  EXPECT_EQ(rig.editor.remove(), DanceEditor::RemoveResult::Canceled);
  EXPECT_EQ(rig.session.notices().text(), "Operation canceled at your request");
  EXPECT_EQ(rig.session.notices().timer().interval(), 2000);

  rig.dialogs.script({true});
  EXPECT_EQ(rig.editor.remove(), DanceEditor::RemoveResult::Removed);
  EXPECT_EQ(rig.dialogs.shown.back().text, "Are you sure you want to remove this dance?");
  // The confirmation defaults to No.
  EXPECT_FALSE(rig.dialogs.shown.back().defaultYes);
  EXPECT_FALSE(queue.texts().contains("Pravo"));
  EXPECT_EQ(queue.texts().last(), "Zorba");
  // The 16 left are the Hora rows and Zorba once every Pravo is gone, and Zorba moves up from the
  // overflow to the end.
  EXPECT_EQ(queue.count(), 16);
  EXPECT_EQ(rig.session.holder().size(), 1);
  EXPECT_EQ(rig.session.holder().slot(0).text, "Zorba");
  EXPECT_GE(rig.index("Pravo"), rig.session.database().count());
  EXPECT_EQ(rig.shown(), "Zorba");
  EXPECT_TRUE(rig.editor.isOpen());

  rig.dialogs.script({true});
  EXPECT_EQ(rig.editor.remove(), DanceEditor::RemoveResult::Closed);
  EXPECT_FALSE(rig.editor.isOpen());
  // Removing Zorba, the last dance of the found list, closes the window and leaves 3 dances.
  EXPECT_EQ(rig.session.database().count(), 3);
  // The close saved the table.
  EXPECT_FALSE(rig.dir.read("dance_data_int.txt").contains("Zorba"));
}

TEST(DanceEditor, SaveAndCloseSortsAndSavesAndABlankNameIsUndoneTwice) {
  Rig rig;
  rig.open("Alunelul");
  // The first blank save is refused, the name is undone to "Alunelul" and the window stays open.
  rig.editor.typeDisplayName("");
  EXPECT_FALSE(rig.editor.saveAndClose());
  EXPECT_EQ(rig.dialogs.lastText(), "Dance Name is blank--can't save current dance. Undoing changes to this dance");
  EXPECT_TRUE(rig.editor.isOpen());
  EXPECT_EQ(rig.shown(), "Alunelul");
  rig.dialogs.clear();
  // The second time the blank name is undone without a dialog and the close goes ahead with the
  // record unchanged.
  rig.editor.typeDisplayName("");
  EXPECT_TRUE(rig.editor.saveAndClose());
  EXPECT_TRUE(rig.dialogs.shown.empty());
  EXPECT_FALSE(rig.editor.isOpen());
  EXPECT_EQ(rig.rec("Alunelul").displayName, "Alunelul");

  rig.open("Alunelul");
  rig.editor.typeDisplayName("Zwiefacher");
  rig.editor.editSpeed("3");
  EXPECT_TRUE(rig.editor.saveAndClose());
  const DanceDatabase& db = rig.session.database();
  // The table is sorted on close, so "Zwiefacher" moves from first to last.
  EXPECT_EQ(db.at(db.count() - 1).displayName, "Zwiefacher");
  const QList<QByteArray> lines = rig.dir.read("dance_data_int.txt").split('\n');
  EXPECT_TRUE(lines[0].contains("\"Hora\""));
  EXPECT_TRUE(lines[4].contains("\"Zwiefacher\""));
  EXPECT_TRUE(lines[4].contains("1.03"));
}

// A failed save on close asks whether to stay; staying keeps the window and the edits, and a later
// close can still succeed.
TEST(DanceEditor, ASavedFailureOnClosingMayStayInTheWindow) {
  Rig rig;
  rig.open("Hora");
  rig.editor.editSpeed("2");
  // A folder where the file should be: the save cannot replace it.
  QFile::rename(rig.dir.file("dance_data_int.txt"), rig.dir.file("kept.txt"));
  // The data file is moved aside and a folder takes its name, so writing the file fails.
  QDir(rig.dir.path()).mkpath("dance_data_int.txt/x");
  rig.dialogs.script({false});  // Cancel: stay
  EXPECT_FALSE(rig.editor.saveAndClose());
  // With the folder gone the second close can write a fresh file.
  QDir(rig.dir.file("dance_data_int.txt")).removeRecursively();
  EXPECT_TRUE(rig.editor.isOpen());
  EXPECT_TRUE(rig.dialogs.lastText().startsWith("Cannot save. Dance db file locked"));
  EXPECT_TRUE(rig.editor.saveAndClose());
}

// Covers a rename carried into the tab file and the favorites lists, and two renames whose tab
// file cannot be written.
TEST(DanceEditor, TheTabFileAndFavoritesFollowARenameAndNeverLeaveTheirFolders) {
  Rig rig;
  QDir(rig.dir.path()).mkpath("tabs");
  QDir(rig.dir.path()).mkpath("favorites");
  rig.dir.write("tabs/Pravo.txt", "12.5,\" A \"\r\n");
  rig.dir.write("tabs/Zorba.txt", "3,\" Z \"\r\n");
  rig.dir.write("favorites/Ann.txt", "Alunelul\r\nPravo\r\nZorba\r\n");
  rig.dir.write("favorites/Boris.txt", "Hora\r\n");
  // Kept so the path-like rename can be shown to leave the data file as it was.
  const QByteArray database = rig.dir.read("dance_data_int.txt");

  rig.open("Pravo");
  rig.editor.typeDisplayName("Beautiful Pravo");
  EXPECT_TRUE(rig.editor.step(DanceEditor::Step::FoundNext));
  EXPECT_FALSE(rig.dir.exists("tabs/Pravo.txt"));
  EXPECT_EQ(rig.dir.read("tabs/Beautiful Pravo.txt"), "12.5,\" A \"\r\n");
  EXPECT_EQ(rig.dir.read("favorites/Ann.txt"), "Alunelul\r\nBeautiful Pravo\r\nZorba\r\n");
  // Ann's list is rewritten in place and no extra or temporary file is left in the folder.
  EXPECT_EQ(QDir(rig.dir.file("favorites")).entryList(QDir::Files),
            QStringList({"Ann.txt", "Boris.txt"}));

  // Onto a name whose tab file exists: the file is not replaced.
  rig.dir.write("tabs/Zorba Dance.txt", "1,\" keep \"\r\n");
  rig.editor.typeDisplayName("Zorba Dance");
  rig.dialogs.clear();
  EXPECT_TRUE(rig.editor.step(DanceEditor::Step::FoundNext));
  // The rename still goes through; only the tab file keeps its old name, and the existing "Zorba
  // Dance.txt" keeps its contents.
  EXPECT_EQ(rig.dialogs.texts(), QStringList{"Permission problem writing tabs file with new name: (Zorba Dance)"});
  EXPECT_EQ(rig.dir.read("tabs/Zorba Dance.txt"), "1,\" keep \"\r\n");
  EXPECT_TRUE(rig.dir.exists("tabs/Zorba.txt"));

  // A name that is a path makes no folder and touches nothing outside.
  rig.editor.openForDance(rig.index("Hora"), {"Hora"}, 0);
  rig.dir.write("tabs/Hora.txt", "2,\" H \"\r\n");
  // The name holds a path, which would point the tab file at the data file one folder up.
  rig.editor.typeDisplayName("../dance_data_int");
  rig.dialogs.clear();
  EXPECT_TRUE(rig.editor.step(DanceEditor::Step::FoundNext));
  EXPECT_EQ(rig.dialogs.texts(), QStringList{"Permission problem writing tabs file with new name: (../dance_data_int)"});
  EXPECT_TRUE(rig.dir.exists("tabs/Hora.txt"));
  EXPECT_EQ(rig.dir.read("dance_data_int.txt"), database);
  // Four entries remain: Beautiful Pravo.txt, Zorba.txt, Zorba Dance.txt and Hora.txt; no
  // subfolder was made.
  EXPECT_EQ(QDir(rig.dir.file("tabs")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 4);
}

// Listening loads the edited dance into the shared player and stopListening must reload what the
// sequence had loaded, at its position.
TEST(DanceEditor, ListeningLeavesWhatTheSequenceLoadedAsItWas) {
  Rig rig;
  rig.playAt("Hora", 40);
  rig.seq().stopPressed();
  rig.open("Zorba");
  rig.player.state = DancePlayer::Stopped;
  rig.player.position = 40;
  const QString sequencePath = rig.player.lastLoaded;
  // The player reports 95 seconds for Zorba's file, so listening sets the record's duration and
  // the text "1:35".
  rig.player.lengths[rig.rec("Zorba").fullPath()] = 95;
  rig.editor.editSpeed("4");
  rig.seq().progressTimer().stop();
  rig.editor.listen();
  EXPECT_TRUE(rig.editor.listening());
  EXPECT_TRUE(rig.seq().progressTimer().isActive());  // the main window's bar follows it
  EXPECT_EQ(rig.player.fileName, rig.rec("Zorba").fullPath());
  // The player runs at the dance's speed factor, 1.04 for +4%, and later edits follow at once: -2%
  // gives 0.98.
  EXPECT_DOUBLE_EQ(rig.player.tempo, 1.04);
  EXPECT_DOUBLE_EQ(rig.rec("Zorba").durationSeconds, 95);
  EXPECT_EQ(rig.editor.durationText(), "1:35");
  rig.editor.editSpeed("-2");
  EXPECT_DOUBLE_EQ(rig.player.tempo, 0.98);
  // Right and Left: 15 seconds, never before the start nor past the end.
  rig.player.position = 10;
  // 10 + 15 = 25. Two steps back give 10 and then -5, which stops at 0.
  rig.editor.seekArrow(true);
  EXPECT_DOUBLE_EQ(rig.player.position, 25);
  rig.editor.seekArrow(false);
  rig.editor.seekArrow(false);
  EXPECT_DOUBLE_EQ(rig.player.position, 0);
  rig.player.position = 85;
  // 85 + 15 = 100 is past the 95-second end, so the position stays at 85.
  rig.editor.seekArrow(true);
  EXPECT_DOUBLE_EQ(rig.player.position, 85);
  rig.editor.stopListening();
  EXPECT_EQ(rig.player.fileName, sequencePath);
  EXPECT_DOUBLE_EQ(rig.player.position, 40);
  EXPECT_FALSE(rig.seq().progressTimer().isActive());

  // While the sequence plays, nothing else may.
  rig.player.state = DancePlayer::Playing;
  rig.editor.listen();
  EXPECT_EQ(rig.dialogs.lastText(), "Cannot listen to a file while another dance is playing");
  EXPECT_FALSE(rig.editor.listening());
}

}  // namespace
