/*
 * Resolves a dance name to an index or record of the wrapped database. Empty names and results at
 * or past the table's count become -1 or nullptr.
 */
#include "programming/DanceLookup.h"

#include "db/DanceDatabase.h"

namespace kestra {

int DanceLookup::indexOf(const QString& name) const {
  if (name.isEmpty()) return -1;
  const int i = m_database.findDance(name);
  // A findDance result at or past count() counts as not found.
  return i < m_database.count() ? i : -1;
}

const DanceRecord* DanceLookup::find(const QString& name) const {
  const int i = indexOf(name);
  return i < 0 ? nullptr : &m_database.at(i);
}

}  // namespace kestra
