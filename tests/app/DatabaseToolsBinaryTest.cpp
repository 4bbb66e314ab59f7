#include <gtest/gtest.h>

#include "support/PlayerProcess.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// One file of the collection deleted, one moved to another folder.
void loseTwoFiles(const TempDir& dir) {
  QFile::remove(dir.file("music/Dance 2.wav"));
  QDir().mkpath(dir.file("moved"));
  QFile::rename(dir.file("music/Dance 3.wav"), dir.file("moved/Dance 3.wav"));
}

}  // namespace

TEST(DatabaseToolsBinary, ARecheckMarksLostFilesAndTheSearchFindsTheMovedOne) {
  TempDir dir;
  makeCollection(dir);
  loseTwoFiles(dir);
  {
    PlayerProcess first(dir, {"choose Ann", "recheck", "find-lost " + dir.path(), "exit"});
    ASSERT_TRUE(first.waitFor("lost", [](const QString& v) { return !v.isEmpty(); }))
        << first.last.join("\n").toStdString();
    EXPECT_EQ(first.value("recheck"), "problems 2, missing 2, unreadable 0, marked 2");
    EXPECT_EQ(first.value("lost"), "in place 2, found 1, not found 1: Dance 3");
    EXPECT_EQ(first.value("marked"), "Dance 2_FileMoved??");
    ASSERT_TRUE(first.process.waitForFinished(20000));
  }
  // The exit saved the table: the mark and the new folder are in the file.
  const QByteArray file = dir.read("dance_data_int.txt");
  EXPECT_TRUE(file.contains("\"Dance 2_FileMoved??\"\r\n"));
  EXPECT_TRUE(file.contains("\"Dance 3.wav\",\"" + dir.file("moved").toLatin1() + "\""));
  const QByteArray report = dir.read("db_probs.txt");
  EXPECT_TRUE(report.contains("\"Dance 2.wav\"\r\n\"wasn't found here: " + dir.file("music").toLatin1()));

  PlayerProcess second(dir, {"choose Ann"});
  ASSERT_TRUE(second.waitFor("dances", [](const QString& v) { return v == "4"; }))
      << second.last.join("\n").toStdString();
  EXPECT_EQ(second.value("marked"), "Dance 2_FileMoved??");
}

TEST(DatabaseToolsBinary, AKillAfterARecheckLosesOnlyWhatTheNextSaveWouldHaveWritten) {
  TempDir dir;
  makeCollection(dir);
  loseTwoFiles(dir);
  const QByteArray before = dir.read("dance_data_int.txt");
  {
    PlayerProcess first(dir, {"choose Ann", "recheck", "queue Dance 1", "play"});
    // Crossed out once it is recorded as played (the journal has it).
    ASSERT_TRUE(first.waitFor("crossed", [](const QString& v) { return v == "Dance 1"; }))
        << first.last.join("\n").toStdString();
    EXPECT_EQ(first.value("marked"), "Dance 2_FileMoved?? | Dance 3_FileMoved??");
    first.kill();
  }
  // The marks live in memory until a save; the session resumes as it was.
  EXPECT_EQ(dir.read("dance_data_int.txt"), before);
  PlayerProcess second(dir);
  ASSERT_TRUE(second.waitFor("crossed", [](const QString& v) { return v == "Dance 1"; }))
      << second.last.join("\n").toStdString();
  EXPECT_EQ(second.value("marked"), "");
}
