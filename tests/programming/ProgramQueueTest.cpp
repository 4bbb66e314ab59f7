/*
 * Tests the program queue, whose visible rows 0 to 28 spill into overflow slots behind row 28,
 * capped at 230 entries in all, together with the drops, Holder, timing and colour helpers around
 * it. Rig builds the real objects over a 300-dance database. Every type colour is white except
 * International type 2, so STOP and SHOW markers can be told from dances by colour. Tests fill the
 * queue through its state lines, act on it, then read the visible rows and the overflow
 * separately. Most cases build a fresh Rig so that no state carries over.
 */
#include <gtest/gtest.h>

#include "db/DanceDatabase.h"
#include "db/Settings.h"
#include "programming/AutoPlay.h"
#include "programming/DanceColors.h"
#include "programming/DanceLookup.h"
#include "programming/Holder.h"
#include "programming/NoticeBoard.h"
#include "programming/PlayedLog.h"
#include "programming/PlaylistEditor.h"
#include "programming/ProgramQueue.h"
#include "programming/QueueDrops.h"
#include "support/DanceLines.h"
#include "support/FakeDialogs.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// Markers take this type-2 colour, while the type-1 test dances come out white.
constexpr int kType2Color = 0x00AA00;

struct Rig {
  Rig() {
    // Every slot is white first, so any dance whose type has not been overridden is coloured
    // 0xFFFFFF.
    settings.typeColors.fill(0xFFFFFF);
    settings.typeColors[static_cast<std::size_t>(Settings::typeSlot(DatabaseId::International, 2))] =
        kType2Color;
    // 300 dances named D000 to D299, each of type 1.
    for (int i = 0; i < 300; ++i) {
      // Three-digit zero padding makes the names match name(i) exactly.
      DanceRecord d = dance(QString("D%1").arg(i, 3, 10, QChar('0')));
      d.danceType = 1;
      db.append(d);
    }
  }
  // Fills the queue with D000.. in order (rows, then the overflow).
  void fill(int n) {
    QStringList lines;
    for (int i = 0; i < n; ++i) lines << name(i);
    queue.loadStateLines(lines);
  }
  static QString name(int i) { return QString("D%1").arg(i, 3, 10, QChar('0')); }
  // Trailing empty rows are dropped, so a short queue compares equal to a list of just its
  // entries.
  QStringList rows() const {
    QStringList out;
    for (int r = 0; r < ProgramQueue::kRows; ++r) out << queue.row(r).text;
    while (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
    return out;
  }
  QStringList overflow() const {
    QStringList out;
    for (int k = 0; k < queue.overflowCount(); ++k) out << queue.overflowSlot(k).text;
    return out;
  }
  // Every drag carries colour 0x123456 and false as its last field, so the drop logic decides any
  // colour that shows up.
  DragPayload from(DragPayload::Source source, int row, const QString& text) const {
    return {source, row, text, 0x123456, false};
  }

  Settings settings = Settings::fresh();
  DanceDatabase db;
  FakeDialogs dialogs;
  NoticeBoard notices;
  // Members are built in declaration order, so settings, db, dialogs and notices exist before the
  // queue takes references to them. The same holds further down, with autoPlay before editor and
  // editor before drops.
  ProgramQueue queue{settings, db, dialogs, notices};
  Holder holder{settings, db};
  DanceLookup lookup{db};
  PlayedLog played;
  // Both AutoPlay and the editor get an empty path string.
  AutoPlay autoPlay{QString(), queue, played, lookup, notices, dialogs};
  PlaylistEditor editor{QString(), settings, db, lookup, notices, dialogs, autoPlay};
  QueueDrops drops{queue, holder, editor, db, notices, dialogs};
};

}  // namespace

// A drop far below the fifth entry lands at row 5, leaving no gap, and six rows are then visible.
TEST(ProgramQueue, ADropBelowTheLastEntryLandsRightAfterIt) {
  Rig rig;
  rig.fill(5);
  rig.drops.dropOnProgram(20, rig.from(DragPayload::Source::Selector, 3, "D100"));
  EXPECT_EQ(rig.queue.row(5).text, "D100");
  EXPECT_EQ(rig.queue.visibleCount(), 6);
}

TEST(ProgramQueue, TableOfOperationsOnAFullVisibleQueue) {
  using Op = std::function<void(Rig&)>;
  struct Case {
    const char* what;
    int overflowBefore;
    Op op;
    std::function<void(Rig&)> check;
  };
  // Each case starts from all 29 rows full plus overflowBefore entries, which begin at D029.
  const std::vector<Case> cases = {
      {"click-to-queue appends at row 28 and pushes the old row 28 to the overflow", 0,
       [](Rig& r) { r.drops.dropOnProgram(28, r.from(DragPayload::Source::Selector, 0, "D200")); },
       [](Rig& r) {
         // The drop takes row 28, and the D028 it pushed out becomes the only overflow entry.
         EXPECT_EQ(r.queue.row(28).text, "D200");
         EXPECT_EQ(r.overflow(), QStringList({"D028"}));
       }},
      {"moving row 3 to row 10 leaves the overflow as it was", 3,
       [](Rig& r) { r.drops.dropOnProgram(10, r.from(DragPayload::Source::Program, 3, "D003")); },
       [](Rig& r) {
         // A move within the rows shifts rows 4 to 10 up by one and never touches the overflow.
         EXPECT_EQ(r.queue.row(10).text, "D003");
         EXPECT_EQ(r.queue.row(3).text, "D004");
         EXPECT_EQ(r.overflow(), QStringList({"D029", "D030", "D031"}));
       }},
      {"removing row 0 pulls overflow slot 0 into row 28", 2,
       [](Rig& r) { r.queue.move_up_queue(0); },
       [](Rig& r) {
         // Rows shift up, and overflow slot 0 (D029) refills row 28, leaving D030 as the only
         // overflow entry.
         EXPECT_EQ(r.queue.row(0).text, "D001");
         EXPECT_EQ(r.queue.row(28).text, "D029");
         EXPECT_EQ(r.overflow(), QStringList({"D030"}));
       }},
      {"Append of a marker at a full row 28 puts it before the former last entry", 1,
       [](Rig& r) { r.queue.appendStop(); },
       [](Rig& r) {
         // STOP takes row 28 and pushes D028 to the front of the overflow, ahead of the D029
         // already there.
         EXPECT_EQ(r.queue.row(28).text, "STOP");
         EXPECT_EQ(r.queue.row(28).color, kType2Color);
         EXPECT_EQ(r.overflow(), QStringList({"D028", "D029"}));
       }},
  };
  for (const Case& c : cases) {
    Rig rig;
    // 29 fills every visible row, and the rest go to the overflow.
    rig.fill(29 + c.overflowBefore);
    c.op(rig);
    // Placed after the operation, so only failures inside the check carry the case label.
    SCOPED_TRACE(c.what);
    c.check(rig);
  }
}

TEST(ProgramQueue, RefillBringsBackEachKindOfEntry) {
  // Row 28 keeps the colour of the dance it showed last (white) unless the
  // entry brings its own: STOP and SHOW take the colour of type 2.
  struct Case {
    QString text;
    int wantColor;
  };
  // TEASER, ANNOUNCEMENTS and D250 all come back white: the markers keep row 28's last colour, and
  // the dance's type-1 colour is white anyway.
  for (const Case& c : {Case{"STOP", kType2Color}, Case{"SHOW:Break time", kType2Color},
                        Case{"TEASER", 0xFFFFFF}, Case{"ANNOUNCEMENTS", 0xFFFFFF},
                        Case{"D250", 0xFFFFFF}}) {
    Rig rig;
    QStringList lines;
    for (int i = 0; i < 29; ++i) lines << Rig::name(i);
    // Thirty-one lines: the case's entry becomes overflow slot 0, and D260 becomes slot 1.
    rig.queue.loadStateLines(lines << c.text << "D260");
    ASSERT_EQ(rig.queue.overflowSlot(0).text, c.text);
    // Removing row 0 pulls overflow slot 0 up into row 28.
    rig.queue.removeRow(0);
    EXPECT_EQ(rig.queue.row(28).text, c.text) << c.text.toStdString();
    EXPECT_EQ(rig.queue.row(28).color, c.wantColor) << c.text.toStdString();
    EXPECT_EQ(rig.overflow(), QStringList({"D260"}));
  }
}

TEST(ProgramQueue, The230LimitRefusesWithItsMessage) {
  Rig rig;
  // 230 entries is 29 rows plus 201 overflow slots, so D229 sits in overflow slot 200.
  rig.fill(230);
  EXPECT_EQ(rig.queue.count(), 230);
  EXPECT_FALSE(rig.queue.insertAt(0, "D299", 1));
  EXPECT_EQ(rig.dialogs.lastText(),
            "You have hit the maximum of 229 dances in the queue.  Please wait for some dances to "
            "be played before queuing any more");
  // Appending a STOP is refused at the cap as well, and the count stays at 230.
  EXPECT_FALSE(rig.queue.appendStop());
  EXPECT_EQ(rig.queue.count(), 230);
  EXPECT_EQ(rig.queue.overflowSlot(200).text, "D229");
}

TEST(ProgramQueue, AMessageCannotFollowATeachingStop) {
  Rig rig;
  rig.fill(2);
  rig.queue.appendStop();
  // After the STOP at row 2, the dropped SHOW would follow it. It is moved above the STOP and
  // given the type-2 colour.
  rig.drops.dropOnProgram(3, rig.from(DragPayload::Source::Program, -1, "SHOW:Circle up"));
  rig.queue.setRowText(3, "SHOW:Circle up");
  EXPECT_EQ(rig.rows(), QStringList({"D000", "D001", "SHOW:Circle up", "STOP"}));
  EXPECT_EQ(rig.queue.row(2).color, kType2Color);
  EXPECT_EQ(rig.notices.text(), "SHOW msg can't follow STOP; \nmoved your SHOW msg up");
  // The notice is shown on a running timer.
  EXPECT_TRUE(rig.notices.timer().isActive());
}

TEST(ProgramQueue, ShiftClickSelectsTheRowsBetween) {
  Rig rig;
  rig.fill(15);
  rig.queue.clickRow(10, false);
  // A shift-click selects every row between it and the previous click inclusive, here 3 to 10 even
  // though the second click is above the first.
  rig.queue.clickRow(3, true);
  EXPECT_EQ(rig.queue.selectedRows(), QList<int>({3, 4, 5, 6, 7, 8, 9, 10}));
  rig.queue.clickRow(5, false);  // a bold row is un-bolded
  EXPECT_FALSE(rig.queue.row(5).bold);
  // Rows 3, 4 and 6 to 10 are removed, leaving D005 between D002 and D011.
  rig.queue.removeSelected();
  EXPECT_EQ(rig.rows(), QStringList({"D000", "D001", "D002", "D005", "D011", "D012", "D013", "D014"}));
}

TEST(QueueDrops, FromTheHolderMovesTheEntry) {
  Rig rig;
  rig.fill(3);
  rig.holder.insertSlot(0, {"D100", 1, false, false});
  rig.holder.insertSlot(1, {"D101", 1, false, false});
  // The Holder entry is removed as it is queued, so D101 moves up to Holder slot 0.
  rig.drops.dropOnProgram(1, rig.from(DragPayload::Source::Holder, 0, "D100"));
  EXPECT_EQ(rig.rows(), QStringList({"D000", "D100", "D001", "D002"}));
  EXPECT_EQ(rig.holder.size(), 1);
  EXPECT_EQ(rig.holder.slot(0).text, "D101");
}

TEST(QueueDrops, AnUnknownNameOnlyShowsTheNotice) {
  Rig rig;
  // A name missing from the database is refused with only a notice. Once adding dances is switched
  // on, the same drop goes into the queue.
  rig.drops.dropOnProgram(0, rig.from(DragPayload::Source::Selector, 0, "Hora Medura"));
  EXPECT_TRUE(rig.queue.isEmpty());
  EXPECT_EQ(rig.notices.text(), "Hora Medura not contained in database.\nTo play, add again to database.");
  rig.drops.setAddingDances(true);
  rig.drops.dropOnProgram(0, rig.from(DragPayload::Source::Selector, 0, "Hora Medura"));
  EXPECT_EQ(rig.queue.row(0).text, "Hora Medura");
}

TEST(QueueDrops, ADraggedScrollMarkerDoesNothing) {
  Rig rig;
  for (int i = 0; i < 40; ++i) rig.holder.insertSlot(i, {Rig::name(i), 1, false, false});
  rig.holder.setOffset(5);
  // Forty entries viewed from offset 5 leave entries above, so row 0 shows a scroll marker.
  ASSERT_TRUE(rig.holder.rowIsScrollMarker(0));
  const DragPayload marker{DragPayload::Source::Holder, 0, rig.holder.visibleRow(0).text, 0, false};
  // A payload taken from a marker row changes nothing, whether it is dropped on the program, the
  // Holder or the trash.
  rig.drops.dropOnProgram(0, marker);
  rig.drops.dropOnHolder(10, marker);
  rig.drops.dropOnTrash(marker);
  EXPECT_TRUE(rig.queue.isEmpty());
  EXPECT_EQ(rig.holder.size(), 40);
}

TEST(QueueDrops, TheHolderTakesFromTheProgramAndRefusesWhenFull) {
  Rig rig;
  rig.fill(3);
  // Dropping a program row into the Holder takes it out of the queue.
  rig.drops.dropOnHolder(5, rig.from(DragPayload::Source::Program, 1, "D001"));
  EXPECT_EQ(rig.rows(), QStringList({"D000", "D002"}));
  EXPECT_EQ(rig.holder.size(), 1);
  EXPECT_EQ(rig.holder.slot(0).text, "D001");
  while (rig.holder.size() <= Holder::kFullAbove) rig.holder.insertSlot(999, {"D200", 1, false, false});
  rig.drops.dropOnHolder(0, rig.from(DragPayload::Source::Selector, 0, "D201"));
  EXPECT_EQ(rig.dialogs.lastText(), "Sorry the Holder is full");
  EXPECT_EQ(rig.holder.size(), 228);
}

TEST(Holder, ScrollMarkersShowWhereThereIsMore) {
  Rig rig;
  for (int i = 0; i < 40; ++i) rig.holder.insertSlot(i, {Rig::name(i), 1, false, false});
  // With nothing above, row 0 shows an entry, while row 28 becomes a marker because entries lie
  // below.
  EXPECT_FALSE(rig.holder.rowIsScrollMarker(0));
  EXPECT_TRUE(rig.holder.rowIsScrollMarker(28));
  EXPECT_EQ(rig.holder.visibleRow(28).text, "    * * * * * * *");
  rig.holder.setOffset(11);  // the last page: more above only
  EXPECT_TRUE(rig.holder.rowIsScrollMarker(0));
  EXPECT_FALSE(rig.holder.rowIsScrollMarker(28));
  // At offset 11, row 0 is the marker, so row 1 shows D012 and row 28 reaches D039, the last
  // entry.
  EXPECT_EQ(rig.holder.visibleRow(1).text, "D012");
  EXPECT_EQ(rig.holder.visibleRow(28).text, "D039");
  EXPECT_EQ(rig.holder.scrollMaximum(), 36);
  rig.holder.setOffset(500);  // past the end: the last slot, then back one over an empty row 3
  EXPECT_EQ(rig.holder.offset(), 38);
}

TEST(Holder, DeletingTheOnlyEntryEmptiesIt) {
  Rig rig;
  rig.holder.insertSlot(0, {"D001", 1, false, false});
  rig.holder.clickRow(0, false);
  rig.holder.removeSelected();
  EXPECT_EQ(rig.holder.size(), 0);
  EXPECT_TRUE(rig.holder.visibleRow(0).text.isEmpty());
  // With nothing left, no state lines are produced.
  EXPECT_TRUE(rig.holder.stateLines().isEmpty());
}

TEST(ProgramQueue, StateLinesKeepOverflowOnlyBehindAFullRow28) {
  Rig rig;
  // An empty queue writes no state lines.
  EXPECT_TRUE(rig.queue.stateLines().isEmpty());
  rig.fill(31);
  EXPECT_EQ(rig.queue.stateLines().size(), 31);
  Rig back;
  back.queue.loadStateLines(rig.queue.stateLines());
  EXPECT_EQ(back.rows(), rig.rows());
  // The round trip puts the rows back in place and returns the two entries past row 28 to the
  // overflow.
  EXPECT_EQ(back.overflow(), QStringList({"D029", "D030"}));
}

TEST(ProgramQueue, AccumulatedTimeAddsDancesPausesAndTeasers) {
  Rig rig;
  rig.db[0].durationSeconds = 100;
  rig.db[0].speedFactor = 1.25;  // 100 / 1.5625 = 64
  rig.db[1].durationSeconds = 61.5;
  rig.db[1].speedFactor = 0;     // counts as 1
  rig.queue.append("D000", 1);
  rig.queue.appendStop();
  rig.queue.append("D001", 1);
  rig.queue.appendTeaser();
  rig.queue.append("cd track 3", 1);
  // Row 0 is D000's 64 s plus the 5 s pause.
  EXPECT_EQ(rig.queue.accumulatedSeconds(0, 5, 10, 12), 69);
  // 69 + 61.5 = 130.5 rounds to the even 130.
  EXPECT_EQ(rig.queue.accumulatedSeconds(2, 5, 10, 12), 130 + 5);
  EXPECT_EQ(rig.queue.accumulatedSeconds(4, 5, 10, 12), 135 + 22 + 185);
}

TEST(DanceColors, CodesAndTheReadableTextRule) {
  Settings s = Settings::fresh();
  s.typeColors[static_cast<std::size_t>(Settings::typeSlot(DatabaseId::Israeli, 3))] = 0x0000FF;
  DanceRecord d;
  d.danceType = 3;
  d.complexity = 2;
  EXPECT_EQ(dance_colors::colorOf(d, s, DatabaseId::Israeli), 0x0000FF);
  // In colour mode 1, complexity 2 maps to kYellow rather than to the type colour.
  s.colorMode = 1;  // Database 2 by difficulty
  EXPECT_EQ(dance_colors::colorOf(d, s, DatabaseId::Israeli), dance_colors::kYellow);
  d.complexity = 0;  // no complexity: the colour of type 8
  EXPECT_EQ(dance_colors::colorOf(d, s, DatabaseId::Israeli), s.typeColor(DatabaseId::Israeli, 8));
  // Code 0 gives no colour at all, while code 12 gives white.
  EXPECT_FALSE(dance_colors::colorOfCode(0, s, DatabaseId::Israeli).has_value());
  EXPECT_EQ(dance_colors::colorOfCode(12, s, DatabaseId::Israeli), dance_colors::kWhite);
  EXPECT_TRUE(dance_colors::blackTextOn(0xFFFFFF));
  EXPECT_FALSE(dance_colors::blackTextOn(0x800000));  // dark blue
  EXPECT_TRUE(dance_colors::blackTextOn(dance_colors::kGreen));
}

TEST(ProgramQueue, MarkersReadBackFromQueueTxtTakeTheirButtonsColour) {
  Rig rig;
  QStringList lines;
  for (int i = 0; i < 29; ++i) lines << (i == 1 ? "SHOW:Tea break" : i == 2 ? "STOP" : Rig::name(i));
  rig.queue.loadStateLines(lines << "SHOW:Raffle");
  // Markers read back from the state lines take the type-2 colour, in the rows and in the overflow
  // alike.
  EXPECT_EQ(rig.queue.row(1).color, kType2Color);
  EXPECT_EQ(rig.queue.row(2).color, kType2Color);
  EXPECT_EQ(rig.queue.overflowSlot(0).color, kType2Color);
  EXPECT_EQ(rig.queue.row(3).color, 0xFFFFFF);  // a dance: its type's colour
}

TEST(ProgramQueue, FillPutsEntriesInOneGoAndWritesTheStateFilesOnce) {
  Rig rig;
  int saves = 0, changes = 0;
  QObject::connect(&rig.queue, &ProgramQueue::saveStateRequested, [&] { ++saves; });
  QObject::connect(&rig.queue, &ProgramQueue::changed, [&] { ++changes; });
  rig.fill(3);
  QList<QueueEntry> entries;
  for (int i = 100; i < 140; ++i) entries << QueueEntry{Rig::name(i), 1000 + i, false, false};
  saves = changes = 0;

  // Append: after the three entries, into the rows and then the overflow.
  EXPECT_EQ(rig.queue.fill(entries, ProgramQueue::Fill::Append), 40);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(rig.queue.count(), 43);
  // Entries keep the colours they bring (1000 + i). Rows 3 to 28 take D100 to D125, and D126
  // starts the overflow.
  EXPECT_EQ(rig.queue.row(3).text, "D100");
  EXPECT_EQ(rig.queue.row(3).color, 1100);
  EXPECT_EQ(rig.queue.row(28).text, "D125");
  EXPECT_EQ(rig.queue.overflowSlot(0).text, "D126");
  EXPECT_EQ(rig.queue.overflowSlot(0).color, 1126);

  // Replace: what was there goes; the queue stops at 230 entries.
  QList<QueueEntry> many;
  for (int i = 0; i < 250; ++i) many << QueueEntry{Rig::name(i), 7, false, false};
  // A replace stops at kMaxEntries, so the last overflow slot holds D229 and no limit dialog is
  // shown.
  EXPECT_EQ(rig.queue.fill(many, ProgramQueue::Fill::Replace), ProgramQueue::kMaxEntries);
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(rig.queue.row(0).text, "D000");
  EXPECT_EQ(rig.queue.overflowSlot(ProgramQueue::kOverflowSlots - 1).text, "D229");
  EXPECT_TRUE(rig.dialogs.shown.empty());  // no limit message from a fill
}

TEST(ProgramQueue, FillDropsLaterRepeatedDancesButKeepsMarkers) {
  Rig rig;
  // A full row 28; the last three visible dances repeat earlier ones.
  QStringList lines;
  for (int i = 0; i < 26; ++i) lines << Rig::name(i);
  // These repeats make row 28 full: 26 distinct dances followed by D003, D004 and D005 again.
  lines << "D003"
        << "D004"
        << "D005";
  rig.queue.loadStateLines(lines);
  const QList<QueueEntry> more = {{"STOP", 5, false, false},   {"D050", 5, false, false},
                                  {"SHOW:A", 5, false, false}, {"SHOW:A", 5, false, false},
                                  {"D050", 5, false, false},   {"STOP", 5, false, false}};
  // With repeat removal on, the queue's own repeats at rows 26 to 28 and the second D050 are
  // dropped. Both STOPs and both SHOW:A entries stay.
  rig.queue.fill(more, ProgramQueue::Fill::Append, true);
  QStringList expected;
  for (int i = 0; i < 26; ++i) expected << Rig::name(i);
  expected << "STOP"
           << "D050"
           << "SHOW:A"
           << "SHOW:A"
           << "STOP";
  EXPECT_EQ(rig.queue.texts(), expected);
  // The rows closed up and refilled from the overflow: the teaching stop
  // that came up takes its button's colour.
  EXPECT_EQ(rig.queue.row(26).text, "STOP");
  // Row 26's STOP arrived from the fill with colour 5, yet after the rows close up it shows the
  // type-2 colour.
  EXPECT_EQ(rig.queue.row(26).color, kType2Color);
}
