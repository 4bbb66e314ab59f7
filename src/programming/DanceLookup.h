#pragma once

#include <QHash>
#include <QString>

namespace kestra {

class DanceDatabase;
struct DanceRecord;

// Finds a dance of the open table by its display name for the playlist
// (its times, AutoPlay's check, the export) and the teaching zone: the one
// place these lookups go through. Answers are kept while the table's
// revision stands, so a playlist of 300 names costs a hash lookup per
// name once the names have been seen.
class DanceLookup {
 public:
  explicit DanceLookup(const DanceDatabase& database) : m_database(database) {}

  // The dance's index, or -1 when no loaded dance has that name.
  int indexOf(const QString& name) const;
  // The dance, or nullptr.
  const DanceRecord* find(const QString& name) const;

 private:
  const DanceDatabase& m_database;
  mutable QHash<QString, int> m_known;
  mutable quint64 m_revision = ~quint64{0};
};

}  // namespace kestra
