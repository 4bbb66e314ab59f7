#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kestra {

class DanceDatabase;
class DatabaseSaver;
class Dialogs;
class ListOrder;
class NoticeBoard;
struct ChoiceLists;

// Fills the table from the open database's file, checking and repairing it
// on the way: bare line feeds, lines with the wrong number of quotes, old
// duplicate markers, runs of equal names, records without a file, blank
// names, the order. The backup is offered when the file is empty or
// corrupt. Every successful load ends by saving the table.
class DatabaseLoader {
 public:
  static constexpr int kMaxRecords = 32667;

  enum class Status {
    Loaded,          // the table holds the file's (or the backup's) dances
    Empty,           // nothing loaded; the table is empty
    TooManyRecords,  // reported; the program must end now
  };

  struct Options {
    bool adding = false;  // reloading after dances were added
    int justAdded = 0;    // how many, for the table's spare room
  };

  DatabaseLoader(QString dataDir, Dialogs& dialogs, NoticeBoard& notices, const ListOrder& order,
                 DatabaseSaver& saver);

  Status load(DanceDatabase& db, ChoiceLists& lists, const Options& options,
              const QDateTime& now = QDateTime::currentDateTime());

  // The crossed-out names of a table, kept across reloads.
  static QSet<QString> crossedOutNames(const DanceDatabase& db);

  static QString tooManyMessage();
  static QString droppedMessage(int count, const QString& dataDir);

 private:
  enum class Parse { Ok, Error };
  Parse parseInto(DanceDatabase& db, ChoiceLists& lists, const QStringList& lines,
                  const QSet<QString>& crossed, const Options& options, bool& outOfOrder,
                  QStringList& dropped);
  QString path(const QString& name) const;
  void reportProblems(const QStringList& lines);
  Status finishEmpty(DanceDatabase& db, const Options& options);

  QString m_dataDir;
  Dialogs& m_dialogs;
  NoticeBoard& m_notices;
  const ListOrder& m_order;
  DatabaseSaver& m_saver;
  bool m_noDancesShown = false;
};

}  // namespace kestra
