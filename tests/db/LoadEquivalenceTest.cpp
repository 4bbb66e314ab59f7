/*
 * Checks that DatabaseLoader, run on randomly built files, ends with the same names, file names
 * and order as ReferenceLoad, which carries out the parse, rebuild and sort steps one after
 * another. randomLines builds lines that exercise the repairs, and namesOf reduces each record to
 * a "name | file" string for comparison. Fixed seeds make every run repeatable.
 */
#include <gtest/gtest.h>

#include <random>

#include "db/DanceDatabase.h"
#include "db/DatabaseLoader.h"
#include "db/DatabaseSaver.h"
#include "db/DatabaseSort.h"
#include "db/ReferenceLoad.h"
#include "programming/NoticeBoard.h"
#include "selector/ChoiceList.h"
#include "support/DanceLines.h"
#include "support/FakeDialogs.h"
#include "support/TempDir.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// A few thousand records with everything the repairs look at: runs of equal
// names, case variants, accents, tags, old markers, blank names whose file
// names collide, records without a file, and some disorder.
QStringList randomLines(std::mt19937& rng, int count) {
  const QStringList stems = {"Hora", "hora", "HORA", "Kolo", "Tzad\u00edk", "Tzadik", "Ali Pasha",
                             "Ciuleandra", "Zemer", "zemer", "Bavno", "Syrtos", "Polka", "P\u00f3lka"};
  std::uniform_int_distribution<int> pick(0, static_cast<int>(stems.size()) - 1);
  std::uniform_int_distribution<int> percent(0, 99);
  QStringList names;
  for (int i = 0; i < count; ++i) {
    QString n = stems[pick(rng)];
    const int p = percent(rng);
    // p below 10 adds a number; 10 to 14 adds a tag from #01 to #99; 15 to 17 adds one old marker
    // and 18 adds two; 19 and 20 add trailing blanks; 21 and above leave the stem as it is.
    if (p < 10) n += QString(" %1").arg(i % 37);
    else if (p < 15) n += "#" + QString::number(1 + percent(rng) % 99).rightJustified(2, '0');
    else if (p < 18) n += "_%";
    else if (p < 19) n += "_%_%";
    else if (p < 21) n += "   ";
    names << QString::fromUtf8(n.toUtf8());
  }
  // Sorting without regard to case first means most lines are in order before the few swaps below.
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  // Some disorder.
  for (int k = 0; k < count / 50; ++k) std::swap(names[rng() % count], names[rng() % count]);
  QStringList lines;
  for (int i = 0; i < count; ++i) {
    const int p = percent(rng);
    DanceRecord r = dance(names[i]);
    // About 3% of names become blank and 1% become "#", and both get a file name built from a
    // stem; another 2% lose their file and folder.
    if (p < 3) r.displayName = "";
    else if (p < 4) r.displayName = "#";
    if (p < 4) r.fileName = stems[pick(rng)] + (percent(rng) < 50 ? ".mp3" : " .ogg.mp3");
    if (p >= 4 && p < 6) {
      r.fileName.clear();
      r.folder.clear();
    }
    lines << lineOf(r);
  }
  return lines;
}

QStringList namesOf(const std::vector<DanceRecord>& recs) {
  QStringList out;
  for (const DanceRecord& r : recs) out << r.displayName + " | " + r.fileName;
  return out;
}

}  // namespace

TEST(LoadEquivalence, TheFastLoadGivesTheSameNamesAndOrderAsThePlainSteps) {
  const ListOrder order(QLocale(QLocale::English, QLocale::UnitedStates));
  std::mt19937 rng(2026);
  for (int round = 0; round < 6; ++round) {
    // Even rounds answer Yes to the sort question and odd rounds No; the reference sorts only when
    // it found disorder and the answer is Yes.
    const bool sortAnswer = round % 2 == 0;
    const QStringList lines = randomLines(rng, 3000 + 500 * round);

    ReferenceLoad ref{order, {}};
    ref.parse(lines);
    ref.rebuild();
    if (ref.outOfOrder && sortAnswer) ref.sort();

    TempDir dir;
    FakeDialogs dialogs;
    NoticeBoard notices;
    DatabaseSaver saver(dir.path(), dialogs);
    DatabaseLoader loader(dir.path(), dialogs, notices, order, saver);
    DanceDatabase db;
    ChoiceLists lists;
    dir.write("dance_data_int.txt", fileOf(lines));
    // The loader is given the same answer through the scripted dialog.
    dialogs.script({sortAnswer});
    ASSERT_EQ(loader.load(db, lists, {}), DatabaseLoader::Status::Loaded);

    ASSERT_EQ(namesOf(db.records()), namesOf(ref.recs)) << "round " << round;
  }
}

TEST(LoadEquivalence, SortingMatchesThePlainStepsWithRepeatedNames) {
  const ListOrder order(QLocale(QLocale::English, QLocale::UnitedStates));
  std::mt19937 rng(7);
  std::vector<DanceRecord> recs;
  // The pool repeats names, mixes cases and includes an accented a.
  const QStringList pool = {"b", "B", "a", "A", "c", "a", "\u00e1", "b"};
  for (int i = 0; i < 400; ++i) {
    DanceRecord r = dance(pool[rng() % pool.size()]);
    r.fileName = QString::number(i);
    recs.push_back(r);
  }
  ReferenceLoad ref{order, recs};
  ref.sort();
  // namesOf includes the file name, which here is the record's position, so the order among equal
  // names is compared as well.
  sortByDisplayName(recs, order);
  EXPECT_EQ(namesOf(recs), namesOf(ref.recs));
}
