/*
 * Drives the Country Hierarchy window from the main menu: it shows a stored region, picks a row,
 * refuses a country before a region name, and warns about a parenthesis in a name. It then builds
 * a new region, empties the old one and saves. After the save, the Selector's country filter must
 * list regions and countries in their new form. menuEntry and itemsOf are small lookups for the
 * menu action and the combo box items.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "maintenance/ui/CountryHierarchyWindow.h"
#include "selector/ui/SelectorFiltersWidget.h"
#include "selector/ui/SelectorPanel.h"
#include "support/ShellRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

QAction* menuEntry(MainWindow& main, const QString& text) {
  // Searches every menu under the menu bar for an action whose text matches exactly; returns
  // nullptr when none matches, which the test checks with ASSERT_NE.
  for (QMenu* m : main.menuBar()->findChildren<QMenu*>())
    for (QAction* a : m->actions())
      if (a->text() == text) return a;
  return nullptr;
}

QStringList itemsOf(const QComboBox* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  return out;
}

}  // namespace

TEST(CountryHierarchyWindow, TypedRegionsWithChosenCountriesReachTheSelectorsList) {
  ShellRig f;
  DanceRecord kolo = dance("Kolo");
  kolo.country = "Serbia";
  DanceRecord drmes = dance("Drmes");
  drmes.country = "Croatia";
  f.openWith({lineOf(kolo), lineOf(drmes), lineOf(dance("Pravo"))});
  // Stored as name plus bracketed countries; the window splits it into "Old" and "Bulgaria, ".
  f.session.settings().countryRegions[1] = " Old (Bulgaria, )";
  f.showMain();
  f.dialogs.clear();

  QAction* entry = menuEntry(f.main(), "Country Hierarchy");
  ASSERT_NE(entry, nullptr);
  entry->trigger();
  CountryHierarchyWindow& w = f.shell.hierarchyWindow();
  ASSERT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), "Define Country Hierarchy");
  EXPECT_EQ(w.regionBox(1)->text(), "Old");
  EXPECT_EQ(w.countriesBox(1)->text(), "Bulgaria, ");
  // Bulgaria comes from the region, Croatia and Serbia from the dances. Pravo has no country and
  // adds nothing.
  EXPECT_EQ(itemsOf(w.countryList()), QStringList({"Bulgaria", "Croatia", "Serbia"}));

  // Row 2 clicked: its boxes turn white and the list moves beside it.
  QTest::mouseClick(w.regionBox(2), Qt::LeftButton);
  EXPECT_EQ(w.hierarchy().selectedRow(), 2);
  EXPECT_EQ(w.regionBox(2)->palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_NE(w.regionBox(0)->palette().color(QPalette::Base), QColor(Qt::white));
  EXPECT_EQ(w.countryList()->y(), w.regionBox(2)->y());

  // A country before a name: refused.
  w.countryList()->setCurrentIndex(2);
  Q_EMIT w.countryList()->activated(2);
  EXPECT_EQ(f.dialogs.texts(), QStringList({"The Region must not be blank"}));
  EXPECT_EQ(w.countriesBox(2)->text(), "");

  // A parenthesis is warned about while typing.
  f.dialogs.clear();
  // The "(" raises the warning once; after Backspace, the rest of the typing raises nothing.
  QTest::keyClicks(w.regionBox(2), "Balk(");
  EXPECT_EQ(f.dialogs.texts(), QStringList({CountryHierarchy::parenthesisWarning()}));
  QTest::keyClick(w.regionBox(2), Qt::Key_Backspace);
  QTest::keyClicks(w.regionBox(2), "ans");
  EXPECT_EQ(f.dialogs.texts().size(), 1);
  // Serbia (index 2) then Croatia (index 1) are added in the order picked, each followed by ", ".
  for (int i : {2, 1}) {
    w.countryList()->setCurrentIndex(i);
    Q_EMIT w.countryList()->activated(i);
  }
  EXPECT_EQ(w.countriesBox(2)->text(), "Serbia, Croatia, ");

  // The old region is emptied by hand, then saved.
  QTest::mouseClick(w.regionBox(1), Qt::LeftButton);
  w.regionBox(1)->selectAll();
  QTest::keyClick(w.regionBox(1), Qt::Key_Delete);
  QTest::mouseClick(w.saveButton(), Qt::LeftButton);
  EXPECT_TRUE(w.isVisible());  // the window stays open

  QComboBox* selectorCountries = f.shell.selectorPanel().filters()->findChild<QComboBox*>("countryBox");
  ASSERT_NE(selectorCountries, nullptr);
  // "  ALL" comes first, regions follow with their countries in brackets, then the single
  // countries.
  EXPECT_EQ(itemsOf(selectorCountries),
            QStringList({"  ALL", " Balkans (Serbia, Croatia, )", "Bulgaria", "Croatia", "Serbia"}));
  EXPECT_EQ(selectorCountries->currentText(), "  ALL");
  // After the save the filter is back on ALL, so all three dances are found.
  EXPECT_EQ(f.session.selector().foundCount(), 3);
}
