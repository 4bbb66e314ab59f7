#include <gtest/gtest.h>

#include "support/PlayerProcess.h"

using namespace kestra;
using namespace kestra::test;

// The real program through the Update window's verbs: a dance renamed while
// it plays, another edited and its file moved before its turn; the moved
// file plays, and the database file, the journal and the queue hold the
// changes across a kill.
TEST(UpdateDanceBinary, ARenamedPlayingDanceAndAMovedFileCarryOnAndSurviveAKill) {
  TempDir dir;
  makeCollection(dir);
  QDir(dir.path()).mkdir("other");
  const QString other = dir.file("other");
  {
    PlayerProcess first(dir, {"choose Ann", "queue Dance 1", "queue Dance 2", "queue Dance 3", "play",
                              "rename-dance Dance 1 as Dance One", "update Dance 2 speed 25",
                              "move-file Dance 2 to " + other});
    ASSERT_TRUE(first.waitFor("dance", [&](const QString& v) { return v.contains(other); }))
        << first.lastStatus();
    EXPECT_TRUE(first.value("dance").startsWith("Dance 2 | " + other + "/Dance 2.wav | 1.2 | ")) << first.lastStatus();
    // Dance 2 plays from its new place once Dance One is over.
    ASSERT_TRUE(first.waitFor("played", [](const QString& v) { return v.endsWith("Dance One | Dance 2"); }))
        << first.lastStatus();
    EXPECT_EQ(first.value("queue"), "Dance 3");
    EXPECT_EQ(first.value("now playing"), "Dance 2");
    first.kill();
  }
  const QByteArray db = dir.read("dance_data_int.txt");
  EXPECT_TRUE(db.contains("\"Dance One\"")) << db.constData();
  EXPECT_FALSE(db.contains("\"Dance 1\""));
  EXPECT_TRUE(db.contains(("\"Dance 2.wav\",\"" + other + "\",1.2,").toUtf8())) << db.constData();
  EXPECT_TRUE(dir.exists("other/Dance 2.wav"));
  EXPECT_FALSE(dir.exists("music/Dance 2.wav"));
  const QStringList journal = textfile::readLines(dir.file("temp.txt")).value_or(QStringList());
  EXPECT_TRUE(journal.contains("Dance One"));
  EXPECT_FALSE(journal.contains("Dance 1"));

  // The resumed session knows the dances by their new names.
  PlayerProcess second(dir);
  ASSERT_TRUE(second.waitFor("played", [](const QString& v) { return v.contains("Dance One | Dance 2"); }))
      << second.lastStatus();
  EXPECT_EQ(second.value("queue"), "Dance 3");
}
