/*
 * Tests PlaylistEditor::autoPlay, which moves the playlist into the ProgramQueue and starts
 * playback. An empty queue is filled without a question. A non-empty queue brings a three-button
 * choice: clear first, append without repeated dances, or cancel. Entries whose dance has no music
 * are left out, listed in missing.playlist.dances.txt and shown on the NoticeBoard. The queue's
 * size limit and a leading STOP are also handled.
 */
#include <QDir>

#include <gtest/gtest.h>

#include "support/MusicDances.h"
#include "support/SessionRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// A session on five dances whose music is there, the playlist editor open.
struct Rig : SessionRig {
  Rig() {
    openWith(linesWithMusic(dir, {"Alunelul", "Hora", "Kolo", "Mayim", "Syrtos"}));
    editor().open();
    // Clearing the fakes after setup leaves only autoPlay's own dialogs and player calls to check.
    dialogs.clear();
    player.calls.clear();
  }
  PlaylistEditor& editor() { return session.playlistEditor(); }
  // Colours are 65280 for TEASER and 300 plus the entry's index otherwise; Kolo at index 3 gets
  // 303.
  void playlist(const QStringList& texts) {
    QList<QueueEntry> entries;
    for (const QString& t : texts)
      entries << QueueEntry{t, t == "TEASER" ? 65280 : 300 + static_cast<int>(entries.size()),
                            false, false};
    session.playlist().setEntries(entries);
  }
  void queue(const QStringList& texts) {
    for (const QString& t : texts) session.queue().append(t, 1);
  }
  QStringList queued() { return session.queue().texts(); }
};

const QString kQuestion =
    "Autoplay adds dances to queue.  Do you want to:\n"
    "-  Clear the queue before adding (overwrite what's currently there)\n"
    "          [This was ORIGINAL DEFAULT ACTION]\n"
    "-  Add to bottom (retain what's currently there - this removes duplicates)     or\n"
    "-  Cancel and go back?";

}  // namespace

// Hora starts playing and TEASER and Kolo are queued, while the two unknown dances are reported.
// The file separates names with a comma and CRLF; the notice uses tabs and names the file.
TEST(AutoPlay, AnEmptyQueueTakesThePlaylistAndReportsTheMissingDances) {
  Rig rig;
  rig.playlist({"Hora", "Zemer Atik", "TEASER", "Kolo", "Tom & Jerry"});
  ASSERT_TRUE(rig.editor().autoPlay());
  EXPECT_TRUE(rig.dialogs.shown.empty());  // nothing to ask: the queue was empty
  // Playback started with the first entry; the rest wait in their colours.
  EXPECT_EQ(rig.session.playbackControls().nowPlaying(), "Hora");
  EXPECT_EQ(rig.player.state, DancePlayer::Playing);
  EXPECT_EQ(rig.queued(), QStringList({"TEASER", "Kolo"}));
  EXPECT_EQ(rig.session.queue().row(0).color, 65280);
  EXPECT_EQ(rig.session.queue().row(1).color, 303);
  EXPECT_FALSE(rig.editor().isOpen());
  EXPECT_EQ(
      rig.dir.read("missing.playlist.dances.txt"),
      "The following dance(s) in the playlist are missing, had bad format, are from the other "
      "database, or were moved or renamed: \r\nZemer Atik, \r\nTom & Jerry\r\n");
  EXPECT_EQ(
      rig.session.notices().text(),
      "The following dance(s) in the playlist are missing, had bad format, are from the other "
      "database, or were moved or renamed: \tZemer Atik, \tTom & Jerry\n"
      "Missing dances shown in 'missing.playlist.dances.txt'");
}

// Choice 1 appends: Hora and Kolo are already queued so they are dropped, while the repeated STOP
// and the SHOW entry stay. The queue asks to be saved once, and the playing dance is left alone.
TEST(AutoPlay, AppendAsksThenKeepsTheQueueAndDropsRepeatedDancesOnly) {
  Rig rig;
  rig.queue({"Kolo", "STOP", "Hora"});
  rig.player.state = DancePlayer::Playing;  // a dance plays: it goes on
  rig.session.playbackControls().setNowPlaying("Syrtos");
  rig.playlist({"Hora", "STOP", "Mayim", "Kolo", "SHOW:ANNOUNCEMENTS"});
  int saves = 0;
  QObject::connect(&rig.session.queue(), &ProgramQueue::saveStateRequested, [&] { ++saves; });
  rig.dialogs.scriptChoices({1});
  ASSERT_TRUE(rig.editor().autoPlay());
  ASSERT_EQ(rig.dialogs.shown.size(), 1u);
  EXPECT_EQ(rig.dialogs.shown[0].text, kQuestion);
  EXPECT_EQ(rig.dialogs.lastButtons[0].caption, "&Clear Queue before Add");
  EXPECT_EQ(rig.dialogs.lastButtons[1].caption, "&Put at end of existing Queue\n(without dups)");
  EXPECT_EQ(rig.dialogs.lastButtons[2].caption, "Cancel");
  EXPECT_EQ(rig.queued(),
            QStringList({"Kolo", "STOP", "Hora", "STOP", "Mayim", "SHOW:ANNOUNCEMENTS"}));
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(rig.dir.read("queue.txt"),
            "Kolo\r\nSTOP\r\nHora\r\nSTOP\r\nMayim\r\nSHOW:ANNOUNCEMENTS\r\n");
  EXPECT_EQ(rig.session.playbackControls().nowPlaying(), "Syrtos");
  EXPECT_FALSE(rig.player.calls.contains("play"));
  EXPECT_FALSE(rig.dir.exists("missing.playlist.dances.txt"));
}

// Choice 2 makes autoPlay return false with the queue, editor and player untouched.
TEST(AutoPlay, CancelLeavesEverythingAsItWas) {
  Rig rig;
  rig.queue({"Kolo"});
  rig.playlist({"Hora"});
  rig.dialogs.scriptChoices({2});
  EXPECT_FALSE(rig.editor().autoPlay());
  EXPECT_EQ(rig.queued(), QStringList({"Kolo"}));
  EXPECT_TRUE(rig.editor().isOpen());
  EXPECT_TRUE(rig.player.calls.isEmpty());
}

// Choice 0 replaces the queue; the player loads Mayim's file even though Now Playing still shows
// Syrtos.
TEST(AutoPlay, PlayStartsTheLoadedProgramNotWhatNowPlayingStillShows) {
  Rig rig;
  // Halted at a teaching stop: the next dance waits in Now Playing.
  rig.session.sequencer().setNowPlaying("Syrtos");
  rig.queue({"Alunelul"});
  rig.playlist({"Mayim", "Kolo"});
  rig.dialogs.scriptChoices({0});
  ASSERT_TRUE(rig.editor().autoPlay());
  EXPECT_EQ(rig.session.playbackControls().nowPlaying(), "Mayim");
  EXPECT_EQ(rig.queued(), QStringList({"Kolo"}));
  EXPECT_EQ(rig.player.lastLoaded, QDir(rig.dir.path()).filePath("Mayim.mp3"));
}

// 241 entries with a leading STOP: the STOP is removed from the playlist itself, leaving 240, and
// 240 - 230 = 10 are reported as not added. No question is asked because the queue was empty.
TEST(AutoPlay, ClearModeDropsALeadingStopAndSaysWhatDidNotFit) {
  Rig rig;
  QStringList texts{"STOP"};
  for (int i = 0; i < 240; ++i) texts << QStringList({"Hora", "Kolo"})[i % 2];
  rig.playlist(texts);
  ASSERT_TRUE(rig.editor().autoPlay());
  EXPECT_EQ(rig.dialogs.texts(),
            QStringList({"STOP or ANNOUNCEMENT removed from first postion before "
                         "playing, as this is not allowed in the first position"}));
  EXPECT_EQ(rig.session.playlist().count(), 240);
  // 230 went in; the first one plays.
  EXPECT_EQ(rig.session.queue().count(), ProgramQueue::kMaxEntries - 1);
  EXPECT_EQ(rig.session.notices().text(),
            "\n\nYou've reached the limit of how many dances can be added; you can add more after "
            "some dances play\nThe last 10 entries of the playlist were not added");
}

// An empty playlist returns false and shows a notice with OK and a running timer.
TEST(AutoPlay, NothingToPlayAndAMissingFileThatCannotBeWritten) {
  Rig rig;
  EXPECT_FALSE(rig.editor().autoPlay());
  EXPECT_EQ(rig.session.notices().text(),
            "Nothing to play:  Select an existing playlist or create a new one");
  EXPECT_TRUE(rig.session.notices().showsOk());
  EXPECT_TRUE(rig.session.notices().timer().isActive());

  // A folder with the file's name makes the write fail. The notice then lacks the line pointing to
  // the file.
  QDir(rig.dir.path()).mkdir("missing.playlist.dances.txt");
  rig.playlist({"Hora", "Zemer"});
  ASSERT_TRUE(rig.editor().autoPlay());
  EXPECT_EQ(rig.dialogs.texts(),
            QStringList({"Could not open file 'missing.playlist.dances.txt' for writing"}));
  EXPECT_EQ(
      rig.session.notices().text(),
      "The following dance(s) in the playlist are missing, had bad format, are from the other "
      "database, or were moved or renamed: \tZemer");
}
