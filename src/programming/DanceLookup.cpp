#include "programming/DanceLookup.h"

#include "db/DanceDatabase.h"

namespace kestra {

int DanceLookup::indexOf(const QString& name) const {
  if (name.isEmpty()) return -1;
  if (m_revision != m_database.revision()) {
    m_known.clear();
    m_revision = m_database.revision();
  }
  const auto hit = m_known.constFind(name);
  // A remembered index still names the dance (records are not moved
  // without a new revision, but an answer is cheap to check).
  if (hit != m_known.constEnd() && (*hit < 0 || m_database.at(*hit).displayName == name)) return *hit;
  const int i = m_database.findDance(name);
  const int index = i < m_database.count() ? i : -1;
  m_known.insert(name, index);
  return index;
}

const DanceRecord* DanceLookup::find(const QString& name) const {
  const int i = indexOf(name);
  return i < 0 ? nullptr : &m_database.at(i);
}

}  // namespace kestra
