/*
 * Runs the real program twice on one data directory. The first run is killed partway through its
 * sequence. The second run gets no commands and must rebuild the programmer, queue, crossed-out
 * list and played list from the files the first run left.
 */
#include <gtest/gtest.h>

#include "support/PlayerProcess.h"

using namespace kestra;
using namespace kestra::test;

TEST(ResumeBinary, AKilledSessionComesBackAsItWas) {
  TempDir dir;
  makeCollection(dir);
  {
    PlayerProcess first(dir, {"choose Ann", "queue Dance 1", "queue Dance 2", "queue Dance 3",
                       "queue Dance 4", "play"});
    // The third dance has started when it is crossed out.
    ASSERT_TRUE(first.waitFor("crossed", [](const QString& v) { return v.contains("Dance 3"); }))
        << first.last.join("\n").toStdString();
    EXPECT_EQ(first.value("queue"), "Dance 4");
    first.kill();
  }
  // The killed run must leave temp.txt behind, because that is the journal the second start
  // resumes from.
  ASSERT_TRUE(dir.exists("temp.txt"));

  PlayerProcess second(dir);
  ASSERT_TRUE(second.waitFor("queue", [](const QString& v) { return v == "Dance 4"; }))
      << second.last.join("\n").toStdString();
  EXPECT_EQ(second.value("programmer"), "Ann");
  EXPECT_EQ(second.value("crossed"), "Dance 1 | Dance 2 | Dance 3");
  EXPECT_EQ(second.value("played"), "Programmer: Ann | Dance 1 | Dance 2 | Dance 3");
}
