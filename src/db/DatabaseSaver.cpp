/*
 * Turns a dance table into the lines of its file and writes them into the data folder. save always
 * writes, and saveIfChanged passes the onlyIfChanged flag to the byte writer. Both go through
 * write, which refuses an empty table and reports a failed write through the dialogs.
 */
#include "db/DatabaseSaver.h"

#include <QDir>

#include "core/Dialogs.h"
#include "core/RecordWriter.h"
#include "core/TextFile.h"
#include "db/DanceDatabase.h"
#include "db/DanceLine.h"

namespace kestra {

DatabaseSaver::DatabaseSaver(QString dataDir, Dialogs& dialogs)
    : m_dataDir(std::move(dataDir)), m_dialogs(dialogs) {}

QStringList DatabaseSaver::lines(const DanceDatabase& db) {
  QStringList out;
  out.reserve(db.count());
  for (const DanceRecord& r : db.records()) out << dance_line::format(r);
  return out;
}

DatabaseSaver::Result DatabaseSaver::save(const DanceDatabase& db, bool updateWindowClosing) {
  return write(db, updateWindowClosing, false);
}

DatabaseSaver::Result DatabaseSaver::saveIfChanged(const DanceDatabase& db) {
  return write(db, false, true);
}

DatabaseSaver::Result DatabaseSaver::write(const DanceDatabase& db, bool updateWindowClosing,
                                           bool onlyIfChanged) {
  if (db.isEmpty()) return Result::NothingToSave;
  const QString path = QDir(m_dataDir).filePath(db.fileName());
  // Straight into the file's bytes: a large table is written without a
  // string per line.
  textfile::LineBuffer content;
  // Reserves about 160 bytes per record up front; 5,000 records reserve 800,000 bytes before the
  // first line is formatted.
  content.reserve(static_cast<qsizetype>(db.count()) * 160);
  RecordWriter writer(content);
  for (const DanceRecord& r : db.records()) {
    dance_line::formatInto(writer, r);
    writer.endLine();
  }
  const QByteArray bytes = content.take();
  // onlyIfChanged picks writeBytesIfChanged over writeBytes; a false result from either falls
  // through to the locked-file message below.
  if (onlyIfChanged ? textfile::writeBytesIfChanged(path, bytes) : textfile::writeBytes(path, bytes))
    return Result::Saved;

  const QString locked = QStringLiteral(
      "Cannot save. Dance db file locked, read-only, or another program is accessing this file");
  // Only the International database, failing while its Update window closes, offers OK/Cancel;
  // every other failure is just reported and returns Failed.
  if (db.id() == DatabaseId::International && updateWindowClosing) {
    const bool discard = m_dialogs.askOkCancel(
        locked + QStringLiteral(". ") + QStringLiteral("\n\n") +
        QStringLiteral(" Pressing OK will discard all changes. Cancel remains on this screen"));
    return discard ? Result::DiscardChanges : Result::StayInWindow;
  }
  m_dialogs.inform(locked);
  return Result::Failed;
}

}  // namespace kestra
