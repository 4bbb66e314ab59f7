#pragma once

#include <functional>

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kestra {

class DanceDatabase;
class Dialogs;
class ListOrder;
class NoticeBoard;
struct ChoiceLists;

// The backup of the open database (and of the settings) on request, and
// the restore of the table from it, after a backout copy of the current
// file so that the restore itself can be undone by hand.
class DatabaseBackup {
 public:
  // Removes from the Program queue every dance the restored table lacks and
  // returns their names in the order found.
  using QueueCleanup = std::function<QStringList(const DanceDatabase&)>;

  DatabaseBackup(QString dataDir, Dialogs& dialogs, const ListOrder& order);

  // "Backup Database (write to _bu)": copies the database file and the
  // settings file to their backups. `notices` is the small message box of
  // the window that asked.
  void writeBackup(const DanceDatabase& db, NoticeBoard& notices);

  // "Read Database From Backup Location (_bu)". True when the table was
  // replaced. The restored table reaches the file at the next save.
  bool restoreFromBackup(DanceDatabase& db, ChoiceLists& lists, NoticeBoard& notices,
                         const QueueCleanup& cleanQueue,
                         const QDateTime& now = QDateTime::currentDateTime());

  static QString queueCleanupNotice(const QStringList& removedInOrderFound);

 private:
  QString path(const QString& name) const;

  QString m_dataDir;
  Dialogs& m_dialogs;
  const ListOrder& m_order;
};

}  // namespace kestra
