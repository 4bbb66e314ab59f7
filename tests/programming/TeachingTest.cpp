/*
 * Tests the teaching features of a session: dropping a dance on the teaching zone, Recently
 * Taught, and the marker buttons. The Rig opens a session on 300 numbered dances plus Hora and
 * Kolo, and sets the type 2 colour that a STOP row is expected to carry. fill loads the queue with
 * the first n numbered dances. An accepted zone drop puts a STOP and the dance into the queue and
 * stamps the dance's lastTaught with the given day. A refused drop leaves the queue and the record
 * as they were. Recently Taught fills the Holder from lastTaught dates and repertoire bits.
 */
#include <gtest/gtest.h>

#include "support/SessionRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// A fixed day is passed to every dated call, so the lastTaught stamps and the six-week window do
// not depend on the clock.
const QDate kToday(2026, 12, 13);

// A session on 300 dances "D000".."D299" and "Hora", "Kolo".
struct Rig : SessionRig {
  Rig() {
    QStringList lines;
    for (int i = 0; i < 300; ++i) lines << lineOf(dance(name(i)));
    lines << lineOf(dance("Hora")) << lineOf(dance("Kolo"));
    openWith(lines);
    // Opening may raise dialogs, and clearing them means lastText reflects only the test's own
    // calls.
    dialogs.clear();
    // A STOP row is expected to carry the type 2 colour, which is set here to kStopColor.
    session.settings()
        .typeColors[static_cast<std::size_t>(Settings::typeSlot(DatabaseId::International, 2))] =
        kStopColor;
  }
  // The number is padded to three digits, so name(7) is "D007", matching the database lines built
  // from it.
  static QString name(int i) { return QString("D%1").arg(i, 3, 10, QChar('0')); }
  // The queue holds D000.. in order.
  void fill(int n) {
    QStringList lines;
    for (int i = 0; i < n; ++i) lines << name(i);
    session.queue().loadStateLines(lines);
  }
  DanceRecord& record(const QString& n) {
    return session.database()[session.database().findDance(n)];
  }
  bool zone(DragPayload::Source source, int row, const QString& text) {
    // The payload carries the colour 0x123456, and a queued dance row keeps it.
    return session.teaching().dropOnZone({source, row, text, 0x123456, false}, kToday);
  }
  QStringList queued() { return session.queue().texts(); }

  static constexpr int kStopColor = 0x00AA00;
};

}  // namespace

TEST(TeachingZone, AFullVisibleQueueMakesRoomInRows27And28) {
  Rig rig;
  rig.fill(31);  // rows 0..28 and two in the overflow
  int saves = 0;
  QObject::connect(&rig.session.queue(), &ProgramQueue::saveStateRequested, [&] { ++saves; });
  ASSERT_TRUE(rig.zone(DragPayload::Source::Selector, 4, "Hora"));
  // With 31 entries the visible rows 0..28 are full. The drop puts STOP at row 27 and Hora at row
  // 28, pushing D027 and D028 into the overflow ahead of D029 and D030. The whole change raises
  // one saveStateRequested.
  EXPECT_EQ(rig.session.queue().row(26).text, "D026");
  EXPECT_EQ(rig.session.queue().row(27).text, "STOP");
  EXPECT_EQ(rig.session.queue().row(27).color, Rig::kStopColor);
  EXPECT_EQ(rig.session.queue().row(28).text, "Hora");
  EXPECT_EQ(rig.session.queue().row(28).color, 0x123456);
  QStringList overflow;
  for (int k = 0; k < rig.session.queue().overflowCount(); ++k)
    overflow << rig.session.queue().overflowSlot(k).text;
  EXPECT_EQ(overflow, QStringList({"D027", "D028", "D029", "D030"}));
  EXPECT_EQ(rig.record("Hora").lastTaught, DateStamp(kToday));
  EXPECT_EQ(saves, 1);

  // A short queue: the stop and the dance go to its end.
  Rig small;
  small.fill(3);
  ASSERT_TRUE(small.zone(DragPayload::Source::Tabular, 0, "Kolo"));
  EXPECT_EQ(small.queued(), QStringList({"D000", "D001", "D002", "STOP", "Kolo"}));
}

TEST(TeachingZone, AFullQueueRefusesWithItsLimitMessageAndRecordsNothing) {
  // A full queue and a queue one entry short are both refused, because the stop and the dance need
  // two free places.
  for (int n : {ProgramQueue::kMaxEntries, ProgramQueue::kMaxEntries - 1}) {
    Rig rig;
    rig.fill(n);
    const QStringList before = rig.queued();
    EXPECT_FALSE(rig.zone(DragPayload::Source::Selector, 0, "Hora")) << n;
    EXPECT_EQ(
        rig.dialogs.lastText(),
        "You have hit the maximum of 229 dances in the queue.  Please wait for some dances to "
        "be played before queuing any more")
        << n;
    EXPECT_EQ(rig.queued(), before) << n;
    EXPECT_TRUE(rig.record("Hora").lastTaught.isNever()) << n;
  }
  // A dance moved within a queue one short of full needs room for the stop only.
  Rig rig;
  rig.fill(ProgramQueue::kMaxEntries - 1);
  // Coming from the Program, D005 is moved rather than added, so only the stop takes a new place
  // and the count reaches kMaxEntries.
  EXPECT_TRUE(rig.zone(DragPayload::Source::Program, 5, "D005"));
  EXPECT_EQ(rig.session.queue().count(), ProgramQueue::kMaxEntries);
}

TEST(TeachingZone, ADanceFromTheProgramEndsUpQueuedOnceRightAfterTheStop) {
  // Rows 27 and 28 are where the new stop and dance land, and row 3 lies well above them. In each
  // case the moved dance ends up once, directly after the stop, and all 31 names are kept.
  for (int row : {27, 28, 3}) {
    Rig rig;
    rig.fill(31);
    const QString dance = Rig::name(row);
    ASSERT_TRUE(rig.zone(DragPayload::Source::Program, row, dance)) << row;
    const QStringList after = rig.queued();
    EXPECT_EQ(after.count(dance), 1) << row;
    EXPECT_EQ(after.size(), 32) << row;  // 31 and the stop: nothing lost
    EXPECT_EQ(after.indexOf(dance), after.indexOf("STOP") + 1) << row;
    for (int i = 0; i < 31; ++i) EXPECT_TRUE(after.contains(Rig::name(i))) << row << " " << i;
  }
}

TEST(TeachingZone, OnlyARealDanceIsQueuedAndDated) {
  Rig rig;
  rig.fill(2);
  const QStringList before = rig.queued();
  // The refused drops are: a name not in the database, which also posts a notice; a program line
  // that names no dance; a drop from the Playlist; a STOP row; and the Holder's scroll marker row.
  EXPECT_FALSE(rig.zone(DragPayload::Source::Selector, 0, "Zemer Atik"));
  EXPECT_EQ(rig.session.notices().text(),
            "Zemer Atik not contained in database.\nTo play, add again to database.");
  EXPECT_FALSE(rig.zone(DragPayload::Source::Program, 0, "cd track 4"));
  EXPECT_FALSE(rig.zone(DragPayload::Source::Playlist, 0, "Hora"));
  EXPECT_FALSE(rig.zone(DragPayload::Source::Program, 1, "STOP"));
  EXPECT_FALSE(rig.zone(DragPayload::Source::Holder, 28, queue_text::kScrollMarker));
  // Adding dances lets unknown names onto the queue, but not as taught.
  rig.session.drops().setAddingDances(true);
  // Even with adding dances on, the zone refuses the unknown name, and the queue and Hora's date
  // stay as they were.
  EXPECT_FALSE(rig.zone(DragPayload::Source::Selector, 0, "Zemer Atik"));
  EXPECT_EQ(rig.queued(), before);
  EXPECT_TRUE(rig.record("Hora").lastTaught.isNever());

  // From the Holder: the entry leaves the Holder.
  rig.session.drops().setAddingDances(false);
  rig.session.holder().insertSlot(0, {"Kolo", 5, false, false});
  // A Holder drop is accepted and the entry is removed from the Holder, so its size falls to zero.
  ASSERT_TRUE(rig.zone(DragPayload::Source::Holder, 0, "Kolo"));
  EXPECT_EQ(rig.session.holder().size(), 0);
  EXPECT_EQ(rig.queued(), QStringList({"D000", "D001", "STOP", "Kolo"}));
}

TEST(RecentlyTaught, TakesTheDancesTaughtWithinTheWeeksBoldWhenVeryRecent) {
  Rig rig;
  struct Taught {
    const char* name;
    DateStamp when;
    std::uint8_t repertoire;
  };
  // D003 at 43 days is out, D004 at 41 days late in the day is in, and D005 at 42 days plus a
  // little is out, so only whole days count. D002 at three days and D006 at one day are bold, and
  // D001 at eight days is not.
  const Taught taught[] = {
      {"D001", DateStamp(kToday.addDays(-8)), 0},              // added
      {"D002", DateStamp(kToday.addDays(-3)), 0},              // added, bold
      {"D003", DateStamp(kToday.addDays(-43)), 0},             // six weeks and a day: not
      {"D004", DateStamp(kToday.addDays(-41), 23 * 3600), 0},  // added: whole days count
      {"D005", DateStamp(kToday.addDays(-42), 1), 0},          // six weeks to the day: not
      {"D006", DateStamp(kToday.addDays(-1)), 4},              // other repertoire (boxes checked)
      {"D007", DateStamp::never(), 0},                         // never taught: not
  };
  for (const Taught& t : taught) {
    rig.record(t.name).lastTaught = t.when;
    rig.record(t.name).repertoireMask = t.repertoire;
  }
  // Bit 1 is set after the loop, which cleared it, for the filtered run at the end.
  rig.record("D001").repertoireMask = 1;
  // D001 is already in the Holder and is added again rather than skipped, which gives two D001
  // rows.
  rig.session.holder().insertSlot(0, {"D001", 1, false, false});  // already there: added again
  rig.session.holder().setOffset(0);
  // A mask of 0 filters nothing, so D006, which is in repertoire 4, is still taken.
  rig.session.teaching().recentlyTaught(0, kToday);
  QStringList names;
  QList<bool> bold;
  for (int k = 0; k < rig.session.holder().size(); ++k) {
    names << rig.session.holder().slot(k).text;
    bold << rig.session.holder().slot(k).bold;
  }
  EXPECT_EQ(names, QStringList({"D001", "D001", "D002", "D004", "D006"}));
  EXPECT_EQ(bold, QList<bool>({false, false, true, false, true}));
  EXPECT_EQ(rig.session.holder().offset(), 0);
  // recentlyTaught also writes holder.txt straight away.
  EXPECT_EQ(rig.dir.read("holder.txt"), "D001\r\nD001\r\nD002\r\nD004\r\nD006\r\n");

  // With repertoire boxes checked only the dances in them come.
  rig.session.holder().clear();
  // Only D001 (bit 1) and D006 (bit 4) match. D002 and D004 have mask 0 and are left out.
  rig.session.teaching().recentlyTaught(1 | 4, kToday);
  EXPECT_EQ(rig.session.holder().size(), 2);  // D001 (bit 1) and D006 (bit 4)
}

TEST(RecentlyTaught, StopsWithTheHoldersMessageWhenFull) {
  Rig rig;
  // 228 entries fill the Holder, so Kolo, taught today, finds no room and the size stays at 228.
  for (int i = 0; i < 228; ++i) rig.session.holder().appendSlot({Rig::name(i), 1, false, false});
  rig.record("Kolo").lastTaught = DateStamp(kToday);
  rig.session.teaching().recentlyTaught(0, kToday);
  EXPECT_EQ(rig.dialogs.lastText(), "Sorry the Holder is full");
  EXPECT_EQ(rig.session.holder().size(), 228);
}

TEST(TeachingButtons, MarkersGoToTheEndAndTheRightButtonOnlyReminds) {
  Rig rig;
  rig.fill(2);
  // Each marker button adds its line at the end of the queue, and queue.txt follows at once.
  rig.session.teaching().teachingStop();
  rig.session.teaching().announcements();
  rig.session.teaching().teaser();
  EXPECT_EQ(rig.queued(), QStringList({"D000", "D001", "SHOW:ANNOUNCEMENTS", "STOP", "TEASER"}));
  EXPECT_EQ(rig.dir.read("queue.txt"), "D000\r\nD001\r\nSHOW:ANNOUNCEMENTS\r\nSTOP\r\nTEASER\r\n");
  // The right button only shows a notice, with no OK button and a running timer, and queues
  // nothing.
  rig.session.teaching().teachingStopRightButton();
  EXPECT_EQ(rig.session.notices().text(),
            "Did you want Announcements button?\nL click Teaching button for Teaching stops");
  EXPECT_FALSE(rig.session.notices().showsOk());
  EXPECT_TRUE(rig.session.notices().timer().isActive());
  EXPECT_EQ(rig.queued().size(), 5);
  // A dance dropped on the Teaching stop button goes to the front of the queue.
  rig.session.teaching().dropOnTeachingStop({DragPayload::Source::Selector, 0, "Kolo", 1, false});
  EXPECT_EQ(rig.queued().first(), "Kolo");
}
