/*
 * Exercises FileDrop, which takes dragged paths and a queue target, and GroupAdd, which adds the
 * dances. drop() only records the request; runPending() then checks every item, reports the
 * unusable ones in one message, and hands folders to the host one by one before the loose files.
 * The fixture's Host records what the drop asks of the windows, and importRun and folderRun play
 * the programmer pressing the add buttons with the drop's queue target. Probed music files give
 * each dance a known length.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "maintenance/FileDrop.h"
#include "maintenance/GroupAdd.h"
#include "support/FakeProbe.h"
#include "support/SessionRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// Records what the drop asks of the windows; the test plays the programmer.
struct Host : FileDropHost {
  bool takeAddingWindow() override { return true; }
  // Only the page's third line, trimmed, goes into the log; the whole text is kept in pages.
  void showInstructionPage(const QString& text) override { log << "page " + text.section('\n', 2, 2).trimmed(); pages << text; }
  bool openFolder(const DroppedFolder& f) override {
    log << QString("folder %1 %2").arg(f.number).arg(f.name);
    return true;
  }
  void closeFolderWindow() override { log << "close"; }
  bool openImport(const std::vector<DroppedFile>& files) override {
    QStringList names;
    for (const DroppedFile& f : files) names << f.name;
    log << "import " + names.join(", ");
    imported = files;
    return true;
  }
  void noteForAddingWindow(const QString& text) override { notes << text; }

  QStringList log, pages, notes;
  std::vector<DroppedFile> imported;
};

struct RunHost : AddRunHost {
  // Never stops a run, so every file of a folder or import is processed.
  bool keepGoing(const AddProgress&) override { return true; }
};

struct FileDropTest : ::testing::Test {
  void SetUp() override {
    root = rig.dir.file("drop");
    // Present is stored with 50 seconds and a blank country and choreographer, so importing
    // Present.mp3 with blank values matches it.
    DanceRecord present = dance("Present", "Present.mp3", root + "/files");
    present.durationSeconds = 50;
    present.country = "";
    present.choreographer = "";
    rig.openWith({lineOf(dance("Alpha")), lineOf(dance("Omega")), lineOf(present)});
    rig.session.setLengthProbe(&probe);
    drop().setHost(&host);
    rig.session.queue().insertAt(0, "Alpha", 0);
    rig.session.queue().insertAt(1, "Omega", 0);
    // Each folder name appears in the folder step of the log, and every file but Present probes as
    // 30 seconds.
    for (const char* name : {"f1/One.mp3", "f1/Two.wav", "f2/Three.mp3", "f3/Four.mp3",
                             "files/Zulu.mp3", "files/Mike.mp3", "files/Present.mp3",
                             "files/Bravo.MID"})
      writeProbedFile(root + "/" + name, QByteArray(name).contains("Present") ? "50" : "30");
    // These types are refused, so their length never matters.
    for (const char* name : {"files/notes.txt", "files/cover.jpg", "files/song.flac", "files/song.ogg"})
      writeProbedFile(root + "/" + name, "1");
    rig.dialogs.clear();
  }
  FileDrop& drop() { return rig.session.fileDrop(); }
  QString p(const QString& name) const { return root + "/" + name; }
  // The programmer presses the import window's add button with its values.
  void importRun(const DanceRecord& templ = GroupAdd::importDefaults(DanceRecord{})) {
    GroupAdd add(rig.session);
    add.setQueueTarget(drop().target());
    QStringList paths;
    for (const DroppedFile& f : host.imported) paths << f.path;
    add.setImportFiles(paths);
    RunHost runHost;
    add.addNewDances(templ, 0, runHost);
    // Ends the import state, as closing the import window would.
    drop().importClosed();
  }
  // ... and the folder window's add button.
  void folderRun(const QString& folder) {
    GroupAdd add(rig.session);
    add.setQueueTarget(drop().target());
    add.setFolder(folder);
    DanceRecord t = GroupAdd::defaults(DanceRecord{});
    t.country = "Serbia";
    RunHost runHost;
    add.addNewDances(t, 0, runHost);
  }

  SessionRig rig;
  FakeProbe probe;
  Host host;
  QString root;
};

}  // namespace

TEST_F(FileDropTest, TheCheckPassGathersEveryUnusableItemIntoOneMessage) {
  const QString odd = p("files/Qu?estion.mp3");
  writeProbedFile(odd, "10");
  // The trailing 1 is the count of dragged items that are not local files, reported at the end of
  // the message.
  ASSERT_TRUE(drop().drop({p("files/notes.txt"), odd, p("files/Gone.mp3"), p("files/Zulu.mp3"),
                           p("nowhere"), p("files/cover.jpg")},
                          {QueueTarget::Panel::Program, 1}, 1));
  // Nothing happens inside the drop itself.
  EXPECT_TRUE(rig.dialogs.shown.empty());
  EXPECT_TRUE(host.log.isEmpty());
  EXPECT_EQ(drop().state(), FileDrop::State::Working);
  drop().runPending();

  ASSERT_EQ(rig.dialogs.shown.size(), 1u);
  const QString text = rig.dialogs.lastText();
  // The odd name, the missing file and the missing path are listed in drop order, each part joined
  // by a blank line.
  EXPECT_EQ(text,
            "Filename: \"" + odd + "\" contains foreign characters and will be skipped.  Rename to process it." +
                "\r\n\r\nSkipped file: " + p("files/Gone.mp3") +
                "\r\n\r\nName shown may not exactly match file, which contains unsupported characters "
                "or bad file permissions.\r\nRename or fix permissions." +
                "\r\n\r\nSkipped file or directory: " + p("nowhere") +
                "\r\n\r\nName shown may not exactly match file or directory, which contains "
                "unsupported characters or bad file permissions.\r\nRename or fix permissions." +
                "\r\n\r\nSkipped 1 dragged item(s) that are not files on this computer (network or "
                "trash locations).  Copy them to a folder first.");
  // Unsupported types go to the adding window as a note rather than into the message.
  EXPECT_EQ(host.notes, QStringList({"We will not be adding these files with unsupported file types: notes.txt, cover.jpg"}));
  // No folder: no page, straight to the import of the one usable file.
  EXPECT_EQ(host.log, QStringList({"import Zulu.mp3"}));
  EXPECT_EQ(drop().state(), FileDrop::State::Importing);
  EXPECT_TRUE(drop().busy());
  drop().importClosed();
  EXPECT_FALSE(drop().busy());
}

// With only unsupported types the notice also lists the types that can be added, and nothing is
// left in progress.
TEST_F(FileDropTest, OnlyUnsupportedTypesSayWhichTypesCanBeAdded) {
  ASSERT_TRUE(drop().drop({p("files/song.flac"), p("files/song.ogg")}, {}));
  drop().runPending();
  EXPECT_TRUE(rig.dialogs.shown.empty());
  EXPECT_TRUE(host.log.isEmpty());
  const NoticeBoard& notices = rig.session.notices();
  ASSERT_TRUE(notices.isVisible());
  EXPECT_EQ(notices.text(),
            "We will not be adding these files with unsupported file types: song.flac, song.ogg\r\n\r\n"
            "Music files of these types can be added: .mp2, .mp3, .wav, .aif, .aiff, .aifc, .au, "
            ".snd, .mid, .wm, .wma, .asf, .m4a");
  EXPECT_FALSE(drop().busy());

  // A usable name that is missing: the old notice.
  ASSERT_TRUE(drop().drop({p("files/Gone.mp3")}, {}));
  drop().runPending();
  EXPECT_EQ(notices.text(), "No dragged in files had supported characters");
}

// Three folders bring the instruction page first, then one folder window at a time, each opened
// only after the previous one's nextFolder has run.
TEST_F(FileDropTest, ThreeFoldersAreWorkedThroughOneByOneAfterThePage) {
  ASSERT_TRUE(drop().drop({p("f1"), p("f2"), p("f3")}, {QueueTarget::Panel::Program, 1}));
  drop().runPending();
  ASSERT_EQ(host.pages.size(), 1);
  EXPECT_TRUE(host.pages[0].contains(" You dragged in 3 directories, so you'll see the Import screen up to *3* times."));
  EXPECT_TRUE(host.pages[0].startsWith("              Please READ this WHOLE PAGE carefully\r\n\r\n"));
  EXPECT_TRUE(host.pages[0].endsWith(" - Got it?  Now hit OK."));
  EXPECT_EQ(host.log.last(), "folder 1 f1");
  EXPECT_TRUE(drop().processing());
  EXPECT_EQ(drop().state(), FileDrop::State::WaitingForFolder);

  folderRun(p("f1"));
  drop().nextFolder();
  // The extra press before runPending adds no step, so f2 is opened only once.
  drop().nextFolder();  // a second press before the step ran does nothing more
  drop().runPending();
  EXPECT_EQ(host.log.last(), "folder 2 f2");
  folderRun(p("f2"));
  drop().nextFolder();
  drop().runPending();
  folderRun(p("f3"));
  drop().nextFolder();
  drop().runPending();
  EXPECT_EQ(host.log.mid(1), QStringList({"folder 1 f1", "folder 2 f2", "folder 3 f3", "close"}));
  EXPECT_FALSE(drop().busy());
  EXPECT_FALSE(drop().processing());
  // One drop asks about a backup once.
  EXPECT_EQ(rig.dialogs.texts().filter("About to add dances").size(), 1);
  // Every folder's dances went in at the drop row.
  EXPECT_EQ(rig.session.queue().texts().mid(0, 6),
            QStringList({"Alpha", "Four", "Three", "One", "Two", "Omega"}));
}

// Loose files dropped with a folder wait until that folder is done; then page 0 is shown and the
// files are imported sorted by name.
TEST_F(FileDropTest, AFolderWithFilesShowsThePageForTheFilesAfterTheFolder) {
  ASSERT_TRUE(drop().drop({p("files/Zulu.mp3"), p("f2"), p("files/Mike.mp3")}, {}));
  drop().runPending();
  EXPECT_EQ(host.log, QStringList({"folder 1 f2"}));
  EXPECT_TRUE(host.pages.isEmpty());
  drop().nextFolder();
  drop().runPending();
  ASSERT_EQ(host.pages.size(), 1);
  EXPECT_EQ(host.pages[0], FileDrop::instructionPage(0));
  EXPECT_EQ(host.pages[0], "\r\n\r\nAbout to show you the 'Import Dances' screen for all\r\n the dragged-in *files* in source directory");
  EXPECT_EQ(host.log.mid(1), QStringList({"close", "page About to show you the 'Import Dances' screen for all",
                                          "import Mike.mp3, Zulu.mp3"}));
}

TEST_F(FileDropTest, KillSkipsTheOtherFoldersAndTheFiles) {
  ASSERT_TRUE(drop().drop({p("f1"), p("f2"), p("files/Zulu.mp3")}, {}));
  drop().runPending();
  // Killing while the first folder is open closes it and drops f2 and Zulu.mp3.
  drop().kill();
  drop().runPending();
  EXPECT_EQ(host.log.mid(1), QStringList({"folder 1 f1", "close"}));
  EXPECT_FALSE(drop().busy());
}

TEST_F(FileDropTest, ADropWhileBusyAndADatabaseChangeAreRefused) {
  ASSERT_TRUE(drop().drop({p("f1")}, {QueueTarget::Panel::Holder, 2}));
  drop().runPending();
  // The refusal itself shows nothing; the busy message arrives once events are processed.
  EXPECT_FALSE(drop().drop({p("f2")}, {QueueTarget::Panel::Program, 0}));
  EXPECT_TRUE(rig.dialogs.shown.empty());  // not inside the drop
  QCoreApplication::processEvents();
  EXPECT_EQ(rig.dialogs.texts(), QStringList({FileDrop::busyMessage()}));
  // The refused drop changes neither the target nor the folder in progress.
  EXPECT_EQ(drop().target().panel, QueueTarget::Panel::Holder);
  EXPECT_EQ(drop().folder().name, "f1");
  rig.dialogs.clear();
  EXPECT_TRUE(drop().refuseWhileBusy());
  EXPECT_EQ(rig.dialogs.texts(), QStringList({FileDrop::busyMessage()}));

  // Once done, the next drop starts afresh: no stale queue target.
  drop().kill();
  drop().runPending();
  EXPECT_FALSE(drop().refuseWhileBusy());
  ASSERT_TRUE(drop().drop({p("files/Zulu.mp3")}, {}));
  // The fresh drop without a target gets Panel::None instead of the Holder target left from
  // before.
  EXPECT_EQ(drop().target().panel, QueueTarget::Panel::None);
}

TEST_F(FileDropTest, TheUpdateWindowsEditComesFirst) {
  int asked = 0;
  bool answer = false;
  // The guard stands in for the update window's pending edit; false stops the drop before any
  // window opens.
  drop().setEditGuard([&] {
    ++asked;
    return answer;
  });
  ASSERT_TRUE(drop().drop({p("files/Zulu.mp3")}, {QueueTarget::Panel::Program, 0}));
  drop().runPending();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(host.log.isEmpty());
  EXPECT_FALSE(drop().busy());
  answer = true;
  ASSERT_TRUE(drop().drop({p("files/Zulu.mp3")}, {QueueTarget::Panel::Program, 0}));
  drop().runPending();
  EXPECT_EQ(host.log, QStringList({"import Zulu.mp3"}));
}

TEST_F(FileDropTest, TheImportRunSkipsAPresentFileAndQueuesTheRestInOrder) {
  // Files are imported in name order, and the .MID upper-case extension is accepted.
  ASSERT_TRUE(drop().drop({p("files/Zulu.mp3"), p("files/Present.mp3"), p("files/Mike.mp3"),
                           p("files/Bravo.MID")},
                          {QueueTarget::Panel::Program, 1}));
  drop().runPending();
  EXPECT_EQ(host.log, QStringList({"import Bravo.MID, Mike.mp3, Present.mp3, Zulu.mp3"}));
  DanceRecord templ = GroupAdd::importDefaults(DanceRecord{});
  templ.country = "";
  templ.choreographer = "";
  probe.calls = 0;
  importRun(templ);
  // One probe per file, none twice.
  EXPECT_EQ(probe.calls, 4);
  // Present matches by file and length and is skipped, so three dances go in at row 1 ahead of
  // Omega, and the table grows from 3 to 6.
  EXPECT_EQ(rig.session.queue().texts().mid(0, 5), QStringList({"Alpha", "Bravo", "Mike", "Zulu", "Omega"}));
  const DanceDatabase& db = rig.session.database();
  EXPECT_EQ(db.count(), 6);
  const DanceRecord& mike = db.at(db.findDance("Mike"));
  EXPECT_EQ(mike.folder, root + "/files");
  EXPECT_EQ(mike.durationSeconds, 30);
  EXPECT_EQ(db.at(db.findDance("Bravo")).fileName, "Bravo.MID");
  EXPECT_FALSE(drop().busy());
  // The blank country was asked about; nothing else was said.
  EXPECT_EQ(rig.dialogs.shown.size(), 2u);  // the country and the backup questions
}

// A skipped file gives one of two messages, depending on whether its categorization matched the
// stored one.
TEST_F(FileDropTest, NothingNewInAnImportRunSaysSoInItsOwnWords) {
  ASSERT_TRUE(drop().drop({p("files/Present.mp3")}, {}));
  drop().runPending();
  DanceRecord templ = GroupAdd::importDefaults(DanceRecord{});
  templ.country = "";
  templ.choreographer = "";
  importRun(templ);
  EXPECT_EQ(rig.dialogs.lastText(), "Dances ALREADY added with the selected categorization; press Quit");

  ASSERT_TRUE(drop().drop({p("files/Present.mp3")}, {}));
  drop().runPending();
  // The default template differs from Present's blank values, yet the same file and length still
  // block the add.
  importRun();  // another categorization: the same file and length still blocks it
  EXPECT_EQ(rig.dialogs.lastText(),
            "No new dances were added.\n\nCause might be:\n 1) Dragged in dance(s) is already in your "
            "database  - or - \n 2) A file name  [or the directory it's in]  may have unsupported "
            "characters.\n       If so, re-spell file/directory name then try adding the dance");
}

TEST_F(FileDropTest, AFullTargetIsToldOnceAndRemindedForTwelveSeconds) {
  // Room for one more dance in the Program queue.
  ProgramQueue& queue = rig.session.queue();
  while (queue.count() < ProgramQueue::kMaxEntries - 5) queue.insertAt(2, "Alpha", 0);
  ASSERT_TRUE(drop().drop({p("f1"), p("f2")}, {QueueTarget::Panel::Program, 0}));
  drop().runPending();
  folderRun(p("f1"));  // two dances, one fits
  drop().nextFolder();
  drop().runPending();
  folderRun(p("f2"));  // full: not told again
  drop().nextFolder();
  drop().runPending();
  // f1's first dance fits at row 0; the limit is reported once for f1 and not again for f2.
  EXPECT_EQ(rig.dialogs.texts().filter("Reached limit").size(), 1);
  EXPECT_TRUE(rig.dialogs.texts().contains(
      "Reached limit of Program Queue; ALL remaining dances will still be added to database"));
  EXPECT_EQ(queue.texts().value(0), "One");
  EXPECT_EQ(queue.texts().value(1), "Alpha");
  // All three folder dances still reach the table: 3 + 3 = 6.
  EXPECT_EQ(rig.session.database().count(), 6);
  const NoticeBoard& notices = rig.session.notices();
  EXPECT_TRUE(notices.isVisible());
  EXPECT_EQ(notices.text(), "Reminder: Exceeded limit of Queue - but dances were added to database");
  EXPECT_EQ(rig.session.notices().timer().interval(), 12000);
}

// With no target the dance is only added to the table; the queue and the Holder stay as they were.
TEST_F(FileDropTest, ADropOnTheSelectorOnlyAdds) {
  const QStringList before = rig.session.queue().texts();
  const int holder = rig.session.holder().size();
  ASSERT_TRUE(drop().drop({p("files/Zulu.mp3")}, {}));
  drop().runPending();
  importRun();
  EXPECT_EQ(rig.session.queue().texts(), before);
  EXPECT_EQ(rig.session.holder().size(), holder);
  EXPECT_EQ(rig.session.database().at(rig.session.database().findDance("Zulu")).country, "Mars");
}

// A playlist target puts the imported dances at its row, sorted by name, between the two entries
// already there.
TEST_F(FileDropTest, APlaylistDropPutsTheDancesAtItsRow) {
  PlaylistEditor& editor = rig.session.playlistEditor();
  editor.open();
  editor.addFromSelector("Alpha", 0, false);
  editor.addFromSelector("Omega", 0, false);
  ASSERT_TRUE(drop().drop({p("files/Zulu.mp3"), p("files/Mike.mp3")}, {QueueTarget::Panel::Playlist, 1}));
  drop().runPending();
  importRun();
  QStringList texts;
  for (const QueueEntry& e : rig.session.playlist().entries()) texts << e.text;
  EXPECT_EQ(texts.mid(0, 4), QStringList({"Alpha", "Mike", "Zulu", "Omega"}));
}
