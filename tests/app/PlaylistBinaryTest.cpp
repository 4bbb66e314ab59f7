#include <gtest/gtest.h>

#include "support/PlayerProcess.h"

using namespace kestra;
using namespace kestra::test;

// One run of the real program per window: the playlist editor, the
// teaching buttons and zone, the export window.

TEST(PlaylistBinary, APlaylistIsBuiltSavedAndAutoPlayedBothWays) {
  TempDir dir;
  makeCollection(dir);
  {
    PlayerProcess build(dir, {"choose Ann", "playlist-editor", "queue Dance 1", "queue Dance 2",
                              "queue Dance 3", "playlist-save Evening", "playlist-editor"});
    ASSERT_TRUE(build.waitForValue("steps", "7")) << build.lastStatus();
    EXPECT_EQ(build.value("playlist name"), "Evening");
    EXPECT_EQ(build.value("playlist mark"), "green");
    EXPECT_EQ(build.value("playlist editor"), "0");
    EXPECT_EQ(build.value("playlist"), "Dance 1 | Dance 2 | Dance 3");
    EXPECT_EQ(build.value("queue"), "");
    build.kill();
  }
  // Each dance's row colour: its type's (the collection's type 1 is red).
  EXPECT_EQ(dir.read("Evening.ppl"),
            "\"Program Database: international\",0\r\n\"Dance 1\",255\r\n\"Dance 2\",255\r\n"
            "\"Dance 3\",255\r\n");
  {
    // Appended to what the queue holds: Play starts the queue's first.
    PlayerProcess append(
        dir, {"choose Ann", "queue Dance 4", "queue Dance 2", "playlist-autoplay Evening append"});
    ASSERT_TRUE(append.waitForValue("queue", "Dance 2 | Dance 1 | Dance 3")) << append.lastStatus();
    EXPECT_EQ(append.value("now playing"), "Dance 4");
    EXPECT_EQ(append.value("playlist"), "Dance 1 | Dance 2 | Dance 3");
    append.kill();
  }
  // The killed session comes back; AutoPlay in place of its queue.
  PlayerProcess clear(dir, {"playlist-autoplay Evening clear"});
  ASSERT_TRUE(clear.waitForValue("queue", "Dance 2 | Dance 3")) << clear.lastStatus();
  EXPECT_EQ(clear.value("now playing"), "Dance 1");
  EXPECT_EQ(clear.value("played").left(25), "Programmer: Ann | Dance 4");
}

TEST(PlaylistBinary, TeachingMarkersPlayThroughAStopAndSurviveAKill) {
  TempDir dir;
  makeCollection(dir);
  {
    PlayerProcess first(dir, {"choose Ann", "queue Dance 1", "teaching Dance 3", "announcements",
                              "teaser", "queue Dance 4", "play"});
    // Dance 1 plays, then the teaching stop halts with Dance 3 loaded.
    ASSERT_TRUE(first.waitForValue("queue", "SHOW:ANNOUNCEMENTS | TEASER | Dance 4"))
        << first.lastStatus();
    ASSERT_TRUE(first.waitForValue("stopped", "1")) << first.lastStatus();
    EXPECT_EQ(first.value("taught"), "Dance 3");
    EXPECT_EQ(first.value("now playing"), "Dance 3");
    EXPECT_EQ(first.value("running"), "0");
    EXPECT_EQ(first.value("played"), "Programmer: Ann | Dance 1 | Dance 3");
    first.kill();
  }
  PlayerProcess second(dir);
  ASSERT_TRUE(second.waitForValue("queue", "SHOW:ANNOUNCEMENTS | TEASER | Dance 4"))
      << second.lastStatus();
  EXPECT_EQ(second.value("played"), "Programmer: Ann | Dance 1 | Dance 3");
  EXPECT_EQ(second.value("crossed"), "Dance 1 | Dance 3");
}

TEST(PlaylistBinary, ExportWritesTheSelectorsDancesAndThePlaylist) {
  TempDir dir;
  makeCollection(dir);
  PlayerProcess player(
      dir, {"choose Ann", "export " + dir.file("found.txt"), "playlist-editor", "queue Dance 2",
            "announcements", "export-playlist " + dir.file("pl")});
  // The export is the last line: the queue shows before it is written.
  ASSERT_TRUE(player.waitForValue("steps", "6")) << player.lastStatus();
  EXPECT_EQ(player.value("playlist"), "Dance 2");
  QByteArray expected =
      "Files chosen by the Selector settings\r\n"
      "DisplayName\tCountry\tChoreographer\tFilename (tab separated)\r\n\r\n";
  for (int i = 1; i <= 4; ++i)
    expected += QString("Dance %1\tBulgaria\t\tDance %1.wav\r\n").arg(i).toLatin1();
  EXPECT_EQ(dir.read("found.txt"), expected);
  EXPECT_EQ(dir.read("pl.txt"),
            "Files listed in the Playlist\r\nDisplayName\tCountry\tChoreographer\tFilename (tab "
            "separated)\r\n"
            "\r\nDance 2\tBulgaria\t\tDance 2.wav\r\n");
  // The teaching buttons act on the queue, not on the playlist.
  EXPECT_EQ(player.value("queue"), "SHOW:ANNOUNCEMENTS");
}
