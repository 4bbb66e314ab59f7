#include <gtest/gtest.h>

#include <QDate>

#include "history/PastLogFiles.h"
#include "support/PlayerProcess.h"

using namespace kestra;
using namespace kestra::test;

// One run of the real program per history window: the past program log
// written at the exit that follows a resume and played again from Past
// Programs; the frequency count saved and the Magic Programmer running on
// it.

namespace {

// The day's log of the collection's database, whichever day the exit fell on.
QByteArray todaysLog(const TempDir& dir, QString* name = nullptr) {
  for (const QDate& day : {QDate::currentDate(), QDate::currentDate().addDays(-1)}) {
    const QString file = past_logs::fileNameFor(day);
    if (dir.exists("played_today_int/" + file)) {
      if (name) *name = file;
      return dir.read("played_today_int/" + file);
    }
  }
  return {};
}

QByteArray logOf(const QStringList& dances) {
  QByteArray out = "Program start time: 7:30:00 PM\r\nProgram database: international\r\n"
                   "Programmer: Ann\r\n";
  for (const QString& d : dances) out += d.toLatin1() + "\r\n";
  return out + "\r\nProgram finish time: 10:05\r\n\r\n";
}

}  // namespace

TEST(HistoryBinary, AResumedEveningIsLoggedOnceAtExitAndAutoPlayedFromPastPrograms) {
  TempDir dir;
  makeCollection(dir);
  {
    PlayerProcess first(dir, {"choose Ann", "queue Dance 1", "queue Dance 2", "queue Dance 3",
                              "queue Dance 4", "play"});
    ASSERT_TRUE(first.waitFor("crossed", [](const QString& v) { return v.contains("Dance 2"); }))
        << first.lastStatus();
    first.kill();
  }
  // Killed: no log yet.
  EXPECT_TRUE(todaysLog(dir).isEmpty());
  {
    // The resumed run ends properly and writes the evening once.
    PlayerProcess second(dir, {"stop", "exit"});
    ASSERT_TRUE(second.process.waitForFinished(30000)) << second.lastStatus();
  }
  QString file;
  const QByteArray log = todaysLog(dir, &file);
  ASSERT_FALSE(log.isEmpty());
  EXPECT_TRUE(log.startsWith("Program start time: ")) << log.toStdString();
  EXPECT_TRUE(log.contains("\r\nProgram database: international\r\nProgrammer: Ann\r\nDance 1\r\n"
                           "Dance 2\r\n"))
      << log.toStdString();
  EXPECT_EQ(log.count("Program start time: "), 1);
  EXPECT_EQ(log.count("Dance 1"), 1);
  EXPECT_TRUE(log.endsWith("\r\n\r\n"));

  // A new evening: the log played again in place of the queue.
  PlayerProcess third(dir, {"choose Ann", "queue Dance 4", "past-autoplay " + file});
  ASSERT_TRUE(third.waitForValue("now playing", "Dance 1")) << third.lastStatus();
  ASSERT_TRUE(third.waitForValue("past programs", "closed")) << third.lastStatus();
  EXPECT_TRUE(third.value("queue").startsWith("Dance 2")) << third.lastStatus();
  EXPECT_FALSE(third.value("queue").contains("Dance 4"));
  EXPECT_EQ(third.value("messages"),
            "Using Autoplay will over write any dances you currently have in the queue.  Do you "
            "want to continue?");
}

TEST(HistoryBinary, TheFrequencyCountFeedsAMagicRunThatSurvivesAKill) {
  TempDir dir;
  makeCollection(dir);
  {
    // Ten minutes a dance on paper, so that a short evening can be filled.
    QByteArray data = dir.read("dance_data_int.txt");
    data.replace(",1.5,", ",600,");
    dir.write("dance_data_int.txt", data);
  }
  QDir().mkpath(dir.file("played_today_int"));
  dir.write("played_today_int/Tuesday_2025_07_22.txt",
            logOf({"Dance 1", "Dance 2", "Dance 3", "Dance 4"}));
  dir.write("played_today_int/Tuesday_2025_07_29.txt",
            logOf({"Dance 1", "Dance 2", "Dance 3", "Dance 4", "Dance 1"}));
  dir.write("played_today_int/Friday_2024_01_05.txt", logOf({"Dance 1"}));
  {
    PlayerProcess first(dir, {"choose Ann", "frequency-count 250101 991231", "magic-run +20"});
    ASSERT_TRUE(first.waitForValue("frequency count", "2 files, 4 dances")) << first.lastStatus();
    ASSERT_TRUE(first.waitFor("magic added", [](const QString& v) { return !v.isEmpty(); }))
        << first.lastStatus();
    // The first dance went into the empty queue and started.
    ASSERT_TRUE(first.waitFor("crossed", [](const QString& v) { return v.startsWith("Dance"); }))
        << first.lastStatus();
    EXPECT_EQ(first.value("magic"), "running");
    EXPECT_EQ(first.value("crossed"), first.value("magic added").section(" | ", 0, 0));
    first.kill();
  }
  EXPECT_EQ(dir.read("frequency_count.txt"),
            "2    DANCE 1\r\n2    DANCE 2\r\n2    DANCE 3\r\n2    DANCE 4\r\n\r\n");
  // The evening comes back; the Magic Programmer waits to be opened again.
  PlayerProcess second(dir);
  ASSERT_TRUE(second.waitFor("played", [](const QString& v) { return v.contains("Dance"); }))
      << second.lastStatus();
  EXPECT_EQ(second.value("magic"), "closed");
  EXPECT_EQ(second.value("frequency count"), "none");
  EXPECT_EQ(second.value("programmer"), "Ann");
}
