#pragma once

#include <QObject>
#include <QString>
#include <QList>
#include <QStringList>

#include "db/DatabaseId.h"

namespace kestra {

// "Played Earlier": what was played in this session, in order, with the
// "Programmer: " lines of each programmer chosen. The past program log is
// written from it.
class PlayedLog : public QObject {
  Q_OBJECT
 public:
  static constexpr int kSlots = 401;

  explicit PlayedLog(QObject* parent = nullptr);

  // The sequencer's append: nothing when the text repeats the last entry,
  // is blank, starts with "SHOW:" or ends with five blanks and ".".
  void append(const QString& text);
  // Stores into the next slot without those checks (a programmer chosen).
  void storeDirect(const QString& text);

  // Editing from the panel's boxes.
  void setEntry(int slot, const QString& text);
  void removeEntry(int slot);
  void insertEmptyAfter(int slot);

  // A dance renamed: its entries take the new name.
  int renameEntries(const QString& from, const QString& to);

  int count() const { return static_cast<int>(m_entries.size()); }
  const QStringList& entries() const { return m_entries; }
  QString entry(int slot) const { return m_entries.value(slot); }
  void clear();

  // The database whose dances the next slots hold (each slot keeps the
  // one it was stored under, so that a session that changed databases
  // writes each dance into its own database's log).
  void setDatabase(DatabaseId id) { m_database = id; }
  DatabaseId databaseOf(int slot) const { return m_databases.value(slot, m_database); }

  // True once the append rule has stored an entry in this run.
  bool hasAppended() const { return m_appended; }

  // The entries a past program log records: the non-blank ones.
  QStringList nonBlankEntries() const;

 Q_SIGNALS:
  void changed();

 private:
  QStringList m_entries;
  QList<DatabaseId> m_databases;  // one per entry
  DatabaseId m_database = DatabaseId::International;
  bool m_appended = false;
};

}  // namespace kestra
