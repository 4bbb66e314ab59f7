/*
 * Runs the real player with scripted region, country and drop commands and checks the status
 * values it reports, then reads the settings file and the dance table to see what was saved before
 * a kill. The "steps" value equals the number of script commands, so waiting for it means the
 * whole script has run.
 */
#include <gtest/gtest.h>

#include "support/PlayerProcess.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// The sixteen lines starting at index 36 of the settings file; a file shorter than 52 lines gives
// an empty list, so value(0) yields an empty string and the comparison fails instead of reading
// past the end.
QStringList regionLinesOf(const TempDir& dir) {
  const auto lines = textfile::readLines(dir.file("kestra_player.ini"));
  return lines && lines->size() >= 52 ? lines->mid(36, 16) : QStringList();
}

}  // namespace

TEST(RegionsAndDropsBinary, ARegionIsSavedAtOnceAndFiltersAfterAKill) {
  TempDir dir;
  makeCollection(dir);  // four dances of Bulgaria
  {
    PlayerProcess first(dir, {"choose Ann", "region Balkans Serbia Bulgaria", "country Balkans"});
    ASSERT_TRUE(first.waitForValue("steps", "3")) << first.lastStatus();
    // A region shows as its name after one space, with each country followed by ", " inside the
    // parentheses.
    EXPECT_EQ(first.value("regions"), " Balkans (Serbia, Bulgaria, )");
    EXPECT_EQ(first.value("country"), " Balkans (Serbia, Bulgaria, )");
    // All four dances are from Bulgaria, so all are found under the region.
    EXPECT_EQ(first.value("found"), "4");
    first.kill();
  }
  // On the disk before any exit.
  EXPECT_EQ(regionLinesOf(dir).value(0), " Balkans (Serbia, Bulgaria, )");

  PlayerProcess second(dir, {"choose Ann", "region Balkans Serbia", "region Nordic Sweden",
                             "country Nordic"});
  ASSERT_TRUE(second.waitForValue("steps", "4")) << second.lastStatus();
  // The same region saved again is not doubled; a new one takes the next row.
  EXPECT_EQ(second.value("regions"),
            " Balkans (Serbia, Bulgaria, Serbia, ) |  Nordic (Sweden, )");
  // No dance is from Sweden, so the Nordic region finds none.
  EXPECT_EQ(second.value("found"), "0");
  // Both rows are on disk while the process still runs.
  const QStringList onDisk = regionLinesOf(dir);
  EXPECT_EQ(onDisk.value(0), " Balkans (Serbia, Bulgaria, Serbia, )");
  EXPECT_EQ(onDisk.value(1), " Nordic (Sweden, )");
}

TEST(RegionsAndDropsBinary, ADropOnTheSelectorOnlyAddsAndNamesWhatItSkipped) {
  TempDir dir;
  makeCollection(dir);
  // Two folders with one WAV each, a loose WAV, and a .flac file whose content is only text.
  QDir().mkpath(dir.file("new/a"));
  QDir().mkpath(dir.file("new/b"));
  writeWav(dir.file("new/a/Avo.wav"), tone(440, 1.0));
  writeWav(dir.file("new/b/Bela.wav"), tone(440, 1.0));
  writeWav(dir.file("new/Cora.wav"), tone(440, 1.0));
  dir.write("new/song.flac", "not really\n");
  PlayerProcess run(dir, {"choose Ann", "queue Dance 2",
                          "drop-files selector " + dir.file("new/a") + " " + dir.file("new/b") + " " +
                              dir.file("new/song.flac") + " " + dir.file("new/Cora.wav")});
  ASSERT_TRUE(run.waitForValue("steps", "3")) << run.lastStatus();
  // Only the three WAVs are added; the .flac is not.
  EXPECT_EQ(run.value("added"), "Avo | Bela | Cora");
  // A drop on the selector leaves the queue as it was.
  EXPECT_EQ(run.value("queue"), "Dance 2");
  // Seven dances: the collection's four and the three added.
  EXPECT_EQ(run.value("dances"), "7");
  const QString messages = run.value("messages");
  EXPECT_TRUE(messages.contains("You dragged in 2 directories")) << messages.toStdString();
  EXPECT_TRUE(messages.contains("About to show you the 'Import Dances' screen for all")) << messages.toStdString();
}

TEST(RegionsAndDropsBinary, DroppedFoldersAndFilesJoinTheQueueAndSurviveAKill) {
  TempDir dir;
  makeCollection(dir);
  QDir().mkpath(dir.file("new/set"));
  QDir().mkpath(dir.file("loose"));
  for (const QString& name : {QString("new/set/Avo.wav"), QString("new/set/Bela.wav"),
                              QString("loose/Zed.wav"), QString("loose/Bee.wav")})
    writeWav(dir.file(name), tone(440, 1.0));
  // A text file dropped with the rest is not added.
  dir.write("loose/readme.txt", "text\n");
  {
    // The drop goes to program:1 and includes Dance 1.wav, already in the collection, which is
    // skipped.
    PlayerProcess first(dir, {"choose Ann", "queue Dance 2", "queue Dance 3",
                              "drop-files program:1 " + dir.file("new/set") + " " + dir.file("loose/Zed.wav") +
                                  " " + dir.file("loose/readme.txt") + " " + dir.file("music/Dance 1.wav") +
                                  " " + dir.file("loose/Bee.wav"),
                              "play"});
    ASSERT_TRUE(first.waitForValue("steps", "5")) << first.lastStatus();
    // "idle" shows that the drop's work is over before the other values are read.
    EXPECT_EQ(first.value("drop"), "idle");
    // The folder first, then the loose files by name; the present one skipped.
    EXPECT_EQ(first.value("added"), "Avo | Bela | Bee | Zed");
    EXPECT_EQ(first.value("dances"), "8");
    EXPECT_EQ(first.value("now playing"), "Dance 2");
    // Dance 2 has left the queue by playing; the loose files come first, then the folder's, all
    // ahead of Dance 3.
    EXPECT_EQ(first.value("queue"), "Bee | Zed | Avo | Bela | Dance 3");
    first.kill();
  }
  const QByteArray file = dir.read("dance_data_int.txt");
  EXPECT_TRUE(file.contains("\"Zed.wav\""));
  EXPECT_TRUE(file.contains("\"Bela.wav\""));
  // The skipped file still has just one row in the table.
  EXPECT_EQ(file.count("\"Dance 1.wav\""), 1);

  // The next start resumes the session, the new dances in its queue.
  PlayerProcess second(dir);
  // The resumed session's queue still holds the dropped dances.
  ASSERT_TRUE(second.waitFor("queue", [](const QString& v) { return v.contains("Bee | Zed"); }))
      << second.lastStatus();
  EXPECT_EQ(second.value("dances"), "8");
}
