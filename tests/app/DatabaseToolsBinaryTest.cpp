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
  // The mark and the new folder are in the file.
  const QByteArray file = dir.read("dance_data_int.txt");
  EXPECT_TRUE(file.contains("\"Dance 2_FileMoved??\"\r\n"));
  EXPECT_TRUE(file.contains("\"Dance 3.wav\",\"" + dir.file("moved").toLatin1() + "\""));
  const QByteArray report = dir.read("db_probs.txt");
  EXPECT_TRUE(
      report.contains("\"Dance 2.wav\"\r\n\"wasn't found here: " + dir.file("music").toLatin1()));

  PlayerProcess second(dir, {"choose Ann"});
  ASSERT_TRUE(second.waitFor("dances", [](const QString& v) { return v == "4"; }))
      << second.last.join("\n").toStdString();
  EXPECT_EQ(second.value("marked"), "Dance 2_FileMoved??");
}

TEST(DatabaseToolsBinary, WhatARecheckAndASearchFoundSurvivesAKill) {
  TempDir dir;
  makeCollection(dir);
  loseTwoFiles(dir);
  {
    PlayerProcess first(
        dir, {"choose Ann", "recheck", "find-lost " + dir.file("moved"), "queue Dance 3", "play"});
    // Crossed out once it is recorded as played (the journal has it).
    ASSERT_TRUE(first.waitFor("crossed", [](const QString& v) { return v == "Dance 3"; }))
        << first.last.join("\n").toStdString();
    EXPECT_EQ(first.value("marked"), "Dance 2_FileMoved??");
    first.kill();
  }
  // Both walks saved the table: the mark and the new folder are in the file.
  const QByteArray file = dir.read("dance_data_int.txt");
  EXPECT_TRUE(file.contains("\"Dance 2_FileMoved??\"\r\n"));
  EXPECT_TRUE(file.contains("\"Dance 3.wav\",\"" + dir.file("moved").toLatin1() + "\""));
  // The session comes back with the dance that plays from its new folder.
  PlayerProcess second(dir);
  ASSERT_TRUE(second.waitFor("crossed", [](const QString& v) { return v == "Dance 3"; }))
      << second.last.join("\n").toStdString();
  EXPECT_EQ(second.value("marked"), "Dance 2_FileMoved??");
}
