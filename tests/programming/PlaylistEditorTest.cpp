/*
 * Exercises the playlist editor through a full session: saving under typed names, the questions
 * asked before a file is wiped or replaced, failed writes, opening files (including one saved from
 * the other database), deleting into the trash, the recent list, the marker buttons with their
 * time totals, and how the Selector, drops and quitting behave while a playlist is open. Each test
 * builds its own Rig, so the editor starts open with no dialogs recorded. A scripted dialog answer
 * must be queued before the call that asks its question. ScratchHome points HOME and XDG_DATA_HOME
 * at a temporary folder so that trash moves land there, and it restores both variables when it is
 * destroyed.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "core/TextFile.h"
#include "programming/PlaylistFile.h"
#include "support/MusicDances.h"
#include "support/SessionRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// Names outside this list, such as Zemer below, have no music. They count 0 seconds in the totals.
const QStringList kNames = {"Alunelul", "Hora", "Kolo", "Mayim", "Syrtos"};

// A session on five dances whose music is there.
struct Rig : SessionRig {
  // Opening the editor sends later Selector picks to the playlist rather than the queue. Clearing
  // the dialogs afterwards keeps whatever opening showed out of the lastText checks.
  Rig() {
    // Each dance gets 200 seconds of music, which is the figure the time totals further down are
    // built on.
    openWith(linesWithMusic(dir, kNames, 200));
    editor().open();
    dialogs.clear();
  }
  PlaylistEditor& editor() { return session.playlistEditor(); }
  Playlist& playlist() { return session.playlist(); }
  // Every added entry carries colour 255, which is why saved files show ,255 after each dance
  // name.
  void add(std::initializer_list<const char*> texts) {
    for (const char* t : texts) editor().addFromSelector(t, 255, false);
  }
  // Returns the entry texts in playlist order so that a whole playlist can be compared in one
  // assertion.
  QStringList texts() {
    QStringList out;
    for (const QueueEntry& e : playlist().entries()) out << e.text;
    return out;
  }
  // Goes through the name box as a user would, so save() sees a changed name and runs its name
  // checks and its overwrite question.
  bool saveAs(const QString& name) {
    editor().setName(name);
    return editor().save();
  }
};

// The user's home and data folders moved to a scratch folder, so that the
// trash the test uses is its own.
struct ScratchHome {
  // Both values are saved before anything is overwritten, in the order HOME then XDG_DATA_HOME,
  // and the destructor reads them back by that index.
  ScratchHome() {
    for (const char* name : {"HOME", "XDG_DATA_HOME"}) saved << qgetenv(name);
    qputenv("HOME", home.path().toUtf8());
    // The trash ends up under this data folder, at data/Trash/files, which is where the delete
    // test looks for the moved file.
    qputenv("XDG_DATA_HOME", home.file("data").toUtf8());
    QDir().mkpath(home.file("data"));
  }
  // qgetenv gives an empty value for an unset variable, so an empty XDG_DATA_HOME is unset again
  // rather than set to empty.
  ~ScratchHome() {
    qputenv("HOME", saved[0]);
    if (saved[1].isEmpty())
      qunsetenv("XDG_DATA_HOME");
    else
      qputenv("XDG_DATA_HOME", saved[1]);
  }
  TempDir home;
  QList<QByteArray> saved;
};

}  // namespace

// Covers what save() does with the name that was typed.
TEST(PlaylistEditor, SaveChecksTheNameAfterItsExtension) {
  struct Case {
    const char* typed;
    const char* message;    // empty when the save goes ahead
    const char* file;       // what is written
    const char* nameAfter;  // the name box afterwards
  };
  // An empty name or a bare extension, in either case, counts as no name, and the name box keeps
  // what was typed. Illegal characters clear the box. On success the file name is trimmed, and
  // only one .ppl is taken off before .ppl is added, so Evening.ppl.ppl writes Evening.ppl.
  const Case cases[] = {
      {"", "Please specify a file name", nullptr, ""},
      {"  .ppl ", "Please specify a file name", nullptr, "  .ppl "},
      {".PPL.ppl", "Please specify a file name", nullptr, ".PPL.ppl"},
      {"Why?", "Error: Playlist name contains illegal character(s) for filenames", nullptr, ""},
      {"a/b", "Error: Playlist name contains illegal character(s) for filenames", nullptr, ""},
      {"tab\there", "Error: Playlist name contains illegal character(s) for filenames", nullptr,
       ""},
      {"Evening.ppl.ppl", "", "Evening.ppl", "Evening.ppl.ppl"},
      {" Friday ", "", "Friday.ppl", " Friday "},
  };
  // A fresh Rig per case keeps files saved by earlier cases out of the folder listing.
  for (const Case& c : cases) {
    Rig rig;
    rig.add({"Hora"});
    const bool saved = rig.saveAs(c.typed);
    EXPECT_EQ(saved, c.file != nullptr) << c.typed;
    EXPECT_EQ(rig.dialogs.lastText(), QString(c.message)) << c.typed;
    EXPECT_EQ(rig.editor().name(), QString(c.nameAfter)) << c.typed;
    // Hidden files are listed too, so a name that would produce a dot-file such as .ppl would
    // still be caught.
    QStringList ppl = QDir(rig.dir.path()).entryList({"*.ppl"}, QDir::Files | QDir::Hidden);
    EXPECT_EQ(ppl, c.file ? QStringList{c.file} : QStringList{}) << c.typed;
    // Green follows a successful save. A refused save leaves Red, because Hora was added and is
    // still unsaved.
    EXPECT_EQ(rig.playlist().mark(), c.file ? Playlist::Mark::Green : Playlist::Mark::Red)
        << c.typed;
  }
}

// Covers the confirmations on save and the removal of a STOP that would come first in the file.
TEST(PlaylistEditor, SaveAsksBeforeWipingOrReplacingAndDropsALeadingStop) {
  Rig rig;
  rig.add({"Hora"});
  ASSERT_TRUE(rig.saveAs("Evening"));
  // The bytes are kept to show later that answering No leaves the file untouched.
  const QByteArray first = rig.dir.read("Evening.ppl");

  // An empty playlist asks first (No preselected); No keeps the file.
  rig.editor().clearPlaylist();
  // Queues the answer No for the one question save() is about to ask.
  rig.dialogs.script({false});
  EXPECT_FALSE(rig.editor().save());
  EXPECT_EQ(rig.dialogs.shown.back().text,
            "There are no dances in the playlist. Do you wish to proceed to save the file and wipe "
            "out what's in Evening.ppl?");
  // defaultYes being false means No is the preselected button.
  EXPECT_FALSE(rig.dialogs.shown.back().defaultYes);
  EXPECT_EQ(rig.dir.read("Evening.ppl"), first);

  // A name typed anew that names a file there asks too; a file that
  // differs only in case is that file, not a second one.
  rig.editor().teachingStop(false);
  // The playlist is now STOP, TEASER, and then Kolo after the next line. Only the leading STOP is
  // dropped on save.
  rig.editor().insertTeaser();
  rig.add({"Kolo"});
  rig.dialogs.clear();
  rig.dialogs.script({false});
  // EVENING differs from the saved Evening.ppl only in case, yet it still triggers the
  // already-exists question.
  EXPECT_FALSE(rig.saveAs("EVENING"));
  EXPECT_EQ(rig.dialogs.lastText(), "EVENING.ppl already exists; do you still want to save?");
  rig.dialogs.script({true});
  EXPECT_TRUE(rig.saveAs("EVENING"));
  // After Yes, the folder still holds a single file under its original casing, so the existing
  // file was replaced rather than EVENING.ppl being added.
  EXPECT_EQ(QDir(rig.dir.path()).entryList({"*.ppl"}), QStringList({"Evening.ppl"}));
  EXPECT_EQ(rig.dialogs.lastText(),
            "STOP or ANNOUNCEMENT removed from first postion before the save, as this can't be the "
            "first position in queue");
  // Only the first marker goes; a teaser that comes first stays.
  EXPECT_EQ(rig.dir.read("Evening.ppl"),
            "\"Program Database: international\",0\r\n\"TEASER\",65280\r\n\"Kolo\",255\r\n");
  // Saving again under the same name asks nothing.
  rig.dialogs.clear();
  rig.add({"Mayim"});
  // After a save the name no longer counts as typed anew, so no overwrite question is asked.
  EXPECT_TRUE(rig.editor().save());
  EXPECT_TRUE(rig.dialogs.shown.empty());
}

TEST(PlaylistEditor, AFailedSaveKeepsTheOldFileAndAsksWhetherToGiveUp) {
  Rig rig;
  rig.add({"Hora"});
  ASSERT_TRUE(rig.saveAs("Evening"));
  const QByteArray old = rig.dir.read("Evening.ppl");
  rig.add({"Kolo"});
  {
    // The guard is scoped to this block, so only this save meets the simulated failure, which
    // strikes part-way through the write.
    const auto full = textfile::SimulatedWriteFailure::partWay(20);
    rig.dialogs.script({false});  // Cancel: keep the changes to save later
    EXPECT_FALSE(rig.editor().save());
  }
  EXPECT_EQ(rig.dialogs.lastText(),
            "Cannot save. File locked, read-only, or another program is accessing this file. \n\n"
            "Is it OK to discard these changes (you can save them under a different name if you "
            "like), or do you wish to Cancel saving until you can fix the problem?");
  // The old bytes survive the failed write, and the listing below shows no leftover Evening* file
  // beside it.
  EXPECT_EQ(rig.dir.read("Evening.ppl"), old);
  EXPECT_EQ(rig.playlist().mark(), Playlist::Mark::Red);
  EXPECT_EQ(QDir(rig.dir.path()).entryList({"Evening*"}), QStringList({"Evening.ppl"}));
  {
    // This failure comes at the sync step instead. Answering OK gives up the changes, so the mark
    // turns Green even though nothing was written.
    const auto full = textfile::SimulatedWriteFailure::atSync();
    rig.dialogs.script({true});  // OK: the changes are given up
    EXPECT_FALSE(rig.editor().save());
  }
  EXPECT_EQ(rig.playlist().mark(), Playlist::Mark::Green);
}

TEST(PlaylistEditor, OpenReadsTheFileAndWarnsOfTheOtherDatabase) {
  Rig rig;
  // The file uses bare LF line endings, a blank line, an uppercase extension and the other
  // database's header. The quote-standing byte around Hi comes back as double quotes when read.
  rig.dir.write(
      "Friday.PPL",
      "\"Program Database: israeli\",0\n\"Hora\",255\n\n\"Say \x0fHi\x0f\",3\n\"Zemer\",7\n");
  // The uppercase .PPL extension still shows in the file list.
  EXPECT_EQ(rig.editor().fileNames(), QStringList({"Friday.PPL"}));
  rig.add({"Kolo"});
  // Unsaved edits: Yes keeps them (nothing is opened).
  rig.dialogs.script({true});
  // Yes means the user wants a chance to save, so openFile returns false and Kolo stays.
  EXPECT_FALSE(rig.editor().openFile("Friday.PPL"));
  EXPECT_EQ(
      rig.dialogs.lastText(),
      "You have unsaved edits.  Do you want an opportunity to save this playlist before exiting?");
  EXPECT_EQ(rig.texts(), QStringList({"Kolo"}));

  rig.dialogs.script({false});
  // No lets the open go ahead. The warning follows because the file's header names israeli while
  // the session is on Folk.
  EXPECT_TRUE(rig.editor().openFile("Friday.PPL"));
  EXPECT_EQ(rig.dialogs.lastText(),
            "Warning, you are currently using database Folk\n. However you saved this program from "
            "your other database.\nOnly dances that overlap both databases will be playable");
  // The blank line is passed over, and Zemer is kept even though it is not among the session's
  // dances.
  EXPECT_EQ(rig.texts(), QStringList({"Hora", "Say \"Hi\"", "Zemer"}));
  EXPECT_EQ(rig.playlist().slot(1).color, 3);
  // The name box shows the file name without its extension, and it does not count as typed, so a
  // later save asks nothing.
  EXPECT_EQ(rig.editor().name(), "Friday");
  EXPECT_FALSE(rig.editor().nameChanged());
  EXPECT_EQ(rig.playlist().mark(), Playlist::Mark::Green);
  EXPECT_EQ(rig.playlist().offset(), 0);

  // A file that went away, and one with a bad line.
  rig.dialogs.clear();
  EXPECT_FALSE(rig.editor().openFile("Gone.ppl"));
  EXPECT_EQ(rig.dialogs.lastText(),
            "That file no longer exists.\nWas it renamed? Hit Refresh button");
  // The second line lacks its closing quote and colour, so reading stops there.
  rig.dir.write("Bad.ppl", "\"Hora\",1\r\n\"Kolo\r\n");
  EXPECT_FALSE(rig.editor().openFile("Bad.ppl"));
  EXPECT_EQ(rig.dialogs.lastText(),
            "There was an error loading the playlist file. Please check it");
  // The entries read before the bad line replace the playlist.
  EXPECT_EQ(rig.texts(), QStringList({"Hora"}));
  // A file with nothing in it clears the playlist.
  rig.dir.write("Empty.ppl", "\"Program Database: international\",0\r\n");
  // A file holding only a header opens successfully, empties the playlist, and leaves the
  // empty-playlist mark Yellow.
  EXPECT_TRUE(rig.editor().openFile("Empty.ppl"));
  EXPECT_EQ(rig.playlist().count(), 0);
  EXPECT_EQ(rig.playlist().mark(), Playlist::Mark::Yellow);
}

TEST(PlaylistEditor, DeleteMovesTheFileToTheTrashAndNeverDeletesItOtherwise) {
  Rig rig;
  // Constructed after the Rig, so it is destroyed first and restores the environment before the
  // Rig is torn down.
  ScratchHome scratch;
  const TempDir& home = scratch.home;
  rig.add({"Hora"});
  ASSERT_TRUE(rig.saveAs("Evening"));

  // The name is matched against the saved Evening.ppl regardless of case, and the question quotes
  // the name as typed.
  rig.editor().setName("evening");
  rig.dialogs.script({true});
  EXPECT_TRUE(rig.editor().deleteNamed());
  EXPECT_EQ(rig.dialogs.shown.front().text, "Do you wish to delete evening?");
  EXPECT_FALSE(rig.dir.exists("Evening.ppl"));
  // The file moves into the scratch trash rather than being removed, and the name box is emptied
  // afterwards.
  EXPECT_TRUE(QFile::exists(home.file("data/Trash/files/Evening.ppl")));
  EXPECT_EQ(rig.editor().name(), "");

  // No trash to move it to: reported, and the file stays.
  ASSERT_TRUE(rig.saveAs("Friday"));
  // Rebuilding the data folder with a plain file named Trash leaves the move no trash folder to go
  // into.
  QDir(home.file("data")).removeRecursively();
  QDir().mkpath(home.file("data"));
  home.write("data/Trash", "not a folder");
  rig.dialogs.clear();
  rig.editor().setName("Friday");
  rig.dialogs.script({true});
  EXPECT_FALSE(rig.editor().deleteNamed());
  EXPECT_EQ(rig.dialogs.lastText(),
            "Could not move Friday.ppl to the trash, so it was not deleted.");
  EXPECT_TRUE(rig.dir.exists("Friday.ppl"));
  // The failed move must not leave the file in a files folder relative to the working directory
  // either.
  EXPECT_FALSE(QDir::current().exists("files/Friday.ppl"));
  // A name that leaves the folder is refused before anything is asked.
  rig.dialogs.clear();
  // The path separator makes the name illegal, so the only dialog shown is the error and no
  // confirmation is asked.
  rig.editor().setName("../Friday");
  EXPECT_FALSE(rig.editor().deleteNamed());
  EXPECT_EQ(rig.dialogs.texts(),
            QStringList({"Error: Playlist name contains illegal character(s) for filenames"}));
}

TEST(PlaylistEditor, RecentListShowsTheNewestFirst) {
  Rig rig;
  const QDateTime base(QDate(2026, 3, 1), QTime(10, 0));
  // Offsets in seconds from the base time. b.ppl and c.PPL share the same modification second.
  const QList<QPair<QString, int>> files = {
      {"b.ppl", 60}, {"A.ppl", 0}, {"c.PPL", 60}, {"d.ppl", 3600}};
  for (const auto& [name, seconds] : files) {
    rig.dir.write(name, "\"Hora\",1\r\n");
    QFile f(rig.dir.file(name));
    // Opened read-write because QFile only changes the modification time of an open file.
    f.open(QIODevice::ReadWrite);
    f.setFileTime(base.addSecs(seconds), QFileDevice::FileModificationTime);
  }
  // The plain list is ordered by name regardless of case, with A before b.
  EXPECT_EQ(rig.editor().fileNames(), QStringList({"A.ppl", "b.ppl", "c.PPL", "d.ppl"}));
  // Files of the same second come by name, reversed with the rest.
  EXPECT_EQ(rig.editor().recentFileNames(), QStringList({"d.ppl", "c.PPL", "b.ppl", "A.ppl"}));
  // No notice shows, so all four files counted as playlists, the .PPL one included.
  EXPECT_FALSE(rig.session.notices().isVisible());
}

TEST(PlaylistEditor, MarkerButtonsTimesAndCounts) {
  Rig rig;
  // With a 10-second pause, each of the 8 entries adds 10 seconds to the total.
  rig.session.sequencer().setPauseBoxText("10");
  rig.add({"Hora", "Kolo"});
  rig.editor().teachingStop(false);
  rig.editor().teachingStop(true);
  rig.editor().insertAnnouncements();
  rig.editor().insertTeaser();
  // Four dances in all (Hora, Kolo, Mayim, Zemer), which is the 4 queued below. Only the first
  // three have music.
  rig.add({"Mayim", "Zemer"});  // not in the database: 0 seconds
  // Each message put after the teaching stop goes up before it.
  EXPECT_EQ(rig.texts(), QStringList({"Hora", "Kolo", "SHOW:ANNOUNCEMENTS", "SHOW:ANNOUNCEMENTS",
                                      "STOP", "TEASER", "Mayim", "Zemer"}));
  EXPECT_EQ(rig.session.notices().text(), "SHOW msg can't follow STOP; \nmoved your SHOW msg up");
  // Slot 5 is the TEASER, which carries the colour 65280 also seen in the saved file earlier.
  EXPECT_EQ(rig.playlist().slot(5).color, 65280);
  EXPECT_EQ(rig.editor().dancesQueuedText(), "4");
  // 3 dances of 200 s and 8 pauses of 10 s: 680 s.
  EXPECT_EQ(rig.editor().totalTimeText(), "0:11");
  rig.session.sequencer().setPauseBoxText("3000");
  // 24600 s is exactly 410 minutes, which is 6 h 50.
  EXPECT_EQ(rig.editor().totalTimeText(), "6:50");  // 600 + 8 x 3000 = 24600 s
  rig.session.sequencer().setPauseBoxText("10");
  // Hovering row 5: the teaser counts its two intervals (10 + 10 s).
  EXPECT_EQ(rig.editor().accumulatedText(5), " Accumulated Time = 0:08   |   # Dances: 2");
  // Row 8 is past the last entry, so no hover text is produced.
  EXPECT_EQ(rig.editor().accumulatedText(8), "");
  EXPECT_EQ(rig.playlist().mark(), Playlist::Mark::Red);
}

TEST(PlaylistEditor, TheSelectorFillsThePlaylistWhileItIsOpen) {
  Rig rig;
  Selector& selector = rig.session.selector();
  selector.applyFilters();
  // Left-clicking an action box adds that Selector row's dance. Passing true puts the dance at
  // playlist row 0 instead of appending it.
  selector.actionBoxLeft(1, false);  // Hora
  selector.actionBoxLeft(2, false);  // Kolo
  selector.actionBoxLeft(0, true);   // Alunelul, at row 0
  EXPECT_EQ(rig.texts(), QStringList({"Alunelul", "Hora", "Kolo"}));
  // While the editor is open, Selector picks bypass the queue completely.
  EXPECT_TRUE(rig.session.queue().isEmpty());
  // A search text beginning with = becomes a SHOW message, which is the one non-dance entry
  // counted below.
  selector.setSearchText("=Circle up");
  selector.enterPressed(false);
  selector.setSearchText("Mayim");
  for (int i = 0; i < 4; ++i) selector.enterPressed(false);  // the third and fourth add nothing
  EXPECT_EQ(rig.texts(),
            QStringList({"Alunelul", "Hora", "Kolo", "SHOW:Circle up", "Mayim", "Mayim"}));
  EXPECT_EQ(rig.playlist().nonDanceCount(), 1);

  // The Delete key takes the bold playlist entries, not the queue's.
  rig.session.queue().append("Hora", 1);
  rig.session.queue().clickRow(0, false);
  rig.editor().clickRow(1, false);
  rig.session.drops().deleteSelected();
  EXPECT_EQ(rig.texts(), QStringList({"Alunelul", "Kolo", "SHOW:Circle up", "Mayim", "Mayim"}));
  EXPECT_EQ(rig.session.queue().texts(), QStringList({"Hora"}));
  // A playlist row dragged to the trash leaves the playlist.
  rig.session.drops().dropOnTrash({DragPayload::Source::Playlist, 0, "Alunelul", 1, false});
  EXPECT_EQ(rig.texts().first(), "Kolo");

  // A full playlist says so and takes nothing more.
  QList<QueueEntry> full;
  for (int i = 0; i < Playlist::kSlots; ++i) full << QueueEntry{"Hora", 1, false, false};
  // A playlist of kSlots entries is full, so the next Selector pick is refused.
  rig.playlist().setEntries(full);
  selector.actionBoxLeft(2, false);
  EXPECT_EQ(rig.session.notices().text(), "Playlist is full.  Sorry, can't add another dance");
  // The full-playlist notice hides again after a 2000 ms timer.
  EXPECT_EQ(rig.session.notices().timer().interval(), 2000);
  EXPECT_EQ(rig.playlist().slot(Playlist::kLastSlot).text, "Hora");
}

TEST(PlaylistEditor, DropsOnTheRowsByTheirSource) {
  Rig rig;
  rig.add({"Hora", "Kolo"});
  // Trace: STOP at row 0 gives STOP, Hora, Kolo. Mayim at row 1 gives STOP, Mayim, Hora, Kolo.
  // Moving playlist row 0 to row 3 lands past the remaining three entries.
  rig.editor().dropOnRow(0, {DragPayload::Source::Program, 3, "STOP", 9, false});
  rig.editor().dropOnRow(1, {DragPayload::Source::Holder, 0, "Mayim", 9, false});
  rig.editor().dropOnRow(3, {DragPayload::Source::Playlist, 0, "STOP", 9, false});
  EXPECT_EQ(rig.texts(), QStringList({"Mayim", "Hora", "Kolo", "STOP"}));
  EXPECT_EQ(rig.playlist().nonDanceCount(), 1);
  // A CD track from the program is refused, and the count stays at 4.
  rig.editor().dropOnRow(0, {DragPayload::Source::Program, 0, "cd track 3", 9, false});
  EXPECT_EQ(rig.dialogs.lastText(), "Sorry you can not add CDs to a future playlist");
  EXPECT_EQ(rig.playlist().count(), 4);
}

TEST(PlaylistEditor, QuitAsksAboutUnsavedEditsAndTheExitToo) {
  Rig rig;
  rig.add({"Hora"});
  // Unsaved edits make the exit ask first, and the decision returned keeps the program running
  // with the playlist shown.
  EXPECT_EQ(rig.session.confirmExit(rig.editor().hasUnsavedEdits(), true),
            Session::ExitDecision::CancelAndShowPlaylist);
  EXPECT_EQ(rig.dialogs.lastText(),
            "You have unsaved edits in a playlist.  Do you want an opportunity to save this "
            "playlist before exiting?");
  // Yes asks for a chance to save, so quit() refuses and the editor stays open.
  rig.dialogs.script({true});
  EXPECT_FALSE(rig.editor().quit());
  EXPECT_TRUE(rig.editor().isOpen());
  rig.dialogs.script({false});
  // No discards the edits. The editor closes, the mark returns to Yellow, and nothing counts as
  // unsaved.
  EXPECT_TRUE(rig.editor().quit());
  EXPECT_FALSE(rig.editor().isOpen());
  EXPECT_EQ(rig.playlist().mark(), Playlist::Mark::Yellow);
  EXPECT_FALSE(rig.editor().hasUnsavedEdits());
  // Closed, the Selector queues again.
  rig.session.selector().applyFilters();
  // With the editor closed, Selector row 2 (Kolo) goes to the queue again.
  rig.session.selector().actionBoxLeft(2, false);
  EXPECT_EQ(rig.session.queue().texts(), QStringList({"Kolo"}));
}
