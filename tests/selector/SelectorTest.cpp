/*
 * Tests the dance selector's model directly, with no widgets. Each test builds a small dance
 * database from a row table in which dates are given as weeks before a fixed today. The tests then
 * drive the selector's filters, name searches, histograms, queueing, scrolling, tabular list and
 * snippet playback, and compare the dances found or queued with expected lists. Each Rig holds its
 * own session, so no filter state carries over between cases.
 */
#include <gtest/gtest.h>

#include "app/Session.h"
#include "selector/Selector.h"
#include "support/SessionRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// One dance per row, in the order the Rig appends them, so a row's position is also the dance's
// index in the database.
struct DanceRow {
  const char* name;
  int type, complexity, energy, style;
  const char* country;
  const char* choreographer;
  int year;
  // Played and taught ages are whole weeks before kToday. A taught value of -1 stands for a dance
  // that was never taught.
  int weeksSincePlayed, weeksSinceTaught;  // -1: never taught
  int repertoire, preferred;
  const char* comment;
};

// The fixed day that every week-based date and filter is measured from.
const QDate kToday(2026, 12, 13);

// A small database with one dance per interesting case.
const DanceRow kDances[] = {
    {"Ajde Jano", 1, 1, 2, 1, "Serbia", "Traditional", 1975, 3, -1, 1, 0, ""},
    {"Alunelul", 2, 1, 3, 1, "Romania", "Traditional", 1960, 1, 2, 2, 1, "hop step"},
    {"Bavno Oro", 1, 2, 1, 2, "Macedonia", "Pece Atanasovski", 1998, 5, 10, 4, 0, ""},
    {"Bulgarian Medley", 1, 3, 5, 3, "Bulgarian", "Yves Moreau", 2004, 3, -1, 0, 0, ""},
    {"Hambo", 3, 3, 2, 2, "Sweden", "Traditional Swedish", 1985, 8, 30, 1, 1, "couple turn"},
    {"Pravo Horo", 1, 1, 4, 1, "Bulgaria", "traditional", 1990, 2, -1, 5, 0, ""},
    {"Tzad\xc3\xadk Katamar", 7, 2, 3, 1, "Israel", "Yoav Ashriel", 1962, 0, 1, 0, 1, ""},
    {"Untold", 8, 1, 1, 1, "", "", 0, 52, -1, 0, 0, "no country"},
};

// Turns kDances into database lines and opens a session on them, so each test starts from the same
// eight dances with fresh filters.
struct Rig : SessionRig {
  Rig() {
    QStringList lines;
    for (const DanceRow& s : kDances) {
      DanceRecord d = dance(QString::fromUtf8(s.name), "x.mp3", dir.path());
      d.danceType = static_cast<std::uint8_t>(s.type);
      d.complexity = static_cast<std::uint8_t>(s.complexity);
      d.energy = static_cast<std::uint8_t>(s.energy);
      d.style = static_cast<std::uint8_t>(s.style);
      d.country = s.country;
      d.choreographer = s.choreographer;
      d.yearReleased = static_cast<std::int16_t>(s.year);
      // For example, 3 weeks gives kToday minus 21 days. A value of 0 (Tzadík Katamar) gives a
      // dance played today.
      d.lastPlayed = DateStamp(kToday.addDays(-7 * s.weeksSincePlayed));
      // A negative age becomes DateStamp::never() rather than a date in the future.
      d.lastTaught = s.weeksSinceTaught < 0 ? DateStamp::never()
                                            : DateStamp(kToday.addDays(-7 * s.weeksSinceTaught));
      // A bit mask with one bit per repertoire. Pravo Horo's 5 sets bits 0 and 2.
      d.repertoireMask = static_cast<std::uint8_t>(s.repertoire);
      d.preferred = static_cast<std::uint8_t>(s.preferred);
      d.comment = s.comment;
      lines << lineOf(d);
    }
    // The selector's clock is pinned to kToday, so week counts in the filters use the same day the
    // dates above were built from.
    session.selector().setToday([] { return kToday; });
    openWith(lines);
  }
  Selector& sel() { return session.selector(); }
  // The display names of the dances found, in found order, so results compare as readable lists.
  QStringList found() {
    QStringList out;
    for (int i : sel().found()) out << session.database().at(i).displayName;
    return out;
  }
};

}  // namespace

// Each case sets one group of filter fields on a fresh Rig, applies the filters and checks the
// exact names found, in database order.
TEST(Selector, FilterCombinationsGiveTheirDances) {
  using F = std::function<void(SelectorFilter&)>;
  struct Case {
    const char* what;
    F set;
    QStringList want;
  };
  const QString tzadik = QString::fromUtf8("Tzad\u00edk Katamar");
  // Worked cases: repertoireBits 0b101 keeps any dance sharing bit 0 or 2 (masks 1, 4, 1 and 5),
  // and drops Alunelul's 2. Country "Bulgaria" matches whole text only, so "Bulgarian" is left
  // out. For a region, the names in parentheses are used as the list of countries. Played between
  // 4 and 2 weeks takes ages 3, 3 and 2, so the 2-week end counts. Taught before 20 weeks takes
  // Hambo at 30 and every never-taught dance.
  const std::vector<Case> cases = {
      {"nothing", [](SelectorFilter&) {},
       {"Ajde Jano", "Alunelul", "Bavno Oro", "Bulgarian Medley", "Hambo", "Pravo Horo", tzadik,
        "Untold"}},
      {"type 1", [](SelectorFilter& f) { f.typeChoice = 1; },
       {"Ajde Jano", "Bavno Oro", "Bulgarian Medley", "Pravo Horo"}},
      {"type 1 and easy", [](SelectorFilter& f) { f.typeChoice = 1; f.complexityChoice = 1; },
       {"Ajde Jano", "Pravo Horo"}},
      {"energy medium-slow", [](SelectorFilter& f) { f.energyChoice = 4; }, {"Pravo Horo"}},
      {"style 2", [](SelectorFilter& f) { f.styleChoice = 2; }, {"Bavno Oro", "Hambo"}},
      {"repertoires 0 and 2", [](SelectorFilter& f) { f.repertoireBits = 0b101; },
       {"Ajde Jano", "Bavno Oro", "Hambo", "Pravo Horo"}},
      {"a country", [](SelectorFilter& f) { f.countryText = "Bulgaria"; }, {"Pravo Horo"}},
      {"a region", [](SelectorFilter& f) { f.countryText = " Balkans (Bulgaria, Macedonia)"; },
       {"Bavno Oro", "Pravo Horo"}},
      {"a choreographer, whole text, any case",
       [](SelectorFilter& f) { f.choreographerText = "TRADITIONAL"; },
       {"Ajde Jano", "Alunelul", "Pravo Horo"}},
      {"years", [](SelectorFilter& f) { f.yearRangeOn = true; f.yearFrom = 1980; f.yearTo = 1999; },
       {"Bavno Oro", "Hambo", "Pravo Horo"}},
      {"preferred", [](SelectorFilter& f) { f.preferredOnly = true; }, {"Alunelul", "Hambo", tzadik}},
      {"played between 4 and 2 weeks ago",
       [](SelectorFilter& f) { f.playedWithin = "4"; f.playedBefore = "2"; },
       {"Ajde Jano", "Bulgarian Medley", "Pravo Horo"}},
      {"taught within 2 weeks", [](SelectorFilter& f) { f.taughtWithin = "2"; },
       {"Alunelul", tzadik}},
      {"taught more than 20 weeks ago", [](SelectorFilter& f) { f.taughtBefore = "20"; },
       {"Ajde Jano", "Bulgarian Medley", "Hambo", "Pravo Horo", "Untold"}},
  };
  for (const Case& c : cases) {
    // A new Rig for each case, because filter fields set by an earlier case would otherwise stay
    // set.
    Rig rig;
    c.set(rig.sel().filter());
    rig.sel().applyFilters();
    EXPECT_EQ(rig.found(), c.want) << c.what;
  }
}

// Checks the edges of the week filters on Ajde Jano, played exactly 3 weeks ago. It passes both
// "within 3" and "before 3". Pravo Horo, at 2 weeks, fails "before 3".
TEST(Selector, WeekBoundariesAreInclusive) {
  Rig rig;
  rig.sel().filter().playedWithin = "3";  // played on or after the day 3 weeks ago
  rig.sel().applyFilters();
  EXPECT_TRUE(rig.found().contains("Ajde Jano"));
  rig.sel().filter().playedWithin.clear();
  rig.sel().filter().playedBefore = "3";  // on or before that day
  rig.sel().applyFilters();
  EXPECT_TRUE(rig.found().contains("Ajde Jano"));
  EXPECT_FALSE(rig.found().contains("Pravo Horo"));
  // All eight dances are played today or earlier (the youngest is at 0 weeks), so a count of 0
  // keeps every one.
  rig.sel().filter().playedBefore = "abc";  // non-numeric counts as 0: played today or before
  rig.sel().applyFilters();
  EXPECT_EQ(rig.sel().foundCount(), 8);
}

// A leading "*" searches names, "?" searches comments and "*?" does both. Matches ignore case, and
// the plain-ASCII "tzadik" finds the accented name.
TEST(Selector, AccentsFoldInTheNameSearch) {
  Rig rig;
  // setSearchText applies the search at once. No applyFilters call is needed before reading
  // found().
  rig.sel().setSearchText("*tzadik");
  EXPECT_EQ(rig.found(), QStringList({QString::fromUtf8("Tzad\u00edk Katamar")}));
  rig.sel().setSearchText("?COUPLE");
  EXPECT_EQ(rig.found(), QStringList({"Hambo"}));
  rig.sel().setSearchText("*?hop");
  EXPECT_EQ(rig.found(), QStringList({"Alunelul"}));
  // Text before the star has to start the name, and text after it may come anywhere from the third
  // character onward.
  rig.sel().setSearchText("Tz*ma");  // head, then the tail at the third character or later
  EXPECT_EQ(rig.found(), QStringList({QString::fromUtf8("Tzad\u00edk Katamar")}));
  rig.sel().setSearchText("");
  EXPECT_EQ(rig.sel().foundCount(), 8);
}

// A search narrows the dances the filter has already found: only the four type-1 dances are
// searched here.
TEST(Selector, SubstringSearchWorksWithinTheFilter) {
  Rig rig;
  rig.sel().filter().typeChoice = 1;
  rig.sel().applyFilters();
  rig.sel().setSearchText("*o");
  EXPECT_EQ(rig.found(), QStringList({"Ajde Jano", "Bavno Oro", "Pravo Horo"}));
  rig.sel().setSearchText("*HORO");
  EXPECT_EQ(rig.found(), QStringList({"Pravo Horo"}));
  // With substring search on, plain text with no star is matched anywhere in the name.
  rig.sel().filter().substringSearch = true;
  rig.sel().setSearchText("medley");  // no star needed with substrings on
  EXPECT_EQ(rig.found(), QStringList({"Bulgarian Medley"}));
}

// Replaces every record while keeping the count the same, then checks that searches match the new
// names and not ones kept from the old table.
TEST(Selector, TheSearchFormsFollowATableOfTheSameSize) {
  // A table replaced by another of the same size: the searches see the
  // new names.
  Rig rig;
  rig.sel().setSearchText("*hambo");
  ASSERT_EQ(rig.found(), QStringList({"Hambo"}));
  DanceDatabase& db = rig.session.database();
  const int n = db.count();
  // clear is given room for the same number of dances plus the spare slots, and the loop refills
  // exactly n.
  db.clear(n + DanceDatabase::kSpareSlots);
  for (int i = 0; i < n; ++i) db.append(dance(QString("Zemer %1").arg(i), "x.mp3", rig.dir.path()));
  // The search is emptied first, so the next call starts from the whole new table.
  rig.sel().setSearchText("");
  rig.sel().setSearchText("*zemer 3");
  EXPECT_EQ(rig.found(), QStringList({"Zemer 3"}));
}

// Four histograms of three bars each. The test's notes give the type, energy, complexity and age
// of each counted dance, and the expected bars follow from those.
TEST(Selector, TheHistogramsCountPlaysAndTheQueue) {
  Rig rig;
  rig.sel().countPlayed("Ajde Jano");   // type 1, energy 2, easy, old
  rig.sel().countPlayed("Hambo");       // type 3, energy 2, difficult, mid
  rig.sel().countPlayed("Bavno Oro");   // type 1, energy 1, medium, new
  auto bars = rig.sel().bars();
  // Energies 2, 2 and 1 in bars[1] give {1, 2, 0}. The other three histograms each get one dance
  // per bar.
  EXPECT_EQ(bars[0], (std::array<int, 3>{2, 0, 1}));
  EXPECT_EQ(bars[1], (std::array<int, 3>{1, 2, 0}));
  EXPECT_EQ(bars[2], (std::array<int, 3>{1, 1, 1}));
  EXPECT_EQ(bars[3], (std::array<int, 3>{1, 1, 1}));
  // Queued dances are counted too. Alunelul adds one to the middle bar of bars[0]. STOP is not a
  // dance and adds nothing.
  rig.session.queue().append("Alunelul", 1);  // type 2, energy 3, easy, old
  rig.session.queue().append("STOP", 1);
  bars = rig.sel().bars();
  EXPECT_EQ(bars[0], (std::array<int, 3>{2, 1, 1}));
  // Heights are proportional to the counts: the tallest count of 2 becomes 1080 and each count of
  // 1 becomes 540.
  EXPECT_EQ(Histograms::heights(bars)[0], (std::array<int, 3>{1080, 540, 540}));
  // With played counts hidden, only the queued Alunelul remains.
  rig.sel().histograms().setShowPlayed(false);
  EXPECT_EQ(rig.sel().bars()[0], (std::array<int, 3>{0, 1, 0}));
  // Turning off the second source switches the first back on, so both are never hidden together.
  rig.sel().histograms().setShowQueue(false);  // the other box comes back on
  EXPECT_TRUE(rig.sel().histograms().showPlayed);
  // A queued name that is not a dance: the queue adds nothing.
  rig.sel().histograms().setShowQueue(true);
  // The bars go back to the three played dances: neither STOP nor an unknown queued name adds
  // anything.
  rig.session.queue().append("Unknown", 1);
  EXPECT_EQ(rig.sel().bars()[0], (std::array<int, 3>{2, 0, 1}));
}

// Two levels of clearing. The major clear resets type, country and the week fields but keeps the
// repertoire bits and the substring option. The super clear resets those as well and finds all
// eight dances again.
TEST(Selector, EachClearRestoresItsOwnFilters) {
  Rig rig;
  SelectorFilter& f = rig.sel().filter();
  f.typeChoice = 1;
  f.repertoireBits = 1;
  f.substringSearch = true;
  f.countryText = "Serbia";
  f.playedWithin = "9";
  rig.sel().applyFilters();
  // "  ALL", with two leading spaces, is the reset country text.
  rig.sel().clearMajorSelections();
  EXPECT_EQ(f.typeChoice, 0);
  EXPECT_EQ(f.countryText, "  ALL");
  EXPECT_TRUE(f.playedWithin.isEmpty());
  EXPECT_EQ(f.repertoireBits, 1);  // kept by the major clear
  EXPECT_TRUE(f.substringSearch);
  rig.sel().superClear();
  EXPECT_EQ(f.repertoireBits, 0);
  EXPECT_FALSE(f.substringSearch);
  EXPECT_EQ(rig.sel().foundCount(), 8);
}

// actionBoxLeft takes a row, plus a flag that puts the dance at the front of the queue. Enter
// queues the single match, but not three times running.
TEST(Selector, ClickToQueueAndEnter) {
  Rig rig;
  // Row 1 is Alunelul, because with no filter the rows follow database order.
  rig.sel().actionBoxLeft(1, false);  // Alunelul
  rig.sel().actionBoxLeft(4, true);   // Hambo, to play next
  EXPECT_EQ(rig.session.queue().texts(), QStringList({"Hambo", "Alunelul"}));
  rig.session.queue().clear();
  rig.sel().setSearchText("*bavno");
  rig.sel().enterPressed(false);
  rig.sel().enterPressed(false);
  // A third Enter in a row for the same dance is ignored.
  rig.sel().enterPressed(false);  // not a third time
  EXPECT_EQ(rig.session.queue().texts(), QStringList({"Bavno Oro", "Bavno Oro"}));
  // A search text that starts with "=" queues the rest as a SHOW: message instead of a dance.
  rig.sel().setSearchText("=Break time");
  rig.sel().enterPressed(false);
  EXPECT_EQ(rig.session.queue().texts().last(), "SHOW:Break time");
}

// With 28 rows already queued, a plain click puts the dance at row 28 and shows the notice below.
TEST(Selector, ThePlacedAtTheBottomNoticeWhenTheVisibleQueueIsFull) {
  Rig rig;
  for (int i = 0; i < 28; ++i) rig.session.queue().append("Hambo", 1);
  rig.sel().actionBoxLeft(0, false);
  EXPECT_EQ(rig.session.queue().row(28).text, "Ajde Jano");
  EXPECT_EQ(rig.session.notices().text(),
            "We placed your dance at bottom of the visible Program Queue.  All later dances have "
            "been pushed down");
}

namespace {

// A database of many generated names, for scrolling.
struct BigRig : SessionRig {
  // Builds count names whose first two letters are spread by the index, then sorts the lines
  // without regard to case, so typed prefixes land inside a long sorted list.
  explicit BigRig(int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i) {
      // The first letter runs from A to G, because i * 7 / count stays below 7. The second letter
      // cycles faster. The zero-padded index keeps each name unique.
      const QString name = QString("%1%2 dance %3")
                               .arg(QChar('A' + (i * 7 / count) % 26))
                               .arg(QChar('a' + (i * 131 / count) % 26))
                               .arg(i, 4, 10, QChar('0'));
      lines << lineOf(dance(name, "x.mp3", dir.path()));
    }
    lines.sort(Qt::CaseInsensitive);
    openWith(lines);
  }
};

}  // namespace

// In a list this long, plain letters move the view to the first name at or after the typed text
// and leave all 500 dances found. A star makes the same letters filter.
TEST(Selector, TypingALongListScrollsInsteadOfFiltering) {
  BigRig rig(500);
  Selector& sel = rig.session.selector();
  sel.setSearchText("C");
  sel.setSearchText("Cd");
  // Nothing was filtered: the typed text only moved the offset.
  EXPECT_EQ(sel.foundCount(), 500);
  const int row0 = sel.danceAtRow(0);
  const QString first = rig.session.database().at(row0).displayName;
  EXPECT_TRUE(first.toUpper() >= "CD") << first.toStdString();
  // The dance just before it sorts before the text.
  const QString previous = rig.session.database().at(row0 - 1).displayName;
  EXPECT_LT(previous.left(2).toUpper(), QString("CD"));
  // Every dance left must contain "CD" somewhere in its name, ignoring case.
  sel.setSearchText("*Cd");  // with a star the same letters filter
  EXPECT_LT(sel.foundCount(), 500);
  for (int i : sel.found()) EXPECT_TRUE(rig.session.database().at(i).displayName.toUpper().contains("CD"));
}

// Row r shows dance offset + 1 + r, so offset -1 is the top of the list. With 24 dances the offset
// can go up to 22, which puts the last dance alone in row 0.
TEST(Selector, ScrollRangeAndPageKeys) {
  BigRig rig(24);
  Selector& sel = rig.session.selector();
  EXPECT_TRUE(sel.scrollBarShown());
  EXPECT_EQ(sel.scrollMaximum(), 22);
  sel.setOffset(22);
  EXPECT_EQ(sel.danceAtRow(0), 23);  // the last dance in row 0
  for (int r = 1; r < Selector::kRows; ++r) EXPECT_EQ(sel.danceAtRow(r), -1);
  BigRig big(200);
  Selector& s = big.session.selector();
  // Paging moves 22 rows at a time: -1 to 21, then to 43, and back the same way.
  s.pageDown();
  EXPECT_EQ(s.offset(), 21);
  s.pageDown();
  EXPECT_EQ(s.offset(), 43);
  s.pageUp();
  EXPECT_EQ(s.offset(), 21);
  s.pageUp();
  EXPECT_EQ(s.offset(), -1);
  // One wheel step moves the offset by 3 here, so -1 becomes 2.
  s.wheel(1);
  EXPECT_EQ(s.offset(), 2);  // the settings' wheel amount: 3
}

// In the tabular view, each click on the Type header brings the next type present in the data to
// the top, skipping types no dance has. The Name and Year headers sort.
TEST(TabularList, TypeHeaderClicksBringTheNextTypeToTheTop) {
  Rig rig;
  rig.sel().setTabularView(true);
  TabularList& t = rig.sel().tabular();
  EXPECT_EQ(t.label(), "8 Dances");
  const auto topType = [&] { return rig.session.database().at(t.danceAtRow(0)).danceType; };
  ASSERT_EQ(topType(), 1);  // Ajde Jano
  t.headerClicked(TabularList::Type);
  EXPECT_EQ(topType(), 2);
  t.headerClicked(TabularList::Type);
  EXPECT_EQ(topType(), 3);
  t.headerClicked(TabularList::Type);
  EXPECT_EQ(topType(), 7);  // no dance of types 4..6: the next value present comes up
  // The first Name click gives database order. The second reverses it, putting Untold
  // last-to-first.
  t.headerClicked(TabularList::Name);  // not the database's first dance on top: database order
  EXPECT_EQ(t.danceAtRow(0), 0);
  t.headerClicked(TabularList::Name);  // now reversed
  EXPECT_EQ(t.cellText(0, TabularList::Name), "Untold");
  // The year order flips to descending, so the newest year, 2004, is on top.
  t.headerClicked(TabularList::Year);
  EXPECT_EQ(t.cellText(0, TabularList::Year), "2004");  // the list rose (0 .. 1975): now descending
}

// Edits made in the tabular list while editing is on are written to the database record. The
// normal view's filters see them after switching back.
TEST(TabularList, AnInPlaceEditReachesTheDatabaseAndTheNormalView) {
  Rig rig;
  rig.sel().setTabularView(true);
  TabularList& t = rig.sel().tabular();
  t.setEditing(true);
  // Header clicks are ignored while editing, so row 0 is still database row 0.
  t.headerClicked(TabularList::Type);  // no sorting while editing
  EXPECT_EQ(t.cellText(0, TabularList::Name), "Ajde Jano");
  t.setNumber(0, TabularList::Type, 5);
  t.setText(0, TabularList::Country, "Serbia and Montenegro");
  // Flipping repertoire 3 sets bit 3, so the mask goes from 1 to 1 | 8.
  t.flipRepertoire(0, 3);
  // While editing, a name click toggles preferred instead of queueing.
  t.nameClicked(0);  // editing: bold flips
  const DanceRecord& d = rig.session.database().at(0);
  EXPECT_EQ(d.danceType, 5);
  EXPECT_EQ(d.country, "Serbia and Montenegro");
  EXPECT_EQ(d.repertoireMask, 1 | 8);
  EXPECT_EQ(d.preferred, 1);
  EXPECT_EQ(t.cellText(0, TabularList::Repertoire0 + 3), "X");
  rig.sel().filter().typeChoice = 5;
  rig.sel().setTabularView(false);
  EXPECT_EQ(rig.found(), QStringList({"Ajde Jano"}));
}

// In the tabular view, a starred search filters and shows "N Matching". Plain letters only scroll.
// A name click with editing off queues the dance.
TEST(TabularList, SearchesReorderOrScroll) {
  Rig rig;
  rig.sel().setTabularView(true);
  TabularList& t = rig.sel().tabular();
  rig.sel().setSearchText("*oro");
  EXPECT_EQ(t.label(), "2 Matching");
  EXPECT_EQ(t.cellText(0, TabularList::Name), "Bavno Oro");
  EXPECT_EQ(t.cellText(1, TabularList::Name), "Pravo Horo");
  // "H" clears the star filter and would only scroll, but eight rows fit on screen, so the first
  // row stays 0.
  rig.sel().setSearchText("H");
  EXPECT_EQ(t.firstRow(), 0);  // fewer than 24 dances: nothing to scroll
  t.setEditing(false);
  // Row 1 is Alunelul again, now that the full list is back.
  t.nameClicked(1);  // locked: queued
  EXPECT_EQ(rig.session.queue().texts(), QStringList({"Alunelul"}));
}

// A snippet plays a dance only when the player is not already playing. At the end of the snippet,
// the file and position that were there before are restored and the player is stopped.
TEST(Selector, ASnippetPlaysOnlyWhenNothingPlaysAndTheOldDanceComesBack) {
  Rig rig;
  FakePlayer& player = rig.player;
  const QString hambo = rig.session.database().at(rig.sel().danceAtRow(4)).fullPath();
  // The player reports 95 s for Hambo, and the snippet stores that in the record's
  // durationSeconds.
  player.lengths[hambo] = 95;
  player.dance_name("/music/before.mp3");
  // A fine position of 0.5 on the earlier file. After the snippet it comes back as 90 s, half of
  // the 180 s default length.
  player.dance_positionfine(0.5);
  player.calls.clear();

  rig.sel().snippetStart(4);
  EXPECT_EQ(player.state, DancePlayer::Playing);
  EXPECT_EQ(player.fileName, hambo);
  EXPECT_EQ(rig.session.database().at(rig.sel().danceAtRow(4)).durationSeconds, 95);
  rig.sel().snippetEnd();
  EXPECT_EQ(player.fileName, "/music/before.mp3");
  EXPECT_DOUBLE_EQ(player.position, 90);  // half of the default 180 s
  EXPECT_EQ(player.state, DancePlayer::Stopped);

  // While a dance plays, a right press leaves it alone; a dance held up
  // for a moment by a slow disk (stalled) is still playing.
  for (const int state : {DancePlayer::Playing, DancePlayer::Stalled}) {
    // Both Playing and Stalled count as playing, so snippetStart and snippetEnd make no player
    // calls at all.
    player.play();
    player.state = state;
    player.calls.clear();
    rig.sel().snippetStart(4);
    rig.sel().snippetEnd();
    EXPECT_TRUE(player.calls.isEmpty()) << state;
    EXPECT_EQ(player.fileName, "/music/before.mp3") << state;
    EXPECT_EQ(player.state, state);
  }
}

// letterStep picks the next entry whose first letter, ignoring case, is the typed one. It steps on
// past the current entry and wraps round. With no such letter it moves to the next letter that has
// an entry. Past the last letter it stays put.
TEST(Selector, LettersStepThroughTheListBoxes) {
  const QStringList entries = {"  ALL", "Armenia", "Bulgaria", "bosnia", "Greece", "Israel"};
  struct Case {
    int current;
    char letter;
    int want;
  };
  const Case cases[] = {
      {0, 'b', 2},  // first B
      {2, 'b', 3},  // the same letter steps on
      {3, 'B', 2},  // and wraps round
      {0, 'c', 4},  // no C: the next letter that has one
      {0, 'z', 0},  // nothing at or after Z: stays
      {1, 'A', 1},  // the only A stays
  };
  // The entry list starts with "  ALL", whose leading spaces keep it from matching any letter.
  for (const Case& c : cases)
    EXPECT_EQ(Selector::letterStep(entries, c.current, QChar(c.letter)), c.want) << c.current << c.letter;
}
