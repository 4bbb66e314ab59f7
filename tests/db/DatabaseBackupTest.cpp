/*
 * Tests DatabaseSaver, which writes a DanceDatabase to its file, and DatabaseBackup, which copies
 * the database and settings files to backup names and restores the table from the database backup.
 * Each test builds a Fixture in a fresh temporary folder. FakeDialogs records every message shown
 * and answers questions from a script, and NoticeBoard holds the notice text. Results are checked
 * through file contents on disk, dialog texts and notices. Restoring also takes a callback that
 * prunes names the restored table lacks from the play queue.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "core/TextFile.h"
#include "db/DanceDatabase.h"
#include "db/DatabaseBackup.h"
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

// The message the saver shows when it cannot write the database file; when it asks a question, a
// further sentence is appended.
const QString kLocked =
    "Cannot save. Dance db file locked, read-only, or another program is accessing this file";

// Members are built in declaration order, so dir, dialogs and order must come before saver and
// backup, which take them.
struct Fixture {
  TempDir dir;
  FakeDialogs dialogs;
  NoticeBoard notices;
  // A fixed English (US) locale makes name ordering independent of the machine running the tests.
  ListOrder order{QLocale(QLocale::English, QLocale::UnitedStates)};
  DatabaseSaver saver{dir.path(), dialogs};
  DatabaseBackup backup{dir.path(), dialogs, order};
  DanceDatabase db;
  ChoiceLists lists;

  void fill(const QStringList& names) {
    // Empties the table first, so fill replaces the records instead of adding to them.
    db.clear(100);
    for (const QString& n : names) db.append(dance(n));
  }
  QStringList names() const {
    QStringList out;
    for (const DanceRecord& r : db.records()) out << r.displayName;
    return out;
  }
};

}  // namespace

TEST(DatabaseSaver, WritesQuotesAsCharacter15AndKeepsThemInMemory) {
  Fixture f;
  f.fill({"Hora"});
  f.db[0].comment = "say \"hey\"";
  ASSERT_EQ(f.saver.save(f.db), DatabaseSaver::Result::Saved);
  // The file carries the quotes as character 15, while the record in memory keeps the real quotes
  // after the save.
  EXPECT_TRUE(f.dir.read("dance_data_int.txt").contains("\"say \x0fhey\x0f\""));
  EXPECT_EQ(f.db[0].comment, "say \"hey\"");
}

TEST(DatabaseSaver, AnEmptyTableLeavesTheFileUntouched) {
  Fixture f;
  f.dir.write("dance_data_int.txt", "precious\r\n");
  f.db.clear(100);
  // An empty table is not written, so an existing file is not replaced with nothing.
  EXPECT_EQ(f.saver.save(f.db), DatabaseSaver::Result::NothingToSave);
  EXPECT_EQ(f.dir.read("dance_data_int.txt"), "precious\r\n");
}

TEST(DatabaseSaver, ALockedFileIsReportedAndTheUpdateWindowMayStay) {
  // Each case gives the database, whether the update window is closing, the scripted answers, the
  // expected result, and whether the message is a question.
  struct Case {
    DatabaseId id;
    bool updateClosing;
    std::initializer_list<bool> answers;
    DatabaseSaver::Result want;
    bool question;
  };
  for (const Case& c : {Case{DatabaseId::International, false, {}, DatabaseSaver::Result::Failed, false},
                        Case{DatabaseId::International, true, {true}, DatabaseSaver::Result::DiscardChanges, true},
                        Case{DatabaseId::International, true, {false}, DatabaseSaver::Result::StayInWindow, true},
                        Case{DatabaseId::Israeli, true, {}, DatabaseSaver::Result::Failed, false}}) {
    Fixture f;
    f.db.setId(c.id);
    f.fill({"Hora"});
    // A directory with the database's file name blocks the write.
    QDir(f.dir.path()).mkdir(f.db.fileName());  // cannot be written by anyone
    // An answer of true means OK, which discards the changes; false means Cancel, which stays in
    // the window.
    f.dialogs.script(c.answers);
    EXPECT_EQ(f.saver.save(f.db, c.updateClosing), c.want);
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.lastText(),
              c.question ? kLocked + ". \n\n Pressing OK will discard all changes. Cancel remains "
                                     "on this screen"
                         : kLocked);
    // Whatever the outcome, the table in memory keeps its record.
    EXPECT_EQ(f.db.count(), 1);
  }
}

TEST(DatabaseBackup, CopiesTheDatabaseAndTheSettings) {
  Fixture f;
  f.dir.write("dance_data_int.txt", fileOfNames({"Hora"}));
  f.dir.write("kestra_player.ini", "a\nb");
  // The backup is copied from the file on disk: the table in memory is empty here, yet the backup
  // holds Hora.
  f.backup.writeBackup(f.db, f.notices);
  EXPECT_EQ(f.dir.read("dance_data_int_bu.txt"), fileOfNames({"Hora"}));
  EXPECT_EQ(f.dir.read("kestra_player_bu.ini"), "a\nb\r\n");  // line by line, CR LF
  EXPECT_EQ(f.notices.text(), "  Backup file created (dance_data_int_bu.txt)");
  // The notice's timer is running after a successful backup.
  EXPECT_TRUE(f.notices.timer().isActive());
  EXPECT_TRUE(f.dialogs.shown.empty());
}

TEST(DatabaseBackup, RefusesAnEmptyDatabaseAndAGarbageSettingsFile) {
  Fixture f;
  // An empty database file counts as no records, and nothing is copied.
  f.dir.write("dance_data_int.txt", "");
  f.backup.writeBackup(f.db, f.notices);
  EXPECT_EQ(f.dialogs.texts(), QStringList({"No records to write to backup"}));

  f.dialogs.clear();
  f.dir.write("dance_data_int.txt", fileOfNames({"Hora"}));
  // A settings file of 30 zero bytes is refused as garbage, and the existing settings backup is
  // left as it was.
  f.dir.write("kestra_player.ini", QByteArray(30, '\0'));
  f.dir.write("kestra_player_bu.ini", "good\r\n");
  f.backup.writeBackup(f.db, f.notices);
  EXPECT_EQ(f.dialogs.texts(),
            QStringList({"Contents of Ini file are garbage!  Do you remember doing anything "
                         "unusual in the Player??  Tell KestraPlayer developers Debug number 7"}));
  EXPECT_EQ(f.dir.read("kestra_player_bu.ini"), "good\r\n");
}

TEST(DatabaseBackup, RestoreCleansTheQueueAndKeepsABackoutCopy) {
  Fixture f;
  f.fill({"Alunelul", "Hora", "Kolo"});
  f.db[1].crossedOut = true;
  f.dir.write("dance_data_int.txt", fileOfNames({"Alunelul", "Hora", "Kolo"}));
  f.dir.write("dance_data_int_bu.txt", fileOfNames({"Alunelul", "Hora", "Syrtos"}));
  // The queue holds dance names and the STOP marker; cleanQueue keeps STOP and every name the
  // restored table contains.
  QStringList queue = {"Kolo", "STOP", "Hora", "Zemer"};
  const auto cleanQueue = [&](const DanceDatabase& db) {
    QStringList removed;
    for (qsizetype i = 0; i < queue.size();) {
      // A missing name is detected by findDance returning an index of count() or more.
      if (queue[i] != "STOP" && db.findDance(queue[i]) >= db.count()) {
        // takeAt removes the item without advancing i, so the next item slides into position i and
        // is checked next.
        removed << queue.takeAt(i);
      } else {
        ++i;
      }
    }
    return removed;
  };
  // restoreFromBackup hands the restored table to the callback.
  ASSERT_TRUE(f.backup.restoreFromBackup(f.db, f.lists, f.notices, cleanQueue));
  EXPECT_EQ(f.names(), QStringList({"Alunelul", "Hora", "Syrtos"}));
  // The crossed-out mark on Hora, the second record, survives even though the records now come
  // from the backup.
  EXPECT_TRUE(f.db[1].crossedOut);
  EXPECT_EQ(queue, QStringList({"STOP", "Hora"}));
  // The notice lists the removed names in reverse of their removal: Kolo went first and Zemer
  // last, giving "Zemer -- Kolo --".
  EXPECT_EQ(f.notices.text(),
            "Zemer -- Kolo --  not contained in backup copy of database.\nTo play, add again to "
            "database.");
  // The database file that the restore replaces is kept under the backout name.
  EXPECT_EQ(f.dir.read("dance_data_int--backout_bu.txt"), fileOfNames({"Alunelul", "Hora", "Kolo"}));
  // Not written to the database file until the next save.
  EXPECT_EQ(f.dir.read("dance_data_int.txt"), fileOfNames({"Alunelul", "Hora", "Kolo"}));
}

TEST(DatabaseBackup, OnlyTheFirstDatabaseRefusesAGarbageBackup) {
  for (DatabaseId id : {DatabaseId::International, DatabaseId::Israeli}) {
    Fixture f;
    f.db.setId(id);
    f.fill({"Old"});
    // The same 40 zero bytes plus CR LF are written as the backup for each database.
    f.dir.write(database_id::backupFileName(id), QByteArray(40, '\0') + "\r\n");
    const bool restored = f.backup.restoreFromBackup(f.db, f.lists, f.notices, nullptr);
    EXPECT_FALSE(restored);
    EXPECT_EQ(f.names(), QStringList({"Old"}));
    // Only the International database shows the garbage message; for the same content, the Israeli
    // one reports a missing file.
    if (id == DatabaseId::International)
      EXPECT_TRUE(f.dialogs.lastText().startsWith(
          "Contents of database file backup are garbage!  Do you remember doing anything unusual "
          "in the Player?? Tell KestraPlayer developers Debug number 16\n\nYou may find"));
    else
      EXPECT_EQ(f.dialogs.lastText(), "Error loading backup database. File missing?");
  }
}

TEST(DatabaseBackup, AnEmptyOrMissingBackupLeavesTheTable) {
  Fixture f;
  f.fill({"Old"});
  // There is no backup file at all on this first try.
  EXPECT_FALSE(f.backup.restoreFromBackup(f.db, f.lists, f.notices, nullptr));
  EXPECT_EQ(f.dialogs.lastText(), "Error loading backup database. File missing?");
  f.dir.write("dance_data_int_bu.txt", "");
  EXPECT_FALSE(f.backup.restoreFromBackup(f.db, f.lists, f.notices, nullptr));
  EXPECT_EQ(f.dialogs.lastText(), "Backup file is empty");
  EXPECT_EQ(f.names(), QStringList({"Old"}));
  // Neither failure puts up a notice.
  EXPECT_FALSE(f.notices.isVisible());
}

TEST(DatabaseBackup, DroppedRowsOfTheBackupAreReportedWithTheirHeading) {
  Fixture f;
  f.fill({"Old"});
  // Ghost has neither a file name nor a folder, so the restore drops it and reports it.
  f.dir.write("dance_data_int_bu.txt", fileOf({lineOf(dance("Ghost", "", "")), lineOf(dance("Hora"))}));
  ASSERT_TRUE(f.backup.restoreFromBackup(f.db, f.lists, f.notices, nullptr,
                                         QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))));
  // The report is a heading of the time and 50 dashes, an explanation and a blank line, followed
  // by one quoted line for each dropped row.
  EXPECT_EQ(*textfile::readLines(f.dir.file("db_probs.txt")),
            QStringList({"2026-01-02 03:04:05 " + QString(50, '-'),
                         "There were no files given for the following rows.", "",
                         "\"Ghost\",\" no file given\""}));
}

TEST(DatabaseBackup, RestoringOverAnEmptyDatabaseFileAsksNothingAndKeepsTheOlderBackout) {
  Fixture f;
  f.fill({"Old"});
  // With an empty database file, the restore asks nothing before replacing it.
  f.dir.write("dance_data_int.txt", "");
  f.dir.write("dance_data_int--backout_bu.txt", fileOfNames({"Earlier"}));
  f.dir.write("dance_data_int_bu.txt", fileOfNames({"Hora", "Kolo"}));
  ASSERT_TRUE(f.backup.restoreFromBackup(f.db, f.lists, f.notices, nullptr));
  // If any dialog was shown, the failure prints all the texts joined by '|'.
  EXPECT_TRUE(f.dialogs.shown.empty()) << f.dialogs.texts().join('|').toStdString();
  EXPECT_EQ(f.names(), QStringList({"Hora", "Kolo"}));
  // Because the database file held nothing, the older backout copy is not overwritten.
  EXPECT_EQ(f.dir.read("dance_data_int--backout_bu.txt"), fileOfNames({"Earlier"}));
}

// A disk that fills up part-way through a write: the old file stays whole
// and the failure is reported in the program's words, never as a success.
TEST(FullDisk, ASaveOrBackupThatCannotBeWrittenKeepsTheOldFileAndSaysSo) {
  using Fault = textfile::SimulatedWriteFailure;
  // Each budget makes the simulated write fail at a different point, starting from the very first
  // byte.
  for (qint64 budget : {0, 100, 300}) {
    SCOPED_TRACE(budget);
    Fixture f;
    const QByteArray before = fileOfNames({"Alunelul", "Hora", "Kolo"});
    f.dir.write("dance_data_int.txt", before);
    f.dir.write("dance_data_int_bu.txt", fileOfNames({"Backed", "Up"}));
    f.dir.write("kestra_player.ini", "settings\r\n");
    f.fill({"Alunelul", "Hora", "Kolo", "Syrtos"});
    {
      // The fault lasts only for this block; the closing brace ends it before the file is read
      // back.
      const Fault fault = Fault::partWay(budget);
      EXPECT_EQ(f.saver.save(f.db), DatabaseSaver::Result::Failed);
      EXPECT_EQ(f.dialogs.lastText(), kLocked);
    }
    EXPECT_EQ(f.dir.read("dance_data_int.txt"), before);

    f.dialogs.clear();
    // Gives the database file four names, so the backup has something to copy.
    f.dir.write("dance_data_int.txt", fileOfNames({"Alunelul", "Hora", "Kolo", "Syrtos"}));
    {
      const Fault fault = Fault::partWay(budget);
      f.backup.writeBackup(f.db, f.notices);
    }
    EXPECT_EQ(f.dialogs.texts(),
              QStringList({"Cannot write dance_data_int_bu.txt. File locked, read-only, or "
                           "another program is accessing this file"}));
    EXPECT_FALSE(f.notices.text().contains("Backup file created"));
    EXPECT_EQ(f.dir.read("dance_data_int_bu.txt"), fileOfNames({"Backed", "Up"}));
    // The failed writes leave no temporary files behind.
    EXPECT_EQ(QDir(f.dir.path()).entryList({"*.tmp"}, QDir::Files), QStringList());
  }
}
