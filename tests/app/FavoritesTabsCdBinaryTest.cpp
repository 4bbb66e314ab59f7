/*
 * Each test runs the real player as a child process through PlayerProcess, feeding it a script of
 * commands and waiting until a named status value it reports matches. The run is then killed
 * without a proper exit, the files on disk are checked, and a second run over the same directory
 * checks what was resumed. Settings are changed before a run through SettingsStore, and the
 * journal in temp.txt is read to count what was recorded as played.
 */
#include <gtest/gtest.h>

#include "support/CdImage.h"
#include "support/PlayerProcess.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// The collection's settings with something more (a programmer, a drive).
void changeSettings(const TempDir& dir, const std::function<void(Settings&)>& change) {
  // readForSetup fills a fresh Settings from the collection's stored settings, so after the change
  // writeAll keeps every field the caller did not touch.
  FakeDialogs dialogs;
  SettingsStore store(dir.path(), dialogs);
  Settings s = Settings::fresh();
  store.readForSetup(s);
  change(s);
  store.writeAll(s);
}

// The lines of temp.txt, or an empty list when readLines returns no value, so counting on a
// missing journal gives zero.
QStringList journal(const TempDir& dir) {
  return textfile::readLines(dir.file("temp.txt")).value_or(QStringList());
}

}  // namespace

TEST(FavoritesBinary, FavoritesAreKeptPerProgrammerAndFilterTheSelectorAcrossAKill) {
  TempDir dir;
  makeCollection(dir);
  // Index 1 gets a second programmer name, which the favorites-menu command of the second run
  // chooses.
  changeSettings(dir, [](Settings& s) { s.programmerNames[1] = "Boris"; });
  QDir(dir.path()).mkdir("favorites");
  // Boris's list is written before any run and holds only Dance 2, so it filters differently from
  // Ann's.
  textfile::writeLines(dir.file("favorites/Boris.txt"), {"Dance 2"});
  {
    // Dance 1 is asked for twice and STOP once, yet the expected rows and file hold Dance 1 and
    // Dance 3 once each, in name order rather than the order they were added.
    PlayerProcess first(dir, {"choose Ann", "favorite Dance 3", "favorite Dance 1", "favorite STOP",
                              "favorite Dance 1", "favorites on"});
    ASSERT_TRUE(first.waitFor("favorites", [](const QString& v) { return v == "1"; }))
        << first.last.join("\n").toStdString();
    EXPECT_EQ(first.value("rows"), "Dance 1 | Dance 3");
    EXPECT_EQ(first.value("bubble"), "Favs are ON! / Click the Penguin to turn off favorites");
    first.kill();
  }
  // Ann's file is already written when the process is killed, with CRLF line ends.
  EXPECT_EQ(dir.read("favorites/Ann.txt"), "Dance 1\r\nDance 3\r\n");

  // Without a further favorites on, the filter is still on after the kill, and Boris's list gives
  // one row.
  PlayerProcess second(dir, {"choose Ann", "favorites-menu Boris"});
  ASSERT_TRUE(second.waitFor("rows", [](const QString& v) { return v == "Dance 2"; }))
      << second.last.join("\n").toStdString();
  EXPECT_EQ(second.value("favorites"), "1");
}

TEST(TabsBinary, TabsInsertedWhileADancePlaysAreJumpedToAndSurviveAKill) {
  TempDir dir;
  makeCollection(dir);
  {
    // The two tabs are inserted at different seek positions of the same playing dance, and
    // tab-first jumps back to the earlier one.
    PlayerProcess first(dir, {"choose Ann", "queue Dance 1", "queue Dance 2", "play", "seek 0.5",
                              "tab-insert Turn", "seek 1.0", "tab-insert Lift", "tab-first"});
    ASSERT_TRUE(first.waitFor("tabs", [](const QString& v) { return v.contains("Lift"); }))
        << first.last.join("\n").toStdString();
    EXPECT_EQ(first.value("tab dance"), "Dance 1");
    // The first tab's position starts with "0." after seek 0.5, and the second reads " Turn | 1"
    // after seek 1.0.
    EXPECT_TRUE(first.value("tabs").startsWith("0.")) << first.value("tabs").toStdString();
    EXPECT_TRUE(first.value("tabs").contains(" Turn | 1"));
    // The jump to the first tab moved the dance back; it did not start it again.
    EXPECT_TRUE(first.waitFor("position", [](const QString& v) { return v.toDouble() >= 0.4 && v.toDouble() < 1.0; }))
        << first.last.join("\n").toStdString();
    // One journal line for Dance 1 shows that the jump did not record the dance as played a second
    // time.
    EXPECT_EQ(journal(dir).count("Dance 1"), 1);
    first.kill();
  }
  // One line per tab in the dance's own file under tabs, each ending in its quoted name with a
  // space on each side.
  const QStringList lines = textfile::readLines(dir.file("tabs/Dance 1.txt")).value_or(QStringList());
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].endsWith(",\" Turn \""));
  EXPECT_TRUE(lines[1].endsWith(",\" Lift \""));

  // The resumed session replays its dances; the tabs come with the last one.
  PlayerProcess second(dir);
  ASSERT_TRUE(second.waitFor("tab dance", [](const QString& v) { return !v.isEmpty(); }))
      << second.last.join("\n").toStdString();
  // The programmer is restored by the resume without any choose command.
  EXPECT_EQ(second.value("programmer"), "Ann");
}

TEST(CdBinary, ATrackOfADiscImageIsQueuedAndPlaysAndTheQueueSurvivesAKill) {
  TempDir dir;
  makeCollection(dir);
  // A disc image of three tracks is written, and its cue file becomes the CD drive in settings.
  const QString cue = writeCdImage(dir.path(), {{0, 75, true}, {440, 150}, {660, 300}});
  changeSettings(dir, [&cue](Settings& s) { s.cdDrive = cue; });
  {
    PlayerProcess first(dir, {"choose Ann", "cd-queue 2", "queue Dance 1", "play"});
    // The track has left the queue once it plays.
    ASSERT_TRUE(first.waitFor("queue", [](const QString& v) { return v == "Dance 1"; }))
        << first.last.join("\n").toStdString();
    // In the expected values, cd-queue 2 plays "cd track 3", and the track list shows only Track
    // 02 and Track 03.
    EXPECT_EQ(first.value("now playing"), "cd track 3");
    EXPECT_EQ(first.value("cd tracks"), "Track 02    0:02 | Track 03    0:04");
    EXPECT_EQ(first.value("from"), "Compact Disk");
    EXPECT_EQ(first.value("last played"), "cd playing");
    EXPECT_EQ(first.value("tempo"), "0");
    // Position reaching 0.5 shows that the track really plays before the kill.
    ASSERT_TRUE(first.waitFor("position", [](const QString& v) { return v.toDouble() >= 0.5; }))
        << first.last.join("\n").toStdString();
    first.kill();
  }
  // A CD track leaves no journal line; the queue comes back.
  EXPECT_FALSE(journal(dir).join("|").contains("cd track"));
  PlayerProcess second(dir, {"choose Ann"});
  ASSERT_TRUE(second.waitFor("queue", [](const QString& v) { return v == "Dance 1"; }))
      << second.last.join("\n").toStdString();
}
