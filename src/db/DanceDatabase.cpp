/*
 * Holds the dance records with a revision counter that each reordering or renaming change bumps. A
 * name hash and a sorted list of upper-cased names each record the revision they were built at and
 * are rebuilt lazily when it differs. Append and rename patch the hash themselves and then keep it
 * current with bumpKeepingHash.
 */
#include "db/DanceDatabase.h"

#include <algorithm>
#include <set>

#include "core/Cp1252.h"
#include "db/ListOrder.h"

namespace kestra {
namespace {
// Outlives every call, so the reference at() gives for a bad index stays valid.
const DanceRecord kEmptyRecord{};
}

QStringList DanceDatabase::yearsReleased() const {
  std::set<int> years;
  for (const DanceRecord& r : m_records)
    if (r.yearReleased > 0) years.insert(r.yearReleased);
  QStringList out;
  for (int y : years) out << QString::number(y);
  return out;
}

const DanceRecord& DanceDatabase::at(int index) const {
  if (index < 0 || index >= count()) return kEmptyRecord;
  return m_records[static_cast<std::size_t>(index)];
}

void DanceDatabase::clear(int capacity) {
  m_records.clear();
  m_capacity = capacity;
  bumpRevision();
}

void DanceDatabase::bumpKeepingHash() {
  // The hash is marked current again only if it was before the bump: revisions 4 and 4 become 5
  // and 5, but 3 and 4 become 3 and 5.
  const bool hashCurrent = m_byNameRevision == m_revision;
  bumpRevision();
  if (hashCurrent) m_byNameRevision = m_revision;
}

void DanceDatabase::append(DanceRecord record) {
  // An append moves no index: the hash only gains the new name.
  // A repeated name keeps its first index.
  if (m_byNameRevision == m_revision && !m_byName.contains(record.displayName))
    m_byName.insert(record.displayName, count());
  m_records.push_back(std::move(record));
  if (count() + 1 > m_capacity) m_capacity = count() + 1;
  bumpKeepingHash();
}

void DanceDatabase::replaceRecords(std::vector<DanceRecord> records) {
  m_records = std::move(records);
  bumpRevision();
}

void DanceDatabase::insert(int index, DanceRecord record) {
  // An index out of range is clamped, so -3 inserts at the front and count + 5 at the end.
  index = std::clamp(index, 0, count());
  m_records.insert(m_records.begin() + index, std::move(record));
  if (count() + 1 > m_capacity) m_capacity = count() + 1;
  bumpRevision();
}

void DanceDatabase::remove(int index) {
  if (index < 0 || index >= count()) return;
  m_records.erase(m_records.begin() + index);
  bumpRevision();
}

void DanceDatabase::rename(int index, const QString& name) {
  if (index < 0 || index >= count()) return;
  QString& current = m_records[static_cast<std::size_t>(index)].displayName;
  if (current == name) return;
  if (m_byNameRevision == m_revision) {
    // Only the two names concerned change their entries; a repeated old
    // name points at its next record, if any.
    const bool wasFirst = m_byName.value(current, -1) == index;
    const QString old = current;
    current = name;
    if (wasFirst) {
      m_byName.remove(old);
      // The scan starts after this record, since no earlier one carries the old name when this one
      // was its first.
      for (int i = index + 1; i < count(); ++i)
        if (m_records[static_cast<std::size_t>(i)].displayName == old) {
          m_byName.insert(old, i);
          break;
        }
    }
    const auto it = m_byName.find(name);
    // The new name takes this index unless an earlier record already holds it.
    if (it == m_byName.end() || it.value() > index) m_byName.insert(name, index);
    bumpKeepingHash();
    return;
  }
  current = name;
  bumpRevision();
}

int DanceDatabase::insertionPoint(const QString& name, const ListOrder& order) const {
  const auto it = std::upper_bound(
      m_records.begin(), m_records.end(), name,
      [&order](const QString& n, const DanceRecord& r) { return order.lessThan(n, r.displayName); });
  return static_cast<int>(it - m_records.begin());
}

void DanceDatabase::ensureNameHash() const {
  if (m_byNameRevision == m_revision) return;
  m_byName.clear();
  m_byName.reserve(count());
  // Built from the last index down, so each name's entry ends at its lowest index.
  for (int i = count() - 1; i >= 0; --i)
    m_byName.insert(m_records[static_cast<std::size_t>(i)].displayName, i);
  m_byNameRevision = m_revision;
}

void DanceDatabase::ensureUpperNames() const {
  if (m_upperNamesRevision == m_revision) return;
  m_upperNames.clear();
  m_upperNames.reserve(m_records.size());
  for (int i = 0; i < count(); ++i)
    m_upperNames.emplace_back(cp1252::toUpper(m_records[static_cast<std::size_t>(i)].displayName),
                              i);
  std::sort(m_upperNames.begin(), m_upperNames.end());
  m_upperNamesRevision = m_revision;
}

int DanceDatabase::findDance(const QString& name, bool prefixMatch) const {
  const int n = count();
  ensureNameHash();
  int found = m_byName.value(name, n);
  if (!prefixMatch) return found;
  // Every upper-cased name that starts with `name` stands in one run of the
  // sorted list; the record matches when its first name.size() characters,
  // upper-cased, equal `name`.
  ensureUpperNames();
  // The first upper-cased name not below `name`; the run sharing that prefix follows it.
  auto it = std::lower_bound(m_upperNames.begin(), m_upperNames.end(), name,
                             [](const std::pair<QString, int>& e, const QString& key) {
                               return e.first < key;
                             });
  for (; it != m_upperNames.end() && it->first.startsWith(name); ++it) {
    // An index at or above the best found so far cannot improve it.
    if (it->second >= found) continue;
    const QString& candidate = m_records[static_cast<std::size_t>(it->second)].displayName;
    if (candidate.size() >= name.size() &&
        cp1252::toUpper(QStringView(candidate).left(name.size())) == name)
      found = it->second;
  }
  // The empty record at index count matches an empty name.
  return found;
}

}  // namespace kestra
