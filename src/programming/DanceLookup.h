#pragma once

#include <QString>

namespace kestra {

class DanceDatabase;
struct DanceRecord;

// Finds a dance of the open table by its display name for the playlist
// (its times, AutoPlay's check, the export) and the teaching zone, through
// the table's own name hash.
class DanceLookup {
 public:
  explicit DanceLookup(const DanceDatabase& database) : m_database(database) {}

  // The dance's index (the first with that name), or -1.
  int indexOf(const QString& name) const;
  // The dance, or nullptr.
  const DanceRecord* find(const QString& name) const;

 private:
  const DanceDatabase& m_database;
};

}  // namespace kestra
