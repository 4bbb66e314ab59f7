/*
 * Drives the selector panel through real widgets in the full shell: action boxes, the scroll bar,
 * the search box and its keys, the main window's clear and page keys, the tabular view with its
 * in-place editors, the style buttons, database replacement and wheel input. The Fixture builds
 * "Dance NN" records with types cycling 1, 2, 3 and styles 1, 2, shows the main window, and
 * reaches the panel's parts through accessor methods. Each test then checks session state such as
 * the queue, found count, offsets and records, alongside the text shown in widgets.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>

#include "app/Session.h"
#include "app/ui/AppShell.h"
#include "app/ui/MainWindow.h"
#include "programming/ui/HolderPanel.h"
#include "programming/ui/PanelHeading.h"
#include "programming/ui/ProgrammingPanels.h"
#include "selector/ui/SearchBox.h"
#include "selector/ui/SelectorFiltersWidget.h"
#include "selector/ui/SelectorPanel.h"
#include "selector/ui/SelectorRowsWidget.h"
#include "selector/ui/TabularEditors.h"
#include "selector/ui/TabularViewWidget.h"
#include "programming/ui/PlayedEarlierPanel.h"
#include "programming/ui/QueueRowsWidget.h"
#include "support/ShellRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// Names sort as listed; types alternate 1, 2, 3 and styles 1, 2 so filters
// have something to do.
QStringList names(int count) {
  // Zero-padded to two digits, so names sort in index order up to 100 dances.
  QStringList out;
  for (int i = 0; i < count; ++i) out << QStringLiteral("Dance %1").arg(i, 2, 10, QLatin1Char('0'));
  return out;
}

// Extra names go after the generated ones and share the same type and style cycle.
struct Fixture : ShellRig {
  explicit Fixture(int count = 6, const QStringList& extra = {}) {
    QStringList lines;
    QStringList all = names(count) + extra;
    for (int i = 0; i < all.size(); ++i) {
      DanceRecord d = dance(all[i]);
      // Index 0 gets type 1, index 1 type 2 and index 2 type 3, so type 2 takes 8 of 24 dances and
      // 4 of 12.
      d.danceType = static_cast<std::uint8_t>(1 + i % 3);
      d.style = static_cast<std::uint8_t>(1 + i % 2);
      lines << lineOf(d);
    }
    openWith(lines);
    showMain();
  }
  SelectorPanel& panel() { return shell.selectorPanel(); }
  SelectorRowsWidget& rows() { return *panel().rows(); }
  SearchBox& search() { return *panel().searchBox(); }
  TabularViewWidget& tabular() { return *panel().tabularView(); }
  QString rowText(int row) { return rows().nameLabel(row)->text(); }
  QTableWidget& table() { return *tabular().table(); }
  // The centre of a table cell in viewport coordinates, where mouse clicks land.
  QPoint cell(int row, int column) {
    return table().visualRect(table().model()->index(row, column)).center();
  }
  // Finds the style radio button by caption, or returns nullptr when no button has that text.
  QRadioButton* styleButton(const QString& caption) {
    for (QRadioButton* b : panel().filters()->findChildren<QRadioButton*>())
      if (b->text() == caption) return b;
    return nullptr;
  }
  // A wheel turned over a widget by `delta` (120 to a notch, less on a touchpad).
  static void turnWheel(QWidget* over, int delta) {
    // Sends one wheel event with no scroll phase, standing in for a single mouse or touchpad
    // report.
    const QPointF at = QPointF(over->rect().center());
    QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &wheel);
  }
  void clickHeader(int column) {
    // Clicks 5 px inside the header section, so the click hits that column and not its left edge.
    QHeaderView* h = table().horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
  }
};

}  // namespace

// Plain clicks append to the queue, and a Shift click puts the dance first. Each change is saved
// to queue.txt as CRLF lines.
TEST(SelectorPanel, ClickingAnActionBoxQueuesTheDanceAndShiftClickPutsItFirst) {
  Fixture f;
  QTest::mouseClick(f.rows().actionBox(1), Qt::LeftButton);
  QTest::mouseClick(f.rows().actionBox(2), Qt::LeftButton);
  QTest::mouseClick(f.rows().actionBox(4), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(f.session.queue().texts(), QStringList({"Dance 04", "Dance 01", "Dance 02"}));
  EXPECT_EQ(f.dir.read("queue.txt"), "Dance 04\r\nDance 01\r\nDance 02\r\n");
  // A click on a blank row does nothing.
  QTest::mouseClick(f.rows().actionBox(10), Qt::LeftButton);
  // A click on an empty row's box queues nothing.
  EXPECT_EQ(f.session.queue().texts().size(), 3);
}

// 23 dances fit without a scroll bar, and a 24th brings it in. The bar runs from -1 to 22, and at
// 22 only row 0 holds a dance. Filtering back under 24 hides the bar again.
TEST(SelectorPanel, RowsFollowTheFiltersAndTheScrollBarAppearsPast23Dances) {
  Fixture small(23);
  EXPECT_FALSE(small.rows().scrollBar()->isVisible());

  Fixture f(24);
  QScrollBar* bar = f.rows().scrollBar();
  EXPECT_TRUE(bar->isVisible());
  // The -1 minimum is the top offset: row 0 then shows Dance 00.
  EXPECT_EQ(bar->minimum(), -1);
  EXPECT_EQ(bar->maximum(), 22);
  bar->setValue(22);
  EXPECT_EQ(f.rowText(0), "Dance 23");
  EXPECT_EQ(f.rowText(1), "");
  EXPECT_FALSE(f.rows().actionBox(1)->isVisible());

  // The type button filters; the found count follows.
  QTest::mouseClick(f.panel().filters()->typeButton(2), Qt::LeftButton);
  // Dances 01, 04, up to 22 are type 2, which makes 8 of 24.
  EXPECT_EQ(f.session.selector().foundCount(), 8);
  EXPECT_EQ(f.panel().filters()->foundLabel()->text(), "8");
  EXPECT_EQ(f.rowText(0), "Dance 01");
  EXPECT_FALSE(bar->isVisible());
}

// Plain text moves the list without filtering. Typing over a selection replaces the whole text.
// Escape does nothing. Enter queues at most twice in a row, and any other key resets that count.
// Shift+Enter with "=" puts a message first.
TEST(SelectorPanel, TheSearchBoxTypingRules) {
  Fixture f(30);
  SearchBox& box = f.search();
  box.setFocus();
  QTest::keyClicks(&box, "dance 2");
  EXPECT_EQ(f.rowText(0), "Dance 20");  // positioned, not filtered
  EXPECT_EQ(f.session.selector().foundCount(), 30);
  // The cursor stays at the end of the 7 typed characters.
  EXPECT_EQ(box.cursorPosition(), 7);

  // Typing over a selection, even a part of it, leaves only that character.
  box.setSelection(2, 3);
  // Only 1 character is selected, yet the whole text is replaced by "x".
  QTest::keyClick(&box, 'x');
  EXPECT_EQ(box.text(), "x");
  EXPECT_EQ(f.session.selector().searchText(), "x");

  // Escape is swallowed; Enter queues, but the same dance only twice running.
  QTest::keyClick(&box, Qt::Key_Escape);
  EXPECT_EQ(box.text(), "x");
  box.selectAll();
  QTest::keyClicks(&box, "*ance 07");
  for (int i = 0; i < 3; ++i) QTest::keyClick(&box, Qt::Key_Return);
  EXPECT_EQ(f.session.queue().texts(), QStringList({"Dance 07", "Dance 07"}));
  // Any other key forgets, and the third Enter queues again.
  QTest::keyClick(&box, Qt::Key_End);
  // End broke the run, so this Enter counts as a first one again.
  QTest::keyClick(&box, Qt::Key_Return);
  EXPECT_EQ(f.session.queue().texts().size(), 3);

  // "=" and Enter puts a message for the display in the queue.
  box.selectAll();
  QTest::keyClicks(&box, "=Tea break");
  QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(f.session.queue().texts().first(), "SHOW:Tea break");
}

// Ctrl+C, Page keys and Ctrl+Shift+C act on the selector even while the search box has focus.
TEST(SelectorPanel, MainWindowKeysClearAndScrollWhateverHasTheFocus) {
  Fixture f(60);
  SearchBox& box = f.search();
  box.setFocus();
  // Type 1 takes every third dance, so 20 of 60.
  QTest::mouseClick(f.panel().filters()->typeButton(1), Qt::LeftButton);
  ASSERT_EQ(f.session.selector().foundCount(), 20);
  QTest::keyClicks(&box, "dance");
  box.selectAll();
  // In the search box Ctrl+C would copy; here it clears the selections.
  QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
  // The type filter and the search text are gone, and all 60 dances are found.
  EXPECT_EQ(f.session.selector().foundCount(), 60);
  EXPECT_EQ(box.text(), "");

  // One page down from the top nears the end, so the rows show the last 23.
  QTest::keyClick(&box, Qt::Key_PageDown);
  // For 60 dances the page lands on 36, so rows 0 to 22 show Dance 37 to 59.
  EXPECT_EQ(f.session.selector().offset(), 36);
  EXPECT_EQ(f.rowText(0), "Dance 37");
  QTest::keyClick(&box, Qt::Key_PageUp);
  EXPECT_EQ(f.session.selector().offset(), -1);

  f.session.selector().filter().repertoireBits = 1;
  f.session.selector().filter().substringSearch = true;
  // The super clear also resets the repertoire bits and substring search, which Ctrl+C keeps.
  QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(f.session.selector().filter().repertoireBits, 0);
  EXPECT_FALSE(f.session.selector().filter().substringSearch);
}

// A crossed-out dance is struck through only while the duplicate warning is on, and turning it on
// updates the rows at once.
TEST(SelectorPanel, DuplicateWarningStrikesThroughPlayedRowsAtOnce) {
  Fixture f;
  f.session.database()[2].crossedOut = true;
  QAction* warning = f.main().duplicateWarningAction();
  // The action's starting state comes from settings, so it is switched off first if needed.
  if (warning->isChecked()) warning->trigger();
  EXPECT_FALSE(f.rows().nameLabel(2)->font().strikeOut());
  warning->trigger();
  EXPECT_TRUE(warning->isChecked());
  EXPECT_TRUE(f.rows().nameLabel(2)->font().strikeOut());
  EXPECT_FALSE(f.rows().nameLabel(1)->font().strikeOut());
  // The switch is also stored in settings as 1.
  EXPECT_EQ(f.session.settings().duplicateWarning[0], 1);
}

// Header sorting works only when the table is locked. While editing, a right press on a cell opens
// the editor for its column, and changes are written to the record. The normal view then filters
// on the new values.
TEST(SelectorPanel, TabularViewSortsWhileLockedAndEditsInPlace) {
  Fixture f(30);
  QTest::mouseClick(f.panel().filters()->tabularButton(), Qt::LeftButton);
  ASSERT_TRUE(f.panel().tabularShown());
  EXPECT_EQ(f.tabular().countLabel()->text(), "30 Dances");
  EXPECT_EQ(f.table().item(0, TabularList::Name)->text(), "Dance 00");

  // Type header: each click brings the next type to the top.
  f.clickHeader(TabularList::Type);
  // Index 1 is the first type-2 dance.
  EXPECT_EQ(f.table().item(0, TabularList::Name)->text(), "Dance 01");  // type 2
  f.clickHeader(TabularList::Type);
  EXPECT_EQ(f.table().item(0, TabularList::Name)->text(), "Dance 02");  // type 3

  // Editing: a right press on a Type cell opens the pick list.
  QTest::mouseClick(f.tabular().editButton(), Qt::LeftButton);
  // While editing, the button reads "lock" and the normal-view button is disabled.
  EXPECT_EQ(f.tabular().editButton()->text(), "lock");
  EXPECT_FALSE(f.tabular().normalViewButton()->isEnabled());
  f.clickHeader(TabularList::Name);  // no sorting while editing
  EXPECT_EQ(f.table().item(0, TabularList::Name)->text(), "Dance 02");
  // The table kept the type-3 order, so row 0 is Dance 02.
  QTest::mouseClick(f.table().viewport(), Qt::RightButton, {}, f.cell(0, TabularList::Type));
  TabularEditors& editors = f.tabular().editors();
  ASSERT_TRUE(editors.isOpen());
  EXPECT_EQ(editors.pickLabel(0)->text(), "Dance 02");
  EXPECT_EQ(editors.pickLabel(1)->text(), "Type");
  EXPECT_FALSE(f.search().isEnabled());
  QListWidget* list = editors.pickList();
  // Item 4 of the pick list sets type 5. The pick list also disables the search box until it
  // closes.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(4)).center());
  EXPECT_FALSE(editors.isOpen());
  EXPECT_TRUE(f.search().isEnabled());
  const int index = f.session.database().findDance("Dance 02");
  // The record is looked up by name, because the table order no longer matches database order.
  EXPECT_EQ(f.session.database().at(index).danceType, 5);

  // The comment editor: Delete is its own while it is open.
  QTest::mouseClick(f.table().viewport(), Qt::RightButton, {}, f.cell(0, TabularList::Comment));
  // The main window reports that an in-place editor is open.
  ASSERT_TRUE(editors.commentOpen());
  EXPECT_TRUE(f.main().inPlaceEditOpen());
  editors.commentBox()->setText("watch the hops");
  QTest::mouseClick(editors.okButton(), Qt::LeftButton);
  EXPECT_EQ(f.session.database().at(index).comment, "watch the hops");

  // A repertoire cell flips at once.
  QTest::mouseClick(f.table().viewport(), Qt::RightButton, {}, f.cell(0, TabularList::Repertoire0 + 2));
  // Repertoire column 2 is bit 2, so the mask becomes 4 and the cell shows "X".
  EXPECT_EQ(f.session.database().at(index).repertoireMask, 4);
  EXPECT_EQ(f.table().item(0, TabularList::Repertoire0 + 2)->text(), "X");

  // Back in the normal view, the dance shows under its new type.
  QTest::mouseClick(f.tabular().editButton(), Qt::LeftButton);
  QTest::mouseClick(f.tabular().normalViewButton(), Qt::LeftButton);
  EXPECT_FALSE(f.panel().tabularShown());
  // A caption is given to type 5's slot for the current database before clicking that button.
  f.session.settings().typeCaptions[static_cast<std::size_t>(
      Settings::typeSlot(f.session.currentDatabase(), 5))] = "Set";
  f.panel().filters()->applyCaptions();
  QTest::mouseClick(f.panel().filters()->typeButton(5), Qt::LeftButton);
  EXPECT_EQ(f.session.selector().foundCount(), 1);
  EXPECT_EQ(f.rowText(0), "Dance 02");
}

// The year slider opens at 2000 the first time and at the last year set after that. The cell
// follows the slider at once, and the record is written on OK.
TEST(SelectorPanel, TheYearSliderStartsAt2000AndThenWhereTheLastEditEnded) {
  Fixture f;
  QTest::mouseClick(f.panel().filters()->tabularButton(), Qt::LeftButton);
  QTest::mouseClick(f.tabular().editButton(), Qt::LeftButton);
  TabularEditors& editors = f.tabular().editors();
  QTest::mouseClick(f.table().viewport(), Qt::RightButton, {}, f.cell(1, TabularList::Year));
  // The table scroll bar stays disabled while the slider is open.
  ASSERT_EQ(editors.yearSlider()->value(), 2000);
  EXPECT_FALSE(f.tabular().scrollBar()->isEnabled());
  editors.yearSlider()->setValue(1987);
  EXPECT_EQ(f.table().item(1, TabularList::Year)->text(), "1987");
  // Another year cell does not react while the slider is open.
  QTest::mouseClick(f.table().viewport(), Qt::RightButton, {}, f.cell(2, TabularList::Year));
  // The right press on row 2 above was ignored, so OK writes only row 1.
  QTest::mouseClick(editors.okButton(), Qt::LeftButton);
  EXPECT_EQ(f.session.database().at(1).yearReleased, 1987);
  EXPECT_EQ(f.session.database().at(2).yearReleased, 0);
  // Opening again on row 2 starts the slider at the 1987 left by the last edit.
  QTest::mouseClick(f.table().viewport(), Qt::RightButton, {}, f.cell(2, TabularList::Year));
  EXPECT_EQ(editors.yearSlider()->value(), 1987);
}

// Moving the pointer onto a selector name hides the Holder panel's trash can.
TEST(SelectorPanel, PointingAtANameTakesTheHoldersTrashCanAway) {
  Fixture f;
  TrashCan* trash = f.shell.programming().holder()->trash();
  trash->show();
  QTest::mouseMove(f.rows().nameLabel(1), QPoint(10, 5));
  EXPECT_FALSE(trash->isVisible());
}

// "All Styles" is checked at the start. After Ctrl+C or Ctrl+S it is checked again, and the style
// filter stays off through later filter changes.
TEST(SelectorPanel, AllStylesIsCheckedFromTheStartAndAfterEveryClear) {
  Fixture f(12);
  Settings& s = f.session.settings();
  // Only the first two style slots get captions, which gives the buttons searched for below.
  s.styleCaptions[static_cast<std::size_t>(Settings::captionSlot(DatabaseId::International, 0))] = "Trad";
  s.styleCaptions[static_cast<std::size_t>(Settings::captionSlot(DatabaseId::International, 1))] = "Modern";
  f.panel().filters()->applyCaptions();
  QRadioButton* all = f.styleButton("All Styles");
  ASSERT_NE(all, nullptr);
  EXPECT_TRUE(all->isChecked());

  // Ctrl+C and Ctrl+S: the style filter goes and stays gone when the next
  // filter changes.
  for (const auto clear : {Qt::Key_C, Qt::Key_S}) {
    f.styleButton("Modern")->click();
    ASSERT_EQ(f.session.selector().filter().styleChoice, 2);
    // The key goes to the search box and is handled as the main window's clear.
    QTest::keyClick(&f.search(), clear, Qt::ControlModifier);
    EXPECT_TRUE(all->isChecked());
    QTest::mouseClick(f.panel().filters()->typeButton(2), Qt::LeftButton);
    // The style choice stays at -1 once another filter changes.
    EXPECT_EQ(f.session.selector().filter().styleChoice, -1);
    // With the style filter off, every type-2 dance is found: 4 of 12.
    EXPECT_EQ(f.session.selector().foundCount(), 4);  // every dance of type 2
  }
}

// The substring box writes settings.substringSearch, and Ctrl+S resets both the box and that
// setting.
TEST(SelectorPanel, SuperClearAlsoClearsTheStoredSubstringSetting) {
  Fixture f;
  QCheckBox* substrings = nullptr;
  for (QCheckBox* b : f.panel().filters()->findChildren<QCheckBox*>())
    if (b->text() == "Search using substrings") substrings = b;
  ASSERT_NE(substrings, nullptr);
  substrings->click();
  ASSERT_EQ(f.session.settings().substringSearch, 1);
  QTest::keyClick(&f.search(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(substrings->isChecked());
  EXPECT_EQ(f.session.settings().substringSearch, 0);  // what the next start reads
}

// Whether a database is opened or a backup restored, the tabular view shows the new five dances
// from row 0. The old scroll position and the editing state do not leave it reading rows that are
// gone.
TEST(SelectorPanel, TheTabularViewFollowsEveryReplacementOfTheDatabase) {
  // Ctrl+D to a database of 5 dances, and a restore of a 5-dance backup,
  // while the table shows rows 6..29 of 30 dances.
  for (const bool restore : {false, true}) {
    Fixture f(30);
    const QByteArray five = fileOfNames({"Erev Ba", "Hineh", "Ma Navu", "Sulam", "Ve David"});
    // The same five names go either into the backup file that the restore reads or into the other
    // database's file.
    f.dir.write(restore ? "dance_data_int_bu.txt" : "dance_data_isr.txt", five);
    f.session.settings().databaseNicknames = {"Folk", "Israeli"};
    QTest::mouseClick(f.panel().filters()->tabularButton(), Qt::LeftButton);
    // Scrolled to row 6 and put in editing, so the replacement happens mid-edit.
    f.tabular().scrollBar()->setValue(6);
    QTest::mouseClick(f.tabular().editButton(), Qt::LeftButton);
    if (restore)
      f.session.restoreFromBackup();
    else
      f.session.selection().openDatabase(DatabaseId::Israeli);
    EXPECT_EQ(f.tabular().countLabel()->text(), "5 Dances") << restore;
    EXPECT_EQ(f.table().item(0, TabularList::Name)->text(), "Erev Ba") << restore;
    EXPECT_EQ(f.table().item(20, TabularList::Name)->text(), "") << restore;
    // An edit on a row past the new end does nothing (and throws nothing).
    QTest::mouseClick(f.table().viewport(), Qt::RightButton, {}, f.cell(20, TabularList::Repertoire0));
    // Row 1 holds Hineh now, and its mask goes from 0 to 1.
    QTest::mouseClick(f.table().viewport(), Qt::RightButton, {}, f.cell(1, TabularList::Repertoire0));
    EXPECT_EQ(f.session.database().at(1).repertoireMask, 1) << restore;
  }
}

// Enter queues the first of the 24 visible rows whose name contains the typed text. With "?" it
// queues row 0, and with no visible match it queues nothing. While editing, Enter toggles
// preferred instead.
TEST(SelectorPanel, EnterInTheTabularViewClicksTheRowThatHoldsTheText) {
  Fixture f(30);
  QTest::mouseClick(f.panel().filters()->tabularButton(), Qt::LeftButton);
  SearchBox& box = f.search();
  box.setFocus();
  struct Case {
    const char* typed;
    int firstRow;        // the table scrolled there before Enter
    const char* queued;  // "" when nothing is queued
  };
  const Case cases[] = {
      {"ance 0", 6, "Dance 06"},  // rows 0..23 show Dance 06..29
      {"?", 5, "Dance 05"},       // row 0, whatever it shows
      {"ance 01", 6, ""},         // not among the 24 rows
  };
  for (const Case& c : cases) {
    const int before = f.session.queue().count();
    box.selectAll();
    QTest::keyClicks(&box, c.typed);
    // The scroll is set after typing, so the rows Enter sees are the ones given in each case.
    f.tabular().scrollBar()->setValue(c.firstRow);
    QTest::keyClick(&box, Qt::Key_Return);
    const QStringList queued = f.session.queue().texts().mid(before);
    EXPECT_EQ(queued, *c.queued ? QStringList{c.queued} : QStringList{}) << c.typed;
  }
  // While editing, Enter flips the dance's bold instead.
  QTest::mouseClick(f.tabular().editButton(), Qt::LeftButton);
  // Dance 10 is row 10 in database order.
  const int before = f.session.queue().count();
  box.selectAll();
  QTest::keyClicks(&box, "ance 10");
  QTest::keyClick(&box, Qt::Key_Return);
  EXPECT_EQ(f.session.queue().count(), before);
  EXPECT_EQ(f.session.database().at(10).preferred, 1);
}

// Small wheel deltas are summed until they make a whole notch, and each of the four lists then
// moves by its own per-notch amount. A notch the other way undoes it.
TEST(SelectorPanel, SmallWheelStepsAddUpToNotches) {
  // A touchpad sends a notch in three steps of 40; each list moves by one
  // notch's amount once the three have arrived.
  Fixture f(60);
  // Every list starts away from its top, so a step down is visible.
  f.session.selector().setOffset(20);
  // Thirty entries each in the holder and the played log give both lists room to scroll.
  for (int i = 0; i < 30; ++i) f.session.holder().appendSlot({QString("Dance %1").arg(i, 2, 10, QChar('0')), 1, false, false});
  for (int i = 0; i < 30; ++i) f.session.playedLog().append(QString("Dance %1").arg(i, 2, 10, QChar('0')));
  PlayedEarlierPanel* played = f.shell.programming().playedEarlier();
  QScrollBar* playedBar = played->scrollBar();
  playedBar->setValue(10);
  f.session.holder().setOffset(10);
  QTest::mouseClick(f.panel().filters()->tabularButton(), Qt::LeftButton);
  // The tabular table is set to row 10 after switching to the tabular view.
  f.session.selector().tabular().setFirstRow(10);

  struct Case {
    const char* what;
    QWidget* over;
    std::function<int()> position;
    int afterOneNotchDown;
  };
  // Per notch, the selector and tabular rows move 3, and the holder and the Played Earlier list
  // move 5.
  const Case cases[] = {
      {"Selector rows", f.panel().rows(), [&] { return f.session.selector().offset(); }, 23},
      {"tabular rows", f.table().viewport(), [&] { return f.session.selector().tabular().firstRow(); }, 13},
      {"Holder rows", f.shell.programming().holder()->rows(), [&] { return f.session.holder().offset(); }, 15},
      {"Played Earlier", played->box(3), [&] { return playedBar->value(); }, 15},
  };
  for (const Case& c : cases) {
    const int before = c.position();
    // Two steps of 40 make 80, short of a notch, so nothing moves yet.
    Fixture::turnWheel(c.over, -40);
    Fixture::turnWheel(c.over, -40);
    EXPECT_EQ(c.position(), before) << c.what;
    Fixture::turnWheel(c.over, -40);
    EXPECT_EQ(c.position(), c.afterOneNotchDown) << c.what;
    // A whole notch up brings it back; the direction change drops no notch.
    Fixture::turnWheel(c.over, 120);
    // The 120 up is one whole notch, with no partial step left over from the earlier steps down.
    EXPECT_EQ(c.position(), before) << c.what;
  }
}
