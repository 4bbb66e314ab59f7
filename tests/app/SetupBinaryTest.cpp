/*
 * Runs the real player as a separate process, driving it with script verbs such as "choose",
 * "setup …", "setup-save" and "setup-quit", then reads the status values it reports and the
 * kestra_player.ini it leaves behind. Each kill happens after the save, so whatever the file holds
 * must already have been written by the setup screen rather than at shutdown. A second process
 * started on the same directory then shows the saved settings being read back in.
 */
#include <gtest/gtest.h>

#include "support/PlayerProcess.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// Splitting on '\n' alone leaves the '\r' of each CRLF line ending on its element, which is why
// the expected lines below end in "\r".
QList<QByteArray> iniLines(const TempDir& dir) { return dir.read("kestra_player.ini").split('\n'); }

}  // namespace

TEST(SetupBinary, SettingsSavedOnTheScreenAreInTheFileAndSurviveAKill) {
  TempDir dir;
  makeCollection(dir);
  {
    PlayerProcess first(
        dir, {"choose Ann", "setup nickname1 Folk Dances", "setup programmer2 Boris",
              "setup type1.2 Circle", "setup type-color1.2 #00c000", "setup style1.1 Cou\"ple",
              "setup pause1 75", "setup-save"});
    // The wait ends once "nicknames" shows the saved nickname, so the later checks run after the
    // save; on a timeout the collected output lines in last are printed to help diagnosis.
    ASSERT_TRUE(first.waitFor("nicknames", [](const QString& v) { return v == "Folk Dances | "; }))
        << first.last.join("\n").toStdString();
    EXPECT_EQ(first.value("setup"), "closed");
    // "setup pause1 75" was sent, but the pause box keeps at most 50, as the SetupForm tests also
    // show with editPause.
    EXPECT_EQ(first.value("pause"), "50");
    EXPECT_EQ(first.value("programmers"), "Ann | Boris");
    // A kill, not an orderly exit, so no shutdown step gets a chance to write the file.
    first.kill();
  }
  const QList<QByteArray> lines = iniLines(dir);
  // Checked before any indexing, because the highest index read below is 36.
  ASSERT_GE(lines.size(), 37);
  EXPECT_EQ(lines[2], "\"\",\"Folk Dances\"\r");
  // Only the opening is compared, since the caption that should follow is not the typed text.
  EXPECT_EQ(lines[3].left(4), "\"\",\"");  // the quote typed into a style caption was refused
  EXPECT_EQ(lines[8], "\"50\",\"1\"\r");
  EXPECT_EQ(lines[21], "Circle\r");
  EXPECT_TRUE(lines[30].startsWith("\"Ann\",\"Boris\",\"\","));
  // The refused caption leaves no trace anywhere in the file.
  EXPECT_FALSE(dir.read("kestra_player.ini").contains("Cou"));

  // A fresh process on the same directory, so its values can only come from the file saved before
  // the kill.
  PlayerProcess second(dir, {"choose Ann"});
  ASSERT_TRUE(second.waitFor("dances", [](const QString& v) { return v == "4"; }))
      << second.last.join("\n").toStdString();
  EXPECT_EQ(second.value("nicknames"), "Folk Dances | ");
  EXPECT_EQ(second.value("pause"), "50");
}

TEST(SetupBinary, QuitWithoutSavingPutsThePauseBackAndLeavesTheFile) {
  TempDir dir;
  makeCollection(dir);
  // The queued dance says the script got past the quit.
  PlayerProcess first(dir, {"choose Ann", "setup pause1 9", "setup nickname1 Other", "setup-quit",
                            "queue Dance 1"});
  // Waiting for the queued dance rather than for a setup value proves the script got past
  // "setup-quit".
  ASSERT_TRUE(first.waitFor("queue", [](const QString& v) { return v == "Dance 1"; }))
      << first.last.join("\n").toStdString();
  EXPECT_EQ(first.value("setup"), "closed");
  EXPECT_EQ(first.value("nicknames"), "Folk | ");
  const QByteArray saved = dir.read("kestra_player.ini");
  // The pause goes back to the "1" it had before the edit to 9.
  EXPECT_EQ(first.value("pause"), "1");
  EXPECT_FALSE(saved.contains("Other"));
  // The file still holds the old pause pair on a line of its own.
  EXPECT_TRUE(saved.contains("\r\n\"1\",\"1\"\r\n"));
}

TEST(SetupBinary, AFirstRunAsksForTheSetupThenTheChooserAndSurvivesAKill) {
  // With no settings file, no programmer names exist yet, so the chooser offers only "Guest".
  TempDir dir;  // nothing at all: a first run
  {
    // "choose Ann" only works once the first-run save has brought the chooser back with the new
    // programmer names.
    PlayerProcess first(dir, {"choose Guest", "setup nickname1 Folk", "setup programmer2 Ann",
                              "setup type1.1 Line", "setup-save", "choose Ann"});
    // Waiting for "Ann" shows that the second choice, made after the save, took effect.
    ASSERT_TRUE(first.waitFor("programmer", [](const QString& v) { return v == "Ann"; }))
        << first.last.join("\n").toStdString();
    EXPECT_EQ(first.value("setup"), "closed");
    EXPECT_EQ(first.value("nicknames"), "Folk | ");
    EXPECT_EQ(first.value("programmers"), "Guest | Ann");
    first.kill();
  }
  ASSERT_TRUE(dir.exists("kestra_player.ini"));
  EXPECT_EQ(iniLines(dir)[2], "\"\",\"Folk\"\r");
  // The file made on the first run starts the next one with the chooser.
  PlayerProcess second(dir, {"choose Ann"});
  ASSERT_TRUE(second.waitFor("programmer", [](const QString& v) { return v == "Ann"; }))
      << second.last.join("\n").toStdString();
  EXPECT_EQ(second.value("setup"), "closed");
  EXPECT_EQ(second.value("nicknames"), "Folk | ");
}
