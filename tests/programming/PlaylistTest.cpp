#include <QSignalSpy>

#include <gtest/gtest.h>

#include "core/TextFile.h"
#include "programming/Playlist.h"
#include "programming/PlaylistFile.h"
#include "support/TempDir.h"

using namespace kestra;
using namespace kestra::test;

namespace {

QueueEntry entry(const QString& text, int color = 1) { return {text, color, false, false}; }

QStringList texts(const Playlist& p) {
  QStringList out;
  for (const QueueEntry& e : p.entries()) out << e.text;
  return out;
}

// A playlist of "E0", "E1", ... in order.
void fillWith(Playlist& p, int n) {
  QList<QueueEntry> entries;
  for (int i = 0; i < n; ++i) entries << entry(QString("E%1").arg(i));
  p.setEntries(entries);
}

}  // namespace

TEST(Playlist, AppendsCountsMarkersAndRefusesWhenFull) {
  Playlist p;
  EXPECT_TRUE(p.append(entry("Hora")));
  EXPECT_TRUE(p.append(entry("STOP")));
  EXPECT_TRUE(p.append(entry("SHOW:Circle up")));
  EXPECT_TRUE(p.append(entry("TEASER")));
  EXPECT_TRUE(p.append(entry("Kolo")));
  EXPECT_EQ(p.count(), 5);
  EXPECT_EQ(p.nonDanceCount(), 3);
  EXPECT_EQ(p.danceCount(), 2);
  EXPECT_FALSE(p.append(entry(" ")));  // a blank text is no entry

  fillWith(p, Playlist::kSlots);
  EXPECT_TRUE(p.isFull());
  EXPECT_FALSE(p.append(entry("Hora")));
  EXPECT_FALSE(p.insertAt(0, entry("Hora")));
  EXPECT_EQ(p.count(), Playlist::kSlots);
  EXPECT_EQ(p.slot(0).text, "E0");
}

TEST(Playlist, TheViewFollowsAppendsAndStaysInRange) {
  Playlist p;
  for (int i = 0; i < 40; ++i) p.append(entry(QString("E%1").arg(i)));
  EXPECT_EQ(p.offset(), 0);  // 40 entries still show from the top
  p.append(entry("E40"));
  // Past 40 entries the view jumps so that the end shows ten rows down.
  EXPECT_EQ(p.offset(), 31);
  EXPECT_EQ(p.visibleRow(9).text, "E40");
  EXPECT_EQ(p.scrollMaximum(), 42);
  p.setOffset(500);  // never past the last entry nor the maximum
  EXPECT_EQ(p.offset(), 40);
  p.setOffset(-3);
  EXPECT_EQ(p.offset(), 0);
  // A long list: the maximum follows the count.
  fillWith(p, 120);
  EXPECT_EQ(p.scrollMaximum(), 80);
  p.wheel(+1);
  EXPECT_EQ(p.offset(), 5);
  p.setOffset(78);
  p.wheel(+1);  // within five of the maximum: one at a time
  EXPECT_EQ(p.offset(), 79);
  EXPECT_EQ(p.visibleRow(40).text, "E119");
  p.clear();
  EXPECT_EQ(p.scrollMaximum(), Playlist::kClearedMaximum);
  EXPECT_EQ(p.mark(), Playlist::Mark::Yellow);
  EXPECT_EQ(p.count(), 0);
  EXPECT_EQ(p.visibleRow(0).text, "");
}

TEST(Playlist, DropsInsertAtTheRowMoveWithinAndCloseUp) {
  Playlist p;
  fillWith(p, 5);
  // From outside: at the row, or right after the last entry below it.
  p.insertAtRow(2, entry("Hora"), false);
  EXPECT_EQ(texts(p), QStringList({"E0", "E1", "Hora", "E2", "E3", "E4"}));
  p.insertAtRow(30, entry("Kolo"), false);
  EXPECT_EQ(p.slot(6).text, "Kolo");
  // Within the playlist, down and up.
  fillWith(p, 5);
  p.moveRow(1, 3);
  EXPECT_EQ(texts(p), QStringList({"E0", "E2", "E3", "E1", "E4"}));
  p.moveRow(4, 0);
  EXPECT_EQ(texts(p), QStringList({"E4", "E0", "E2", "E3", "E1"}));
  p.moveRow(0, 40);  // over the empty rows: to the end
  EXPECT_EQ(texts(p), QStringList({"E0", "E2", "E3", "E1", "E4"}));
  // Over the lower half of the last row: after the entry shown there, and
  // the view moves down one.
  fillWith(p, 60);
  p.setOffset(10);
  p.insertAtRow(Playlist::kLastRow, entry("Hora"), true);
  EXPECT_EQ(p.slot(51).text, "Hora");
  EXPECT_EQ(p.slot(50).text, "E50");
  EXPECT_EQ(p.offset(), 11);
}

TEST(Playlist, ShiftClickMovesTheBoldEntriesInTheirOrder) {
  Playlist p;
  fillWith(p, 10);
  p.clickRow(5);
  p.clickRow(7);
  EXPECT_TRUE(p.slot(5).bold);
  p.moveSelectedToRow(0);
  EXPECT_EQ(texts(p).mid(0, 4), QStringList({"E5", "E7", "E0", "E1"}));
  EXPECT_FALSE(p.hasSelection());
  EXPECT_EQ(p.nonDanceCount(), 0);
  EXPECT_EQ(p.count(), 10);
  // Before the entry shown in row 4, counting only the unselected ones;
  // past the end they go to the end.
  p.clickRow(0);  // E5
  p.clickRow(9);  // E9
  p.moveSelectedToRow(4);
  EXPECT_EQ(texts(p), QStringList({"E7", "E0", "E1", "E5", "E9", "E2", "E3", "E4", "E6", "E8"}));
  p.clickRow(0);
  p.moveSelectedToRow(40);
  EXPECT_EQ(texts(p).last(), "E7");
  // A plain click toggles.
  p.clickRow(1);
  p.clickRow(1);
  EXPECT_FALSE(p.hasSelection());
}

TEST(Playlist, DeletingTheBoldEntriesKeepsTheViewOnItsEntries) {
  Playlist p;
  fillWith(p, 100);
  p.setOffset(20);
  p.clickRow(0);    // E20
  p.clickRow(1);    // E21
  p.setOffset(22);  // both now above the view
  p.clickRow(3);    // E25
  p.removeSelected();
  EXPECT_EQ(p.count(), 97);
  EXPECT_EQ(p.offset(), 20);  // two removed above row 0
  EXPECT_EQ(p.visibleRow(0).text, "E22");
  EXPECT_EQ(p.visibleRow(3).text, "E26");
  EXPECT_FALSE(p.hasSelection());
}

TEST(Playlist, AMessageCannotFollowATeachingStop) {
  Playlist p;
  QSignalSpy moved(&p, &Playlist::showMovedBeforeStop);
  p.append(entry("Hora"));
  p.append(entry("STOP"));
  p.append(entry("SHOW:Circle up"));
  EXPECT_EQ(texts(p), QStringList({"Hora", "SHOW:Circle up", "STOP"}));
  EXPECT_EQ(moved.count(), 1);
}

TEST(PlaylistFile, RoundTripKeepsTextsColoursAndQuotes) {
  TempDir dir;
  const QList<QueueEntry> entries = {entry("Hora", 255), entry("Say \"Hi\"", 65280),
                                     entry("STOP", -1), entry("SHOW:ANNOUNCEMENTS", 16777215)};
  ASSERT_TRUE(playlist_file::write(dir.file("x.ppl"), "israeli", entries));
  EXPECT_EQ(dir.read("x.ppl"), QByteArray("\"Program Database: israeli\",0\r\n"
                                          "\"Hora\",255\r\n"
                                          "\"Say \x0fHi\x0f\",65280\r\n"
                                          "\"STOP\",-1\r\n"
                                          "\"SHOW:ANNOUNCEMENTS\",16777215\r\n"));
  const playlist_file::Contents read = playlist_file::read(dir.file("x.ppl"));
  EXPECT_TRUE(read.opened);
  EXPECT_FALSE(read.readError);
  EXPECT_EQ(read.database, "israeli");
  EXPECT_EQ(read.entries, entries);
}

TEST(PlaylistFile, ReadsBareLineFeedsAndPassesOverBlankLines) {
  TempDir dir;
  dir.write("lf.ppl",
            "\"Program Database: international\",0\n\n\"Hora\",1\n\"\",0\n  \n\" \",3\nKolo,2\n");
  const playlist_file::Contents read = playlist_file::read(dir.file("lf.ppl"));
  EXPECT_FALSE(read.readError);
  EXPECT_EQ(read.database, "international");
  EXPECT_EQ(read.entries, QList<QueueEntry>({entry("Hora", 1), entry("Kolo", 2)}));
  EXPECT_FALSE(playlist_file::read(dir.file("missing.ppl")).opened);
}

TEST(PlaylistFile, AMalformedLineOrTooManyEntriesEndTheReadKeepingWhatCameBefore) {
  TempDir dir;
  dir.write("bad.ppl", "\"Hora\",1\r\n\"Kolo\r\n\"Mayim\",3\r\n");
  playlist_file::Contents read = playlist_file::read(dir.file("bad.ppl"));
  EXPECT_TRUE(read.readError);
  EXPECT_EQ(read.entries, QList<QueueEntry>({entry("Hora", 1)}));
  dir.write("nocolour.ppl", "\"Hora\"\r\n");
  EXPECT_TRUE(playlist_file::read(dir.file("nocolour.ppl")).readError);

  QStringList lines;
  for (int i = 0; i < 302; ++i) lines << QString("\"E%1\",1").arg(i);
  ASSERT_TRUE(textfile::writeLines(dir.file("long.ppl"), lines));
  read = playlist_file::read(dir.file("long.ppl"));
  EXPECT_TRUE(read.readError);
  EXPECT_EQ(read.entries.size(), 301);
}
