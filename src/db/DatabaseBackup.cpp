/*
 * Copies the open database file and the settings file to their backup names, and rebuilds the
 * table from the database backup. Both operations report through Dialogs and the NoticeBoard's
 * small message box rather than returning errors. writeBackup stops at the first copy that fails.
 * The restore first copies the current file to a backout name, then parses the backup into side
 * copies of the records and choice lists. It swaps them into the database and the caller's lists
 * only once every line has parsed, and then runs the optional queue cleanup against the new table.
 */
#include "db/DatabaseBackup.h"

#include <QDir>

#include "core/Dialogs.h"
#include "core/TextFile.h"
#include "core/WriteFailures.h"
#include "db/DanceDatabase.h"
#include "db/DatabaseLoader.h"
#include "db/ProblemReport.h"
#include "db/RecordPipeline.h"
#include "db/SettingsStore.h"
#include "programming/NoticeBoard.h"
#include "selector/ChoiceList.h"

namespace kestra {
namespace {

const QString kDebug = QStringLiteral("Tell KestraPlayer developers Debug number ");
const QString kRemember =
    QStringLiteral("Do you remember doing anything unusual in the Player?? ");

}  // namespace

DatabaseBackup::DatabaseBackup(QString dataDir, Dialogs& dialogs, const ListOrder& order)
    : m_dataDir(std::move(dataDir)), m_dialogs(dialogs), m_order(order) {}

QString DatabaseBackup::path(const QString& name) const { return QDir(m_dataDir).filePath(name); }

void DatabaseBackup::writeBackup(const DanceDatabase& db, NoticeBoard& notices) {
  const QString backupName = database_id::backupFileName(db.id());
  // A database file with no lines yields neither a database backup nor a settings backup. A
  // missing source and a failed write both give the same cannot-write message.
  switch (textfile::copyLines(path(db.fileName()), path(backupName))) {
    case textfile::CopyResult::Ok:
      break;
    case textfile::CopyResult::SourceEmpty:
      m_dialogs.inform(QStringLiteral("No records to write to backup"));
      return;
    case textfile::CopyResult::SourceMissing:
    case textfile::CopyResult::WriteFailed:
      m_dialogs.inform(WriteFailures::cannotWriteMessage(backupName));
      return;
  }
  notices.smallMsgBoxOn(QStringLiteral("  Backup file created (") + backupName +
                            QLatin1Char(')'),
                        true);
  notices.startTimer();

  // The settings file is screened before copying, so a garbage file never overwrites an existing
  // settings backup.
  const QString ini = path(SettingsStore::kFileName);
  if (textfile::isGarbageFile(ini)) {
    m_dialogs.inform(QStringLiteral("Contents of Ini file are garbage!  ") + kRemember +
                     QLatin1Char(' ') + kDebug + QStringLiteral("7"));
    return;
  }
  const QString iniBackup = path(SettingsStore::kBackupName);
  switch (textfile::copyLines(ini, iniBackup)) {
    case textfile::CopyResult::Ok:
      break;
    case textfile::CopyResult::SourceEmpty:
      m_dialogs.inform(QStringLiteral("No records to write to backup"));
      return;
    case textfile::CopyResult::SourceMissing:
    case textfile::CopyResult::WriteFailed:
      m_dialogs.inform(WriteFailures::cannotWriteMessage(SettingsStore::kBackupName));
      return;
  }
  // The copy is screened again after writing; this only informs the user, and the backup stays in
  // place.
  if (textfile::isGarbageFile(iniBackup))
    m_dialogs.inform(
        QStringLiteral("Contents of Ini file are garbage!  What exact steps did you just do??  ") +
        kDebug + QStringLiteral("12"));
}

QString DatabaseBackup::queueCleanupNotice(const QStringList& removedInOrderFound) {
  QString text;
  // Walks the names from last to first, so the name found last leads. For example, {"A", "B"}
  // gives "B -- A --  not contained in backup copy of database." followed by the second sentence
  // on a new line.
  for (auto it = removedInOrderFound.crbegin(); it != removedInOrderFound.crend(); ++it)
    text += *it + QStringLiteral(" -- ");
  return text + QStringLiteral(" not contained in backup copy of database.") +
         QStringLiteral("\n") + QStringLiteral("To play, add again to database.");
}

bool DatabaseBackup::restoreFromBackup(DanceDatabase& db, ChoiceLists& lists, NoticeBoard& notices,
                                       const QueueCleanup& cleanQueue, const QDateTime& now) {
  notices.smallMsgBoxOn(QStringLiteral("... Thinking ... thinking ..."), false);
  const bool isInternational = db.id() == DatabaseId::International;
  const QString file = path(db.fileName());
  const QString backup = path(database_id::backupFileName(db.id()));

  // A garbage database file is reported but not copied to the backout name, so an older backout
  // copy survives; the restore still goes on.
  if (textfile::isGarbageFile(file)) {
    m_dialogs.inform((isInternational ? QStringLiteral("Contents of Int database file are garbage!  ")
                                      : QStringLiteral("Contents of Isr database file are garbage!  ")) +
                     kRemember + kDebug + QStringLiteral("15"));
  } else {
    // An empty database file has nothing to back out: its copy is no
    // failure, and an older backout copy is kept rather than emptied.
    const auto backout = textfile::copyLines(file, path(database_id::backoutFileName(db.id())));
    // Only a real copy failure asks the question; answering No ends the restore with the table
    // untouched.
    if (backout != textfile::CopyResult::Ok && backout != textfile::CopyResult::SourceEmpty &&
        !m_dialogs.askYesNo(QStringLiteral("Could not create backout file. Continue load?"))) {
      notices.smallMsgBoxOff();
      return false;
    }
  }

  // Only the international backup is screened for garbage here; an Israeli backup goes straight on
  // to reading and parsing.
  if (isInternational && textfile::isGarbageFile(backup)) {
    m_dialogs.inform(QStringLiteral("Contents of database file backup are garbage!  ") + kRemember +
                     kDebug + QStringLiteral("16") + QStringLiteral("\n\n") +
                     QStringLiteral("You may find a recent database copy in "
                                    "dance_data_int--backout_bu.txt. (Mark that filename down) ") +
                     QStringLiteral("\n") +
                     QStringLiteral("Check its contents.  If OK, manually copy it to default db"));
    notices.smallMsgBoxOff();
    return false;
  }

  const auto lines = textfile::readLines(backup);
  // An empty optional means the backup could not be read, and an empty list means it holds no
  // lines. Either case ends the restore before anything changes.
  if (!lines) {
    notices.smallMsgBoxOff();
    m_dialogs.inform(QStringLiteral("Error loading backup database. File missing?"));
    return false;
  }
  if (lines->isEmpty()) {
    notices.smallMsgBoxOff();
    m_dialogs.inform(QStringLiteral("Backup file is empty"));
    return false;
  }

  // Parsed aside, so that a broken backup leaves the table as it was.
  const QSet<QString> crossed = DatabaseLoader::crossedOutNames(db);
  // The pipeline fills this copy of the lists; the caller's lists are replaced only after the
  // table is.
  ChoiceLists restoredLists = lists;
  RecordPipeline pipeline(m_order, restoredLists, crossed, false);
  pipeline.reserve(lines->size());
  for (const QString& line : *lines) {
    // The first line that fails to parse ends the restore; the records parsed so far are discarded
    // along with the pipeline, and the table keeps its old contents.
    if (pipeline.add(line) == RecordPipeline::Result::ParseError) {
      notices.smallMsgBoxOff();
      m_dialogs.inform(QStringLiteral("Error loading backup database. File missing?"));
      return false;
    }
  }
  const QStringList dropped = pipeline.droppedNames();
  // Rows without a file name are left out of the table and listed in the problem report under a
  // dated header. A failed append is reported but does not stop the restore.
  if (!dropped.isEmpty()) {
    QStringList report = {ProblemReport::headerLine(now),
                          QStringLiteral("There were no files given for the following rows.")};
    for (const QString& name : dropped)
      report << QString() << QLatin1Char('"') + name + QStringLiteral("\",\" no file given\"");
    if (!ProblemReport(m_dataDir).append(report))
      m_dialogs.inform(WriteFailures::cannotWriteMessage(ProblemReport::kFileName));
  }

  const int count = static_cast<int>(pipeline.records().size());
  db.replaceRecords(std::move(pipeline.records()));
  // Spare room is kSpareSlots above the restored count, with no allowance for just-added dances.
  db.setCapacity(count + DanceDatabase::kSpareSlots);
  lists = std::move(restoredLists);
  notices.smallMsgBoxOff();
  if (!dropped.isEmpty())
    m_dialogs.inform(DatabaseLoader::droppedMessage(static_cast<int>(dropped.size()), m_dataDir));

  // An empty QueueCleanup is allowed and yields no names, so no notice is shown.
  const QStringList removed = cleanQueue ? cleanQueue(db) : QStringList();
  if (!removed.isEmpty()) notices.showNotice(queueCleanupNotice(removed));
  return true;
}

}  // namespace kestra
