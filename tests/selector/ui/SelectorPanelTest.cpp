#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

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
#include "support/ShellRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// Names sort as listed; types alternate 1, 2, 3 so filters have something
// to do.
QStringList names(int count) {
  QStringList out;
  for (int i = 0; i < count; ++i) out << QStringLiteral("Dance %1").arg(i, 2, 10, QLatin1Char('0'));
  return out;
}

struct Fixture : ShellRig {
  explicit Fixture(int count = 6, const QStringList& extra = {}) {
    QStringList lines;
    QStringList all = names(count) + extra;
    for (int i = 0; i < all.size(); ++i) {
      DanceRecord d = dance(all[i]);
      d.danceType = static_cast<std::uint8_t>(1 + i % 3);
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
  QPoint cell(int row, int column) {
    return table().visualRect(table().model()->index(row, column)).center();
  }
  void clickHeader(int column) {
    QHeaderView* h = table().horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
  }
};

}  // namespace

TEST(SelectorPanel, ClickingAnActionBoxQueuesTheDanceAndShiftClickPutsItFirst) {
  Fixture f;
  QTest::mouseClick(f.rows().actionBox(1), Qt::LeftButton);
  QTest::mouseClick(f.rows().actionBox(2), Qt::LeftButton);
  QTest::mouseClick(f.rows().actionBox(4), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(f.session.queue().texts(), QStringList({"Dance 04", "Dance 01", "Dance 02"}));
  EXPECT_EQ(f.dir.read("queue.txt"), "Dance 04\r\nDance 01\r\nDance 02\r\n");
  // A click on a blank row does nothing.
  QTest::mouseClick(f.rows().actionBox(10), Qt::LeftButton);
  EXPECT_EQ(f.session.queue().texts().size(), 3);
}

TEST(SelectorPanel, RowsFollowTheFiltersAndTheScrollBarAppearsPast23Dances) {
  Fixture small(23);
  EXPECT_FALSE(small.rows().scrollBar()->isVisible());

  Fixture f(24);
  QScrollBar* bar = f.rows().scrollBar();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->minimum(), -1);
  EXPECT_EQ(bar->maximum(), 22);
  bar->setValue(22);
  EXPECT_EQ(f.rowText(0), "Dance 23");
  EXPECT_EQ(f.rowText(1), "");
  EXPECT_FALSE(f.rows().actionBox(1)->isVisible());

  // The type button filters; the found count follows.
  QTest::mouseClick(f.panel().filters()->typeButton(2), Qt::LeftButton);
  EXPECT_EQ(f.session.selector().foundCount(), 8);
  EXPECT_EQ(f.panel().filters()->foundLabel()->text(), "8");
  EXPECT_EQ(f.rowText(0), "Dance 01");
  EXPECT_FALSE(bar->isVisible());
}

TEST(SelectorPanel, TheSearchBoxTypingRules) {
  Fixture f(30);
  SearchBox& box = f.search();
  box.setFocus();
  QTest::keyClicks(&box, "dance 2");
  EXPECT_EQ(f.rowText(0), "Dance 20");  // positioned, not filtered
  EXPECT_EQ(f.session.selector().foundCount(), 30);
  EXPECT_EQ(box.cursorPosition(), 7);

  // Typing over a selection, even a part of it, leaves only that character.
  box.setSelection(2, 3);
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
  QTest::keyClick(&box, Qt::Key_Return);
  EXPECT_EQ(f.session.queue().texts().size(), 3);

  // "=" and Enter puts a message for the display in the queue.
  box.selectAll();
  QTest::keyClicks(&box, "=Tea break");
  QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(f.session.queue().texts().first(), "SHOW:Tea break");
}

TEST(SelectorPanel, MainWindowKeysClearAndScrollWhateverHasTheFocus) {
  Fixture f(60);
  SearchBox& box = f.search();
  box.setFocus();
  QTest::mouseClick(f.panel().filters()->typeButton(1), Qt::LeftButton);
  ASSERT_EQ(f.session.selector().foundCount(), 20);
  QTest::keyClicks(&box, "dance");
  box.selectAll();
  // In the search box Ctrl+C would copy; here it clears the selections.
  QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(f.session.selector().foundCount(), 60);
  EXPECT_EQ(box.text(), "");

  // One page down from the top nears the end, so the rows show the last 23.
  QTest::keyClick(&box, Qt::Key_PageDown);
  EXPECT_EQ(f.session.selector().offset(), 36);
  EXPECT_EQ(f.rowText(0), "Dance 37");
  QTest::keyClick(&box, Qt::Key_PageUp);
  EXPECT_EQ(f.session.selector().offset(), -1);

  f.session.selector().filter().repertoireBits = 1;
  f.session.selector().filter().substringSearch = true;
  QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(f.session.selector().filter().repertoireBits, 0);
  EXPECT_FALSE(f.session.selector().filter().substringSearch);
}

TEST(SelectorPanel, DuplicateWarningStrikesThroughPlayedRowsAtOnce) {
  Fixture f;
  f.session.database()[2].crossedOut = true;
  QAction* warning = f.main().duplicateWarningAction();
  if (warning->isChecked()) warning->trigger();
  EXPECT_FALSE(f.rows().nameLabel(2)->font().strikeOut());
  warning->trigger();
  EXPECT_TRUE(warning->isChecked());
  EXPECT_TRUE(f.rows().nameLabel(2)->font().strikeOut());
  EXPECT_FALSE(f.rows().nameLabel(1)->font().strikeOut());
  EXPECT_EQ(f.session.settings().duplicateWarning[0], 1);
}

TEST(SelectorPanel, TabularViewSortsWhileLockedAndEditsInPlace) {
  Fixture f(30);
  QTest::mouseClick(f.panel().filters()->tabularButton(), Qt::LeftButton);
  ASSERT_TRUE(f.panel().tabularShown());
  EXPECT_EQ(f.tabular().countLabel()->text(), "30 Dances");
  EXPECT_EQ(f.table().item(0, TabularList::Name)->text(), "Dance 00");

  // Type header: each click brings the next type to the top.
  f.clickHeader(TabularList::Type);
  EXPECT_EQ(f.table().item(0, TabularList::Name)->text(), "Dance 01");  // type 2
  f.clickHeader(TabularList::Type);
  EXPECT_EQ(f.table().item(0, TabularList::Name)->text(), "Dance 02");  // type 3

  // Editing: a right press on a Type cell opens the pick list.
  QTest::mouseClick(f.tabular().editButton(), Qt::LeftButton);
  EXPECT_EQ(f.tabular().editButton()->text(), "lock");
  EXPECT_FALSE(f.tabular().normalViewButton()->isEnabled());
  f.clickHeader(TabularList::Name);  // no sorting while editing
  EXPECT_EQ(f.table().item(0, TabularList::Name)->text(), "Dance 02");
  QTest::mouseClick(f.table().viewport(), Qt::RightButton, {}, f.cell(0, TabularList::Type));
  TabularEditors& editors = f.tabular().editors();
  ASSERT_TRUE(editors.isOpen());
  EXPECT_EQ(editors.pickLabel(0)->text(), "Dance 02");
  EXPECT_EQ(editors.pickLabel(1)->text(), "Type");
  EXPECT_FALSE(f.search().isEnabled());
  QListWidget* list = editors.pickList();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(4)).center());
  EXPECT_FALSE(editors.isOpen());
  EXPECT_TRUE(f.search().isEnabled());
  const int index = f.session.database().findDance("Dance 02");
  EXPECT_EQ(f.session.database().at(index).danceType, 5);

  // The comment editor: Delete is its own while it is open.
  QTest::mouseClick(f.table().viewport(), Qt::RightButton, {}, f.cell(0, TabularList::Comment));
  ASSERT_TRUE(editors.commentOpen());
  EXPECT_TRUE(f.main().inPlaceEditOpen());
  editors.commentBox()->setText("watch the hops");
  QTest::mouseClick(editors.okButton(), Qt::LeftButton);
  EXPECT_EQ(f.session.database().at(index).comment, "watch the hops");

  // A repertoire cell flips at once.
  QTest::mouseClick(f.table().viewport(), Qt::RightButton, {}, f.cell(0, TabularList::Repertoire0 + 2));
  EXPECT_EQ(f.session.database().at(index).repertoireMask, 4);
  EXPECT_EQ(f.table().item(0, TabularList::Repertoire0 + 2)->text(), "X");

  // Back in the normal view, the dance shows under its new type.
  QTest::mouseClick(f.tabular().editButton(), Qt::LeftButton);
  QTest::mouseClick(f.tabular().normalViewButton(), Qt::LeftButton);
  EXPECT_FALSE(f.panel().tabularShown());
  f.session.settings().typeCaptions[static_cast<std::size_t>(
      Settings::typeSlot(f.session.currentDatabase(), 5))] = "Set";
  f.panel().filters()->applyCaptions();
  QTest::mouseClick(f.panel().filters()->typeButton(5), Qt::LeftButton);
  EXPECT_EQ(f.session.selector().foundCount(), 1);
  EXPECT_EQ(f.rowText(0), "Dance 02");
}

TEST(SelectorPanel, TheYearSliderStartsAt2000AndThenWhereTheLastEditEnded) {
  Fixture f;
  QTest::mouseClick(f.panel().filters()->tabularButton(), Qt::LeftButton);
  QTest::mouseClick(f.tabular().editButton(), Qt::LeftButton);
  TabularEditors& editors = f.tabular().editors();
  QTest::mouseClick(f.table().viewport(), Qt::RightButton, {}, f.cell(1, TabularList::Year));
  ASSERT_EQ(editors.yearSlider()->value(), 2000);
  EXPECT_FALSE(f.tabular().scrollBar()->isEnabled());
  editors.yearSlider()->setValue(1987);
  EXPECT_EQ(f.table().item(1, TabularList::Year)->text(), "1987");
  // Another year cell does not react while the slider is open.
  QTest::mouseClick(f.table().viewport(), Qt::RightButton, {}, f.cell(2, TabularList::Year));
  QTest::mouseClick(editors.okButton(), Qt::LeftButton);
  EXPECT_EQ(f.session.database().at(1).yearReleased, 1987);
  EXPECT_EQ(f.session.database().at(2).yearReleased, 0);
  QTest::mouseClick(f.table().viewport(), Qt::RightButton, {}, f.cell(2, TabularList::Year));
  EXPECT_EQ(editors.yearSlider()->value(), 1987);
}

TEST(SelectorPanel, PointingAtANameTakesTheHoldersTrashCanAway) {
  Fixture f;
  TrashCan* trash = f.shell.programming().holder()->trash();
  trash->show();
  QTest::mouseMove(f.rows().nameLabel(1), QPoint(10, 5));
  EXPECT_FALSE(trash->isVisible());
}
