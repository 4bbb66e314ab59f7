#include <gtest/gtest.h>

#include "support/PlayerProcess.h"

using namespace kestra;
using namespace kestra::test;

namespace {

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
    EXPECT_EQ(first.value("regions"), " Balkans (Serbia, Bulgaria, )");
    EXPECT_EQ(first.value("country"), " Balkans (Serbia, Bulgaria, )");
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
  EXPECT_EQ(second.value("found"), "0");
  const QStringList onDisk = regionLinesOf(dir);
  EXPECT_EQ(onDisk.value(0), " Balkans (Serbia, Bulgaria, Serbia, )");
  EXPECT_EQ(onDisk.value(1), " Nordic (Sweden, )");
}
