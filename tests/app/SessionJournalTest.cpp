/*
 * Exercises SessionJournal directly on temp.txt in a temporary directory. append writes the header
 * (programmer, database key, session time) only with the first event, and read parses the file
 * back into an optional record. rewriteHeader cuts the file back to its header. Lines that cannot
 * be read end the parse but keep what came before.
 */
#include <gtest/gtest.h>

#include "app/SessionJournal.h"
#include "support/TempDir.h"

using namespace kestra;
using kestra::test::TempDir;

TEST(SessionJournal, TheFirstEventWritesTheHeaderThenEventsAppend) {
  TempDir dir;
  SessionJournal j(dir.path());
  EXPECT_FALSE(j.read().has_value());
  ASSERT_TRUE(j.append("Hora", "Ann", "international", QTime(20, 5, 9)));
  // The second append writes only its event line, because the header is already there.
  ASSERT_TRUE(j.append("Programmer: Guest", "Ann", "international", QTime(20, 5, 9)));
  EXPECT_EQ(dir.read("temp.txt"), QByteArray("Ann\r\ninternational\r\n20:05:09\r\nHora\r\n"
                                             "Programmer: Guest\r\n"));
  const auto c = j.read();
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->programmer, "Ann");
  EXPECT_EQ(c->databaseKey, "international");
  EXPECT_EQ(*c->sessionTime, QTime(20, 5, 9));
  EXPECT_EQ(c->events, QStringList({"Hora", "Programmer: Guest"}));
}

TEST(SessionJournal, UnreadableLinesDropTheRestButKeepWhatCameBefore) {
  TempDir dir;
  SessionJournal j(dir.path());
  // The time line does not parse, so the time is empty and the event after it is dropped.
  dir.write("temp.txt", "Ann\r\nisraeli\r\nhalf past eight\r\nHora\r\n");
  auto c = j.read();
  EXPECT_EQ(c->programmer, "Ann");
  EXPECT_EQ(c->databaseKey, "israeli");
  EXPECT_FALSE(c->sessionTime.has_value());
  EXPECT_TRUE(c->events.isEmpty());

  // An empty line ends the events, so Ignored is never read.
  dir.write("temp.txt", "Ann\r\nisraeli\r\n20:00:00\r\nHora\r\n\r\nIgnored\r\n");
  EXPECT_EQ(j.read()->events, QStringList({"Hora"}));
}

TEST(SessionJournal, RewriteHeaderDropsTheEvents) {
  TempDir dir;
  SessionJournal j(dir.path());
  j.append("Hora", "Ann", "israeli", QTime(19, 0));
  ASSERT_TRUE(j.rewriteHeader("Ann", "israeli", QTime(19, 0)));
  EXPECT_EQ(dir.read("temp.txt"), QByteArray("Ann\r\nisraeli\r\n19:00:00\r\n"));
  EXPECT_TRUE(j.remove());
  EXPECT_FALSE(j.exists());
}
