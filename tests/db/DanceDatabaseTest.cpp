/*
 * Checks the dance database's name handling: splitting and adding the two-digit "#nn" duplicate
 * tags, the locale list order, and findDance, which looks a name up exactly or by an upper-cased
 * prefix. A random run of appends, inserts, removes and renames compares findDance with a plain
 * scan after every step, so any index the lookup keeps must follow each change. revision() must
 * grow with every change. insertionPoint places a new name by the list order.
 */
#include <QDir>
#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "core/Cp1252.h"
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
  // A tag counts only when it is exactly two digits, not 00, after a non-empty base. Only the last
  // '#' is looked at, so "Hora#99#01" keeps "Hora#99" as its base.
  for (const Case& c :
       {Case{"Hora#07", "Hora", 7}, Case{"Hora#99", "Hora", 99}, Case{"Hora#7", "Hora#7", 0},
        Case{"Hora#123", "Hora#123", 0}, Case{"#05", "#05", 0}, Case{"Hora#00", "Hora#00", 0},
        Case{"Hora#1a", "Hora#1a", 0}, Case{"A#B#12", "A#B", 12}, Case{"Hora", "Hora", 0},
        Case{"Hora#99#01", "Hora#99", 1}}) {
    const SplitName s = splitDuplicateTag(c.name);
    EXPECT_EQ(s.base, c.base) << c.name;
    EXPECT_EQ(s.tag, c.tag) << c.name;
  }
  // Tags are zero-padded to two digits.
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
  // A miss returns an index at or past count(), not a negative one.
  EXPECT_GE(db.findDance("hora"), db.count());
  EXPECT_GE(db.findDance("Nope"), db.count());
  EXPECT_GE(db.findDance(""), db.count());
}

TEST_F(FindDanceTest, PrefixMatchComparesTheUpperCasedStart) {
  // The query is already upper case, and only the start of each name is upper-cased for the
  // comparison. "HOR" matches "Hora" at 1, the first such record.
  EXPECT_EQ(db.findDance("HOR", true), 1);
  EXPECT_EQ(db.findDance("ZEMER", true), 3);
  // A query longer than every name matches nothing.
  EXPECT_GE(db.findDance("ZEMER ATIKS", true), db.count());
}

TEST(FindDancePrefix, UpperCasesWithinTheCodePageKeepingTheLength) {
  // "\u00df" has no capital of one letter and "\u00b5"'s is Greek: both stay.
  DanceDatabase db;
  for (const char* name : {"Stra\u00dfe Polka", "\u00b5 Dance", "\u0161ira \u00ff"}) {
    DanceRecord r;
    r.displayName = QString::fromUtf8(name);
    db.append(r);
  }
  EXPECT_EQ(db.findDance(QString::fromUtf8("STRA\u00dfE"), true), 0);
  // The comparison goes character by character, so "STRASSE" misses the upper-cased "STRAßE".
  EXPECT_GE(db.findDance("STRASSE", true), db.count());
  EXPECT_EQ(db.findDance(QString::fromUtf8("\u00b5 DANCE"), true), 1);
  EXPECT_EQ(db.findDance(QString::fromUtf8("\u0160IRA \u0178"), true), 2);
}

TEST_F(FindDanceTest, TheSlotAfterTheLastRecordIsEmpty) {
  // at(count()) is allowed and returns an empty record, whose fullPath is just the separator.
  EXPECT_TRUE(db.at(db.count()).displayName.isEmpty());
  EXPECT_TRUE(db.at(db.count()).fullPath() == QString(QDir::separator()));
}

namespace {

// The lookup as a scan from index 0 would do it.
int scanFor(const DanceDatabase& db, const QString& name, bool prefix) {
  // An exact match returns its first index. A prefix match needs the name to be at least as long
  // as the query and is compared after upper-casing the name's start.
  for (int i = 0; i < db.count(); ++i) {
    const QString& c = db.at(i).displayName;
    if (c == name) return i;
    if (prefix && c.size() >= name.size() && cp1252::toUpper(c.left(name.size())) == name) return i;
  }
  // A miss gives exactly count(), which findDance must match.
  return db.count();
}

}  // namespace

TEST(DanceDatabaseLookup, FollowsEveryInsertRemoveRenameAndAppend) {
  DanceDatabase db;
  std::mt19937 rng(7);
  // The pool mixes case variants, a tagged name, a non-ASCII name, names that are prefixes of each
  // other and an empty string, so lookups meet duplicates and near misses.
  const QStringList pool = {"Hora", "hora", "Hora#01", "Kolo", QString::fromUtf8("Straße"),
                            "Ersko", "Ers", "Zemer", "", "Horah"};
  const auto pick = [&] { return pool[static_cast<int>(rng() % pool.size())]; };
  for (int step = 0; step < 2000; ++step) {
    // Case 4 changes nothing, so some steps only re-check the lookups.
    switch (rng() % 5) {
      case 0: {
        DanceRecord r;
        r.displayName = pick();
        db.append(r);
        break;
      }
      case 1: {
        DanceRecord r;
        r.displayName = pick();
        // The insert index may equal count(), which places the record last.
        db.insert(static_cast<int>(rng() % (db.count() + 1)), r);
        break;
      }
      case 2:
        if (db.count() > 0) db.remove(static_cast<int>(rng() % db.count()));
        break;
      case 3:
        if (db.count() > 0) db.rename(static_cast<int>(rng() % db.count()), pick());
        break;
      default:
        break;
    }
    // Every name of the pool, exact and as an upper-cased prefix.
    for (const QString& name : pool) {
      ASSERT_EQ(db.findDance(name), scanFor(db, name, false)) << step << " " << name.toStdString();
      // The first three upper-cased characters make the prefix query; the empty name gives an
      // empty query.
      const QString upper = cp1252::toUpper(name).left(3);
      ASSERT_EQ(db.findDance(upper, true), scanFor(db, upper, true)) << step;
    }
  }
}

TEST(DanceDatabaseLookup, InsertRemoveAndRenameMoveTheRevision) {
  DanceDatabase db;
  DanceRecord r;
  r.displayName = "A";
  db.append(r);
  quint64 rev = db.revision();
  db.insert(0, r);
  EXPECT_GT(db.revision(), rev);
  rev = db.revision();
  db.rename(0, "B");
  EXPECT_GT(db.revision(), rev);
  rev = db.revision();
  db.remove(0);
  EXPECT_GT(db.revision(), rev);
  // The append and the insert made two records, and one remove leaves one.
  EXPECT_EQ(db.count(), 1);
}

TEST(DanceDatabaseLookup, TheInsertionPointComesFromTheListOrder) {
  const ListOrder order(QLocale(QLocale::English, QLocale::UnitedStates));
  DanceDatabase db;
  for (const char* n : {"Alunelul", "Hora", "Hora#02", "Zemer Atik"}) {
    DanceRecord r;
    r.displayName = n;
    db.append(r);
  }
  // "Hora#01" goes before "Hora#02" at 2. "hora" goes after the equal "Hora", also at 2. "Ýaa"
  // falls before "Zemer Atik" at 3.
  EXPECT_EQ(db.insertionPoint("Hora#01", order), 2);
  EXPECT_EQ(db.insertionPoint("aaa", order), 0);
  EXPECT_EQ(db.insertionPoint("hora", order), 2);  // after the equal name
  EXPECT_EQ(db.insertionPoint("Zz", order), 4);
  EXPECT_EQ(db.insertionPoint(QString::fromUtf8("Ýaa"), order), 3);
}
