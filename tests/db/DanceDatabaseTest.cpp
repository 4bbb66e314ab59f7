#include <QDir>
#include <algorithm>

#include <gtest/gtest.h>

#include "db/DanceDatabase.h"
#include "db/DuplicateTag.h"
#include "db/ListOrder.h"

using namespace kestra;

TEST(DuplicateTag, RecognisesOnlyTwoDigitTagsAfterANonEmptyBase) {
  struct Case {
    const char* name;
    const char* base;
    int tag;
  };
  for (const Case& c :
       {Case{"Hora#07", "Hora", 7}, Case{"Hora#99", "Hora", 99}, Case{"Hora#7", "Hora#7", 0},
        Case{"Hora#123", "Hora#123", 0}, Case{"#05", "#05", 0}, Case{"Hora#00", "Hora#00", 0},
        Case{"Hora#1a", "Hora#1a", 0}, Case{"A#B#12", "A#B", 12}, Case{"Hora", "Hora", 0},
        Case{"Hora#99#01", "Hora#99", 1}}) {
    const SplitName s = splitDuplicateTag(c.name);
    EXPECT_EQ(s.base, c.base) << c.name;
    EXPECT_EQ(s.tag, c.tag) << c.name;
  }
  EXPECT_EQ(withDuplicateTag("Kolo", 1), "Kolo#01");
  EXPECT_EQ(withDuplicateTag("Kolo", 42), "Kolo#42");
}

TEST(ListOrder, SortsCaseInsensitivelyAndPutsAccentsBesideTheirLetters) {
  const ListOrder order(QLocale(QLocale::English, QLocale::UnitedStates));
  QStringList names = {"cherry", "Banana", "apple", QString::fromUtf8("\u00c1rpa"), "Bz"};
  std::sort(names.begin(), names.end(),
            [&](const QString& a, const QString& b) { return order.lessThan(a, b); });
  EXPECT_EQ(names,
            QStringList({"apple", QString::fromUtf8("\u00c1rpa"), "Banana", "Bz", "cherry"}));
}

class FindDanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* n : {"Alunelul", "Hora", "Hora#01", "Zemer Atik"}) {
      DanceRecord r;
      r.displayName = n;
      db.append(r);
    }
  }
  DanceDatabase db;
};

TEST_F(FindDanceTest, ExactLookupIsCaseSensitive) {
  EXPECT_EQ(db.findDance("Hora"), 1);
  EXPECT_EQ(db.findDance("Hora#01"), 2);
  EXPECT_GE(db.findDance("hora"), db.count());
  EXPECT_GE(db.findDance("Nope"), db.count());
  EXPECT_GE(db.findDance(""), db.count());
}

TEST_F(FindDanceTest, PrefixMatchComparesTheUpperCasedStart) {
  EXPECT_EQ(db.findDance("HOR", true), 1);
  EXPECT_EQ(db.findDance("ZEMER", true), 3);
  EXPECT_GE(db.findDance("ZEMER ATIKS", true), db.count());
}

TEST_F(FindDanceTest, TheSlotAfterTheLastRecordIsEmpty) {
  EXPECT_TRUE(db.at(db.count()).displayName.isEmpty());
  EXPECT_TRUE(db.at(db.count()).fullPath() == QString(QDir::separator()));
}
