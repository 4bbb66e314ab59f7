#include "programming/DanceLookup.h"

#include "db/DanceDatabase.h"

namespace kestra {

void DanceLookup::rebuild() const {
  m_index.clear();
  const int n = m_database.count();
  m_index.reserve(n);
  // Backwards, so that the first of equal names is the one kept.
  for (int i = n - 1; i >= 0; --i) m_index.insert(m_database.at(i).displayName, i);
  m_revision = m_database.revision();
}

int DanceLookup::indexOf(const QString& name) const {
  if (name.isEmpty()) return -1;
  if (m_revision != m_database.revision()) rebuild();
  auto hit = m_index.constFind(name);
  // An answer is cheap to check: a record renamed in place without a new
  // revision makes the index again.
  if (hit != m_index.constEnd() && m_database.at(*hit).displayName != name) {
    rebuild();
    hit = m_index.constFind(name);
  }
  return hit == m_index.constEnd() ? -1 : *hit;
}

const DanceRecord* DanceLookup::find(const QString& name) const {
  const int i = indexOf(name);
  return i < 0 ? nullptr : &m_database.at(i);
}

}  // namespace kestra
