/*
 * Tests RenameMove, which renames or moves the file behind a dance. A caller first calls open()
 * with a record index, which refuses a file that is playing, paused or missing. apply() then takes
 * a folder and a file name and either leaves everything as it is, refuses, or moves the file and
 * repoints the records and playback that hold it. The Rig is a MusicSessionRig with Hora, Pravo
 * and Zorba, a synonym record on Pravo's file, and an empty other/ folder.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "core/TextFile.h"
#include "maintenance/RenameMove.h"
#include "support/MusicSessionRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

struct Rig : MusicSessionRig {
  Rig() : MusicSessionRig({"Hora", "Pravo", "Zorba"}) {
    // A synonym: a second dance on Pravo's file.
    DanceRecord synonym = session.database().at(1);
    synonym.displayName = "Pravo Horo";
    session.database().insert(2, synonym);
    QDir(dir.path()).mkdir("other");
  }
  int index(const QString& name) const { return session.database().findDance(name); }
  const DanceRecord& rec(const QString& name) const { return session.database().at(index(name)); }
  QString music() const { return dir.file("music"); }
  // As a member, it is built after the base class has set up the session.
  RenameMove mover{session};
};

TEST(RenameMove, NoChangeAndAnExistingTargetLeaveEverythingAsItWas) {
  Rig rig;
  ASSERT_EQ(rig.mover.open(rig.index("Pravo")), RenameMove::OpenResult::Opened);
  // The same folder and name give Unchanged without any dialog.
  EXPECT_EQ(rig.mover.apply(rig.music(), "Pravo.mp3"), RenameMove::Result::Unchanged);
  EXPECT_TRUE(rig.dialogs.shown.empty());
  // An existing target is refused, and neither the files nor the record change.
  EXPECT_EQ(rig.mover.apply(rig.music(), "Zorba.mp3"), RenameMove::Result::TargetExists);
  EXPECT_EQ(rig.dialogs.lastText(), rig.music() + "/Zorba.mp3\r\nalready exists");
  EXPECT_TRUE(rig.dir.exists("music/Pravo.mp3"));
  EXPECT_EQ(rig.dir.read("music/Zorba.mp3"), "mp3");
  EXPECT_EQ(rig.rec("Pravo").fileName, "Pravo.mp3");
}

TEST(RenameMove, AMoveTakesTheDanceAndItsSynonymsAlong) {
  Rig rig;
  ASSERT_EQ(rig.mover.open(rig.index("Pravo Horo")), RenameMove::OpenResult::Opened);
  // The folder may end in a slash; the stored folder is expected without it.
  EXPECT_EQ(rig.mover.apply(rig.dir.file("other") + "/", "Pravo horo.mp3"), RenameMove::Result::Renamed);
  EXPECT_FALSE(rig.dir.exists("music/Pravo.mp3"));
  EXPECT_TRUE(rig.dir.exists("other/Pravo horo.mp3"));
  // Both records on the moved file follow it, while Hora's stays.
  for (const char* name : {"Pravo", "Pravo Horo"}) {
    EXPECT_EQ(rig.rec(name).folder, rig.dir.file("other")) << name;
    EXPECT_EQ(rig.rec(name).fileName, "Pravo horo.mp3") << name;
  }
  EXPECT_EQ(rig.rec("Hora").folder, rig.music());
  // A case-only rename is a rename, not "already exists".
  ASSERT_EQ(rig.mover.open(rig.index("Pravo")), RenameMove::OpenResult::Opened);
  // The name differs from the current one only in case. It is still renamed, and the folder is
  // left with one file in the new case.
  EXPECT_EQ(rig.mover.apply(rig.dir.file("other"), "Pravo Horo.mp3"), RenameMove::Result::Renamed);
  EXPECT_EQ(QDir(rig.dir.file("other")).entryList(QDir::Files | QDir::Hidden), QStringList{"Pravo Horo.mp3"});
}

TEST(RenameMove, APlayingOrPausedFileIsRefused) {
  Rig rig;
  rig.playAt("Pravo", 20);
  EXPECT_EQ(rig.mover.open(rig.index("Pravo")), RenameMove::OpenResult::Playing);
  EXPECT_EQ(rig.dialogs.lastText(), "Cannot rename or move: File currently is playing");
  rig.seq().pausePressed();
  ASSERT_EQ(rig.seq().view().pauseCaption, "Un- Pause");
  rig.dialogs.clear();
  // Paused counts as playing, and the synonym is refused because it shares the file.
  EXPECT_EQ(rig.mover.open(rig.index("Pravo Horo")), RenameMove::OpenResult::Playing);
  EXPECT_EQ(rig.dialogs.lastText(), "Cannot rename or move: File currently is playing");
  // Another dance's file is free.
  EXPECT_EQ(rig.mover.open(rig.index("Zorba")), RenameMove::OpenResult::Opened);
  EXPECT_TRUE(rig.dir.exists("music/Pravo.mp3"));

  // Stopped: renamed, and Un-Pause goes on with the file in its new place.
  rig.seq().pausePressed();
  rig.seq().stopPressed();
  // Sets a position after the stop, to check that it survives the rename.
  rig.player.position = 50;
  ASSERT_EQ(rig.mover.open(rig.index("Pravo")), RenameMove::OpenResult::Opened);
  ASSERT_EQ(rig.mover.apply(rig.music(), "Pravo (1987).mp3"), RenameMove::Result::Renamed);
  // apply() reloads the player at the new path.
  EXPECT_EQ(rig.player.lastLoaded, rig.music() + "/Pravo (1987).mp3");
  rig.player.calls.clear();
  rig.seq().pausePressed();
  // After the stop, the Pause button only plays again, keeping position 50.
  EXPECT_EQ(rig.player.calls, QStringList({"play"}));
  EXPECT_DOUBLE_EQ(rig.player.position, 50);
}

TEST(RenameMove, AStoppedFileTheSequenceHoldsIsRepointed) {
  Rig rig;
  const QString old = rig.rec("Pravo").fullPath();
  // The playback controls hold Pravo's path although nothing plays.
  rig.session.playbackControls().setCurrentDancePath(old);
  rig.player.dance_name(old);
  rig.player.position = 30;
  rig.session.playbackControls().setProgressPosition(650);
  ASSERT_EQ(rig.mover.open(rig.index("Pravo")), RenameMove::OpenResult::Opened);
  ASSERT_EQ(rig.mover.apply(rig.music(), "Pravo 2.mp3"), RenameMove::Result::Renamed);
  const QString moved = rig.music() + "/Pravo 2.mp3";
  EXPECT_EQ(rig.session.playbackControls().currentDancePath(), moved);
  EXPECT_EQ(rig.player.lastLoaded, moved);
  // The rename repoints the controls and the player and keeps the player's position.
  EXPECT_DOUBLE_EQ(rig.player.position, 30);
}

TEST(RenameMove, AMissingFileAndAnUnsafeNameAreReported) {
  Rig rig;
  QFile::remove(rig.dir.file("music/Hora.mp3"));
  // A missing file is refused at open. The refusal writes a Rename entry, ending with the respell
  // instruction, to the report.
  EXPECT_EQ(rig.mover.open(rig.index("Hora")), RenameMove::OpenResult::Missing);
  EXPECT_TRUE(rig.dialogs.lastText().startsWith("The file name in the directory " + rig.music() +
                                                " is either missing or contains unsupported letters"));
  const QString report = QString::fromLatin1(rig.dir.read("db_probs.txt"));
  EXPECT_TRUE(report.contains("File missing or has unsupported letters/accents in " + rig.music() + "/Hora.mp3"));
  EXPECT_TRUE(report.contains("Please respell the file or directory name with supported letters/accent."));

  ASSERT_EQ(rig.mover.open(rig.index("Zorba")), RenameMove::OpenResult::Opened);
  // Each name is refused with one message: a parent-relative path, a quote, an empty name, "..",
  // and the escaped name with non-ASCII bytes.
  for (const char* bad : {"../Zorba.mp3", "Zor\"ba.mp3", "", "..", "Zorba\xE2\x82\xAC\xC4\x9F.mp3"}) {
    rig.dialogs.clear();
    EXPECT_EQ(rig.mover.apply(rig.music(), QString::fromUtf8(bad)), RenameMove::Result::Failed) << bad;
    EXPECT_EQ(rig.dialogs.lastText(),
              "Cannot rename this dance. File permission problem, being played by another program, "
              "or illegal character?");
  }
  // A target folder that does not exist fails, and the file and record stay where they were.
  EXPECT_EQ(rig.mover.apply(rig.dir.file("nowhere"), "Zorba.mp3"), RenameMove::Result::Failed);
  EXPECT_TRUE(rig.dir.exists("music/Zorba.mp3"));
  EXPECT_EQ(rig.rec("Zorba").folder, rig.music());

  // The file vanished after the window opened.
  QFile::remove(rig.dir.file("music/Zorba.mp3"));
  // When the file has vanished after open, apply() reports Missing with different wording from
  // open().
  EXPECT_EQ(rig.mover.apply(rig.music(), "Zorba 2.mp3"), RenameMove::Result::Missing);
  EXPECT_TRUE(rig.dialogs.lastText().startsWith("The file name in the directory " + rig.music() +
                                                " contains unsupported letters or accents."));
}

}  // namespace
