#pragma once

#include <QString>
#include <QStringList>

namespace kestra {

class DanceDatabase;
class Dialogs;

// Writes the table to the open database's file. An empty table is never
// written, so a failed load cannot wipe a database file.
class DatabaseSaver {
 public:
  enum class Result {
    Saved,
    NothingToSave,   // the table is empty
    Failed,          // reported; the table in memory is unchanged
    DiscardChanges,  // failed while the Update window closes: OK pressed
    StayInWindow,    // failed while the Update window closes: Cancel pressed
  };

  DatabaseSaver(QString dataDir, Dialogs& dialogs);

  Result save(const DanceDatabase& db, bool updateWindowClosing = false);
  // Before the table is replaced by a reload or a switch of database: the
  // file is written only when it does not already hold this table, so
  // that dates, tempos and edits made since the last save are not lost.
  Result saveIfChanged(const DanceDatabase& db);

  // The lines of the file for a table, in table order.
  static QStringList lines(const DanceDatabase& db);

 private:
  Result write(const DanceDatabase& db, bool updateWindowClosing, bool onlyIfChanged);

  QString m_dataDir;
  Dialogs& m_dialogs;
};

}  // namespace kestra
