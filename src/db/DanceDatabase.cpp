#include "db/DanceDatabase.h"

namespace kestra {
namespace {
const DanceRecord kEmptyRecord{};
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

void DanceDatabase::append(DanceRecord record) {
  m_records.push_back(std::move(record));
  if (count() + 1 > m_capacity) m_capacity = count() + 1;
  bumpRevision();
}

void DanceDatabase::replaceRecords(std::vector<DanceRecord> records) {
  m_records = std::move(records);
  bumpRevision();
}

int DanceDatabase::findDance(const QString& name, bool prefixMatch) const {
  const int n = count();
  for (int i = 0; i < n; ++i) {
    const QString& candidate = m_records[static_cast<std::size_t>(i)].displayName;
    if (candidate == name) return i;
    if (prefixMatch && candidate.size() >= name.size() &&
        candidate.left(name.size()).toUpper() == name)
      return i;
  }
  // The empty record at index count matches an empty name.
  return n;
}

}  // namespace kestra
