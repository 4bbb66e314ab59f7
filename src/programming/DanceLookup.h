#pragma once

#include <QHash>
#include <QString>

namespace kestra {

class DanceDatabase;
struct DanceRecord;

// Finds a dance of the open table by its display name for the playlist
// (its times, AutoPlay's check, the export) and the teaching zone: the one
// place these lookups go through. The names are indexed once per revision
// of the table, so a playlist of 300 names costs 300 hash lookups.
class DanceLookup {
 public:
  explicit DanceLookup(const DanceDatabase& database) : m_database(database) {}

  // The dance's index (the first with that name), or -1.
  int indexOf(const QString& name) const;
  // The dance, or nullptr.
  const DanceRecord* find(const QString& name) const;

 private:
  void rebuild() const;

  const DanceDatabase& m_database;
  mutable QHash<QString, int> m_index;
  mutable quint64 m_revision = ~quint64{0};
};

}  // namespace kestra
