/*
 * Exercises CountryHierarchy, which edits the sixteen country-region slots in the session settings
 * as rows of a region name and a country list. Each test fills the rows from the stored slots,
 * edits them, saves, and then reads back the slots, the settings file on disk and the Selector's
 * country drop-down. The fixture opens a four-dance table whose countries include both "Serbia"
 * and "Serbian", so the tests can show that a region matches whole country names only.
 */
#include <gtest/gtest.h>

#include "core/TextFile.h"
#include "maintenance/CountryHierarchy.h"
#include "support/SessionRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

struct CountryHierarchyTest : ::testing::Test {
  // Each dance gets its own country; "Serbian" sits next to "Serbia" so that a prefix match would
  // show up as an extra find.
  void SetUp() override {
    QStringList lines;
    for (const auto& [name, country] :
         std::initializer_list<std::pair<QString, QString>>{{"Kolo", "Serbia"},
                                                            {"Drmes", "Croatia"},
                                                            {"Srbijanka", "Serbian"},
                                                            {"Syrtos", "Greece"}}) {
      DanceRecord r = dance(name);
      r.country = country;
      lines << lineOf(r);
    }
    rig.openWith(lines);
    // Opening the table may raise dialogs, and the tests compare the full dialog list, so it
    // starts empty.
    rig.dialogs.clear();
  }
  // Display names of the Selector's current finds, in the order the Selector keeps them.
  QStringList found() {
    QStringList out;
    const DanceDatabase& db = rig.session.database();
    for (int i : rig.session.selector().found()) out << db.at(i).displayName;
    return out;
  }
  // Lines 37-52 of the settings file as it is on the disk now.
  QStringList regionLinesOnDisk() const {
    const auto lines = textfile::readLines(rig.dir.file("kestra_player.ini"));
    return lines && lines->size() >= 52 ? lines->mid(36, 16) : QStringList();
  }

  SessionRig rig;
};

}  // namespace

TEST_F(CountryHierarchyTest, RowsComeFromTheRegionLines) {
  Settings::Texts16& stored = rig.session.settings().countryRegions;
  // Stored form is a leading space, the name, then the countries in parentheses; the trailing ", "
  // is kept as part of the countries.
  stored[0] = " Balkans (Serbia, Croatia, )";
  stored[2] = " Nordic (Sweden, Norway)";
  stored[3] = " Odd";               // typed by hand, without a list
  stored[4] = " Tail (Spain, Portugal";  // the closing parenthesis missing
  CountryHierarchy h(rig.session);
  // Row 5 is selected before fill, so the expected row 0 afterwards shows that fill resets the
  // selection.
  h.selectRow(5);
  h.fill();
  // Slot 1 was never set, so row 1 comes back with an empty region. A line without parentheses
  // gives a name and no countries, and a missing closing parenthesis still yields the list.
  EXPECT_EQ(h.selectedRow(), 0);
  EXPECT_EQ(h.row(0).region, "Balkans");
  EXPECT_EQ(h.row(0).countries, "Serbia, Croatia, ");
  EXPECT_EQ(h.row(1).region, "");
  EXPECT_EQ(h.row(2).countries, "Sweden, Norway");
  EXPECT_EQ(h.row(3).region, "Odd");
  EXPECT_EQ(h.row(3).countries, "");
  EXPECT_EQ(h.row(4).countries, "Spain, Portugal");
  // The drop-down list offers countries only.
  EXPECT_EQ(h.countryChoices(), QStringList({"Croatia", "Greece", "Serbia", "Serbian"}));
}

// Covers adding countries to named rows, saving twice without doubling, writing to disk at once,
// and matching whole country names.
TEST_F(CountryHierarchyTest, ARegionFindsItsCountriesAndSurvivesSavingTwice) {
  CountryHierarchy h(rig.session);
  h.fill();
  // Choosing a country before naming the row is refused.
  EXPECT_FALSE(h.addCountry("Serbia"));
  // The refusal raises exactly one dialog, and the row's countries stay empty.
  EXPECT_EQ(rig.dialogs.texts(), QStringList({"The Region must not be blank"}));
  EXPECT_EQ(h.row(0).countries, "");

  h.setRegion(0, "Balkans");
  ASSERT_TRUE(h.addCountry("Serbia"));
  ASSERT_TRUE(h.addCountry("Croatia"));
  h.selectRow(2);
  h.setRegion(2, "Greek");
  h.addCountry("Greece");
  // A country filter is set before the save, so the save can be seen to put "All Countries" back.
  rig.session.selector().filter().countryText = "Greece";
  rig.session.selector().applyFilters();
  ASSERT_TRUE(h.save());
  // A second save of the same rows must give the same stored lines, not append the countries
  // again.
  ASSERT_TRUE(h.save());  // again: nothing doubles

  EXPECT_EQ(rig.session.settings().countryRegions[0], " Balkans (Serbia, Croatia, )");
  EXPECT_EQ(rig.session.settings().countryRegions[2], " Greek (Greece, )");
  // Written at once, not only at exit.
  const QStringList disk = regionLinesOnDisk();
  ASSERT_EQ(disk.size(), 16);
  EXPECT_EQ(disk[0], " Balkans (Serbia, Croatia, )");
  // Slot 1 was never named, so its line on disk is blank.
  EXPECT_EQ(disk[1], "");
  EXPECT_EQ(disk[2], " Greek (Greece, )");

  // "All Countries" chosen afresh; the regions in slot order under one "  ALL".
  EXPECT_EQ(rig.session.selector().filter().countryText, SelectorFilter::kAllCountries);
  EXPECT_EQ(found().size(), 4);
  // "  ALL" comes first, then the regions in slot order, then the plain countries sorted.
  EXPECT_EQ(rig.session.selector().countryEntries(),
            QStringList({"  ALL", " Balkans (Serbia, Croatia, )", " Greek (Greece, )", "Croatia",
                         "Greece", "Serbia", "Serbian"}));

  // The region finds Serbia and Croatia, not "Serbian".
  rig.session.selector().filter().countryText = " Balkans (Serbia, Croatia, )";
  rig.session.selector().applyFilters();
  // Serbia and Croatia match Kolo and Drmes; Srbijanka's "Serbian" does not match, so only two
  // finds remain.
  EXPECT_EQ(found(), QStringList({"Drmes", "Kolo"}));
  EXPECT_TRUE(rig.dialogs.texts().size() == 1);  // only the blank-region message
}

// Covers removal by emptying a name, and the two kinds of text that a save refuses without
// changing any slot.
TEST_F(CountryHierarchyTest, EmptyingANameRemovesTheRegionAndAParenthesisIsRefused) {
  Settings::Texts16& stored = rig.session.settings().countryRegions;
  stored[0] = " Balkans (Serbia, )";
  stored[3] = " Greek (Greece, )";
  CountryHierarchy h(rig.session);
  h.fill();
  h.setRegion(3, "");
  ASSERT_TRUE(h.save());
  EXPECT_EQ(stored[3], "");
  // value(3) gives an empty string even if the read fails, so countryEntries is checked as well.
  EXPECT_EQ(regionLinesOnDisk().value(3), "");
  EXPECT_FALSE(rig.session.selector().countryEntries().contains(" Greek (Greece, )"));

  // A name with "(" would come back cut short: the save refuses it and
  // changes nothing.
  h.setRegion(1, "Alps (high");
  rig.dialogs.clear();
  EXPECT_FALSE(h.save());
  EXPECT_EQ(rig.dialogs.texts(), QStringList({CountryHierarchy::parenthesisWarning()}));
  EXPECT_EQ(stored[1], "");
  // So does a text the settings file cannot hold on one line.
  h.setRegion(1, "Alps");
  // A line break would split the slot across two lines of the settings file.
  h.setCountries(1, "Austria\nSwitzerland");
  rig.dialogs.clear();
  EXPECT_FALSE(h.save());
  ASSERT_EQ(rig.dialogs.texts().size(), 1u);
  EXPECT_TRUE(rig.dialogs.lastText().startsWith("The region \"Alps\" contains unsupported"));
  EXPECT_EQ(stored[1], "");
}

// Saving lines that were read back unchanged must rewrite the settings file byte for byte, even
// for a hand-typed line whose parentheses hold no country list.
TEST_F(CountryHierarchyTest, StoredLinesRoundTripByteForByte) {
  Settings::Texts16& stored = rig.session.settings().countryRegions;
  stored[0] = " Balkans (Serbia, Croatia, )";
  stored[5] = " Nordic (Sweden, Norway)";
  stored[15] = " Last (typed by hand)";
  rig.session.rewriteSessionSettings();
  const QByteArray before = rig.dir.read("kestra_player.ini");

  Settings fromFile;
  // A separate store reads the file that rewriteSessionSettings just wrote, so the comparison
  // tests the parser and not the values in memory.
  SettingsStore(rig.dir.path(), rig.dialogs).readForSetup(fromFile);
  EXPECT_EQ(fromFile.countryRegions, stored);

  // Clearing first makes sure the slots now hold only what came from the file.
  stored = {};
  stored = fromFile.countryRegions;
  CountryHierarchy h(rig.session);
  h.fill();
  ASSERT_TRUE(h.save());
  EXPECT_EQ(rig.dir.read("kestra_player.ini"), before);
}
