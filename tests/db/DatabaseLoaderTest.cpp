/*
 * Tests DatabaseLoader::load. The loader reads the dance database file, repairs and checks its
 * records, fills the table and the Selector's choice lists, and writes the repaired file back
 * through DatabaseSaver. The Fixture wires the loader to a temporary folder, scripted FakeDialogs,
 * a NoticeBoard and an English (US) ListOrder. It also fixes the clock, so report headings in
 * db_probs.txt are predictable. Each test writes a file, calls load, then checks the returned
 * Status, the names in table order, the file on disk and the dialog texts; questions are answered
 * in script order.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "core/TextFile.h"
#include "db/DanceDatabase.h"
#include "db/DatabaseLoader.h"
#include "db/DatabaseSaver.h"
#include "db/ListOrder.h"
#include "programming/NoticeBoard.h"
#include "selector/ChoiceList.h"
#include "support/DanceLines.h"
#include "support/FakeDialogs.h"
#include "support/TempDir.h"

using namespace kestra;
using namespace kestra::test;

namespace {

const QString kNotInOrder =
    "Database is not in alphabetic order.  Would you like to fix that now?  If you have a large "
    "db, may take a while to start [you could fix it later via the Cntl-R/Recheck Database]";
const QString kCorrupt =
    "It looks like your database is corrupt.  Would you like to try loading the database from the "
    "backup file?";

struct Fixture {
  TempDir dir;
  FakeDialogs dialogs;
  NoticeBoard notices;
  ListOrder order{QLocale(QLocale::English, QLocale::UnitedStates)};
  DatabaseSaver saver{dir.path(), dialogs};
  DatabaseLoader loader{dir.path(), dialogs, notices, order, saver};
  DanceDatabase db;
  ChoiceLists lists;
  // This is passed to load as the current time and appears in the heading of db_probs.txt.
  QDateTime now{QDate(2026, 12, 13), QTime(20, 0)};

  // Default options; the adding-dances test passes {true, 2} instead.
  DatabaseLoader::Status load(DatabaseLoader::Options options = {}) {
    return loader.load(db, lists, options, now);
  }
  QStringList names() const {
    QStringList out;
    for (const DanceRecord& r : db.records()) out << r.displayName;
    return out;
  }
  // Reads back the lines of the database file, which load rewrites.
  QStringList fileLines() const { return *textfile::readLines(dir.file("dance_data_int.txt")); }
};

}  // namespace

TEST(DatabaseLoader, LoadsSavesAndLeavesTheFileInItsExactForm) {
  Fixture f;
  QByteArray lf = fileOfNames({"Alunelul", "Hora", "Zemer Atik"});
  // LF line endings are read, and the file is written back with CR LF.
  lf.replace("\r\n", "\n");
  f.dir.write("dance_data_int.txt", lf);
  ASSERT_EQ(f.load(), DatabaseLoader::Status::Loaded);
  EXPECT_EQ(f.names(), QStringList({"Alunelul", "Hora", "Zemer Atik"}));
  // The capacity is the record count plus 100: 3 + 100 = 103.
  EXPECT_EQ(f.db.capacity(), 103);
  EXPECT_EQ(f.dir.read("dance_data_int.txt"), fileOfNames({"Alunelul", "Hora", "Zemer Atik"}));
  EXPECT_TRUE(f.dialogs.shown.empty());
}

TEST(DatabaseLoader, LinesWithoutTwelveQuotesAreRemovedReportedAndKeptAside) {
  Fixture f;
  QString broken = lineOf(dance("Broken"));
  // Removing the last quote leaves the line with 11 quotes.
  broken.remove(broken.lastIndexOf('"'), 1);  // 11 quotes
  const QByteArray original = fileOf({lineOf(dance("Alunelul")), broken, lineOf(dance("Hora"))});
  f.dir.write("dance_data_int.txt", original);
  ASSERT_EQ(f.load(), DatabaseLoader::Status::Loaded);
  EXPECT_EQ(f.names(), QStringList({"Alunelul", "Hora"}));
  // The file as read, broken line included, is kept as dance_data.txt before the cleaned file
  // replaces it.
  EXPECT_EQ(f.dir.read("dance_data.txt"), original);
  EXPECT_EQ(f.dir.read("dance_data_int.txt"), fileOfNames({"Alunelul", "Hora"}));
  EXPECT_EQ(f.dialogs.texts(),
            QStringList({"Some dance records had invalid quotes--see db_probs.txt.\"The line has "
                         "been removed from the database.\"The corrupt file has been saved as "
                         "dance_data.txt"}));
  const QStringList report = *textfile::readLines(f.dir.file("db_probs.txt"));
  EXPECT_EQ(report, QStringList({"2026-12-13 20:00:00 " + QString(50, '-'),
                                 "The following lines have been removed from the database",
                                 "   as the number of double quotes is not 12.", "",
                                 broken + " should have 12 double quotes."}));
}

TEST(DatabaseLoader, RunsOfEqualNamesAreNumberedOnFromTheFirst) {
  struct Case {
    QStringList in, out;
  };
  // A run is numbered on from the first name's tag. In the first case the first Hora has no tag,
  // so the next two become #01 and #02 and the #05 is dropped. In the third case the run starts at
  // Kolo#03, so the others become #04 and #05.
  for (const Case& c : {Case{{"Hora", "Hora#05", "Hora"}, {"Hora", "Hora#01", "Hora#02"}},
                        Case{{"Polka_%_%"}, {"Polka#03"}},
                        Case{{"Kolo#03", "Kolo", "Kolo_%"}, {"Kolo#03", "Kolo#04", "Kolo#05"}},
                        Case{{"Hora   ", "Hora"}, {"Hora", "Hora#01"}}}) {
    // Trailing blanks are trimmed before names are compared, so the last case's two names form one
    // run.
    Fixture f;
    f.dir.write("dance_data_int.txt", fileOfNames(c.in));
    ASSERT_EQ(f.load(), DatabaseLoader::Status::Loaded);
    EXPECT_EQ(f.names(), c.out);
  }
}

TEST(DatabaseLoader, ARunBeyondTag99ContinuesWithTheLongForm) {
  Fixture f;
  // Of 102 equal names, the first stays bare and the next 99 become #01 to #99; the 101st and
  // 102nd become #99#01 and #99#02.
  f.dir.write("dance_data_int.txt", fileOfNames(QStringList(102, "Hora")));
  ASSERT_EQ(f.load(), DatabaseLoader::Status::Loaded);
  const QStringList n = f.names();
  EXPECT_EQ(n[0], "Hora");
  EXPECT_EQ(n[99], "Hora#99");
  EXPECT_EQ(n[100], "Hora#99#01");
  EXPECT_EQ(n[101], "Hora#99#02");
}

TEST(DatabaseLoader, RecordRepairsAndTheSelectorsLists) {
  Fixture f;
  DanceRecord a = dance("Ali \"Pasha\"", "ali.mp3");
  // Dance type 0 is repaired to 1.
  a.danceType = 0;
  a.country = "  Turkey ";
  a.choreographer = " Ahmet ";
  DanceRecord b = dance("Bavno");
  // "turkey" differs from the trimmed "Turkey" only in case, and the country list keeps a single
  // entry for both; the empty choreographer adds nothing to its list.
  b.country = "turkey";
  b.choreographer = "";
  f.dir.write("dance_data_int.txt", fileOf({lineOf(a), lineOf(b)}));
  ASSERT_EQ(f.load(), DatabaseLoader::Status::Loaded);
  EXPECT_EQ(f.db[0].displayName, "Ali \"Pasha\"");
  EXPECT_EQ(f.db[0].danceType, 1);
  EXPECT_EQ(f.db[0].country, "Turkey");
  EXPECT_EQ(f.db[0].choreographer, "Ahmet");
  EXPECT_EQ(f.lists.countries.items(), QStringList({"Turkey"}));
  EXPECT_EQ(f.lists.choreographers.items(), QStringList({"Ahmet"}));
  // The display name is the last field, and it is written with character 15 in place of each
  // quote.
  EXPECT_TRUE(f.fileLines()[0].endsWith(QString::fromLatin1("\"Ali \x0fPasha\x0f\"")));
}

TEST(DatabaseLoader, RecordsWithoutAFileAreDroppedAndTheNamedOnesReported) {
  Fixture f;
  // The second record has a name but no file, and the third has neither.
  f.dir.write("dance_data_int.txt", fileOf({lineOf(dance("Alunelul")), lineOf(dance("Ghost", "", "")),
                                            lineOf(dance("", "", "")), lineOf(dance("Hora"))}));
  // Answers No to the order question.
  f.dialogs.script({false});
  ASSERT_EQ(f.load(), DatabaseLoader::Status::Loaded);
  EXPECT_EQ(f.names(), QStringList({"Alunelul", "Hora"}));
  // Only the named record is listed; the report starts with a blank line and has no time heading.
  EXPECT_EQ(*textfile::readLines(f.dir.file("db_probs.txt")),
            QStringList({"", "\"Ghost\",\" no file given\""}));
  // The order is checked before a record is dropped: the blank name counts.
  EXPECT_EQ(f.dialogs.texts(),
            QStringList({kNotInOrder, "1 dances with no file name were found and not loaded. \n  Check the "
                         "file: " + f.dir.file("db_probs.txt") +
                         "\n for a list of the dances to fix in the database"}));
}

TEST(DatabaseLoader, BlankNamesAreRebuiltFromTheFileNameAndMovedIntoPlace) {
  Fixture f;
  // Both the blank name and "#" are rebuilt from Kolo.mp3 as Kolo; with the existing Kolo they
  // form a run of three, sorted into place after Alunelul.
  f.dir.write("dance_data_int.txt",
              fileOf({lineOf(dance("", "Kolo.mp3")), lineOf(dance("Alunelul")),
                      lineOf(dance("Kolo")), lineOf(dance("#", "Kolo.mp3")),
                      lineOf(dance("Zemer Atik"))}));
  ASSERT_EQ(f.load(), DatabaseLoader::Status::Loaded);
  EXPECT_EQ(f.names(), QStringList({"Alunelul", "Kolo", "Kolo#01", "Kolo#02", "Zemer Atik"}));
  // No record is dropped, so the file keeps all 5 lines.
  EXPECT_EQ(f.fileLines().size(), 5);
}

TEST(DatabaseLoader, AFileNameAtTag99IsSkippedWithANotice) {
  Fixture f;
  // The file name already carries tag 99, so no name is built from it; the record stays blank and
  // a notice explains why.
  QStringList lines = {lineOf(dance("", "Kolo#99.mp3")), lineOf(dance("Kolo#99"))};
  f.dir.write("dance_data_int.txt", fileOf(lines));
  f.dialogs.script({false});
  ASSERT_EQ(f.load(), DatabaseLoader::Status::Loaded);
  EXPECT_EQ(f.names(), QStringList({"", "Kolo#99"}));
  EXPECT_EQ(f.notices.text(),
            "You have 99 duplicate tags for Kolo.  This is a tiny bit excessive.  Dance will be "
            "skipped.");
}

TEST(DatabaseLoader, OutOfOrderAsksAndSortsOnlyWhenTold) {
  for (bool yes : {true, false}) {
    Fixture f;
    // Compared without regard to case, these three names run backwards.
    f.dir.write("dance_data_int.txt", fileOfNames({"cherry", "Banana", "apple"}));
    f.dialogs.script({yes});
    ASSERT_EQ(f.load(), DatabaseLoader::Status::Loaded);
    EXPECT_EQ(f.dialogs.texts(), QStringList({kNotInOrder}));
    // Yes sorts the names without regard to case; No keeps the file's order.
    EXPECT_EQ(f.names(), yes ? QStringList({"apple", "Banana", "cherry"})
                             : QStringList({"cherry", "Banana", "apple"}));
  }
}

TEST(DatabaseLoader, NamesDifferingOnlyInCaseAreInOrder) {
  Fixture f;
  // Names that differ only in case do not count as disorder, so no question is asked.
  f.dir.write("dance_data_int.txt", fileOfNames({"hora", "Hora", "HORA"}));
  ASSERT_EQ(f.load(), DatabaseLoader::Status::Loaded);
  EXPECT_TRUE(f.dialogs.shown.empty());
}

TEST(DatabaseLoader, AddingDancesNeverAsksAboutTheOrder) {
  Fixture f;
  f.dir.write("dance_data_int.txt", fileOfNames({"b", "a"}));
  // With the first option set, no order question is asked. The second option adds to the capacity:
  // 2 records + 2 + 100.
  ASSERT_EQ(f.load({true, 2}), DatabaseLoader::Status::Loaded);
  EXPECT_TRUE(f.dialogs.shown.empty());
  EXPECT_EQ(f.db.capacity(), 2 + 2 + 100);
}

TEST(DatabaseLoader, CrossedOutMarksSurviveAReload) {
  Fixture f;
  f.dir.write("dance_data_int.txt", fileOfNames({"Alunelul", "Hora"}));
  f.load();
  // The mark is set only in memory between the two loads.
  f.db[1].crossedOut = true;
  f.load();
  EXPECT_FALSE(f.db[0].crossedOut);
  EXPECT_TRUE(f.db[1].crossedOut);
}

TEST(DatabaseLoader, ACorruptFileOffersTheBackup) {
  const QByteArray corrupt = fileOf({lineOf(dance("Alunelul")), lineOf(dance("Hora"))})
                                 .replace("#2020-01-01#", "#2020-01-41#");
  const QByteArray backup = fileOfNames({"Backup dance"});
  for (bool yes : {false, true}) {
    Fixture f;
    f.dir.write("dance_data_int.txt", corrupt);
    f.dir.write("dance_data_int_bu.txt", backup);
    f.dialogs.script({yes});
    const auto status = f.load();
    EXPECT_EQ(f.dialogs.texts(), QStringList({kCorrupt}));
    if (yes) {
      EXPECT_EQ(status, DatabaseLoader::Status::Loaded);
      EXPECT_EQ(f.names(), QStringList({"Backup dance"}));
      // Accepting the backup copies it over the database file.
      EXPECT_EQ(f.dir.read("dance_data_int.txt"), backup);
    } else {
      // Declining leaves an empty table at the base capacity of 100.
      EXPECT_EQ(status, DatabaseLoader::Status::Empty);
      EXPECT_TRUE(f.db.isEmpty());
      EXPECT_EQ(f.db.capacity(), 100);
      EXPECT_EQ(f.dir.read("dance_data_int.txt"), corrupt);  // declined: untouched
    }
  }
}

TEST(DatabaseLoader, AnEmptyFileOffersTheBackup) {
  Fixture f;
  f.dir.write("dance_data_int.txt", "");
  f.dir.write("dance_data_int_bu.txt", fileOfNames({"Hora"}));
  f.dialogs.script({true});
  ASSERT_EQ(f.load(), DatabaseLoader::Status::Loaded);
  ASSERT_EQ(f.dialogs.shown.size(), 1u);
  EXPECT_TRUE(f.dialogs.lastText().startsWith(
      "It looks like your database has no dances in it.\n\n(If you think that's not the case, the "
      "db file may have a permissions problem.  Exit the Player, then check and FIX permissions "
      "on " + QDir::toNativeSeparators(f.dir.file("dance_data_int.txt")) + "  Go to Properties"));
  EXPECT_TRUE(f.dialogs.lastText().endsWith(
      "If that backup turns out to ALSO be bad, you might find a recent database copy in "
      "dance_data_int--backout_bu.txt. (Mark that filename down)"));
  EXPECT_EQ(f.names(), QStringList({"Hora"}));
  EXPECT_EQ(f.dir.read("dance_data_int.txt"), fileOfNames({"Hora"}));
}

TEST(DatabaseLoader, AMissingFileIsReportedOncePerRun) {
  Fixture f;
  EXPECT_EQ(f.load(), DatabaseLoader::Status::Empty);
  // The second load is still Empty, but its message is not shown again.
  EXPECT_EQ(f.load(), DatabaseLoader::Status::Empty);
  EXPECT_EQ(f.dialogs.texts(),
            QStringList({"It appears you have no dances in the database. Use the Add Dances menu "
                         "options or add via drag and drop"}));
  // Loading does not create a missing file.
  EXPECT_FALSE(f.dir.exists("dance_data_int.txt"));
}

TEST(DatabaseLoader, MoreThan32667RecordsEndTheProgram) {
  Fixture f;
  QByteArray big;
  const QByteArray one = lineOf(dance("Hora")).toLatin1() + "\r\n";
  // 32668 lines is one more than the limit of 32667 named in the message.
  for (int i = 0; i < 32668; ++i) big += one;
  f.dir.write("dance_data_int.txt", big);
  EXPECT_EQ(f.load(), DatabaseLoader::Status::TooManyRecords);
  EXPECT_EQ(f.dialogs.texts(),
            QStringList({"Wow, you have a lot of dances.  Currently cannot process more than "
                         "32667 entries - need to reduce size of db.  (On project list to fix)"
                         "\n\nProgram will end now"}));
}
