/*
 * Adds and removes the moved mark on record names in batches. A count of how many records hold
 * each name makes each uniqueness check a hash lookup instead of a scan of the table. Both batch
 * functions build the count once and rename through it, so a later record in the same batch sees
 * the names given earlier. Each bumps the table's revision once, and only when something changed.
 */
#include "db/MovedMarker.h"

#include <QHash>

#include "db/DanceDatabase.h"
#include "maintenance/UniqueNamer.h"

namespace kestra::moved_marker {
namespace {

// How many records hold each name; names move in and out as they change.
class NameCount {
 public:
  explicit NameCount(const DanceDatabase& db) {
    m_count.reserve(db.count());
    for (const DanceRecord& r : db.records()) ++m_count[r.displayName];
  }
  bool taken(const QString& name) const { return m_count.value(name) > 0; }
  // The old name's entry goes when its last holder leaves, so taken() then answers false for it.
  // Decrementing before incrementing also keeps a rename to the same name at a count of one.
  void rename(DanceRecord& r, const QString& name) {
    if (--m_count[r.displayName] == 0) m_count.remove(r.displayName);
    ++m_count[name];
    r.displayName = name;
  }

 private:
  QHash<QString, int> m_count;
};

}  // namespace

bool isMarked(const QString& name) { return name.contains(kMarker); }

int markAll(DanceDatabase& db, const std::vector<int>& indices) {
  if (indices.empty()) return 0;
  NameCount names(db);
  const auto taken = [&names](const QString& n) { return names.taken(n); };
  int changed = 0;
  for (int i : indices) {
    DanceRecord& r = db[i];
    if (isMarked(r.displayName)) continue;
    const UniqueNamer::Result unique = UniqueNamer::make(r.displayName + kMarker, taken);
    // A refused name leaves the record as it was, and it is not counted as changed.
    if (unique.refused) continue;
    names.rename(r, unique.name);
    ++changed;
  }
  if (changed) db.bumpRevision();
  return changed;
}

int unmarkAll(DanceDatabase& db, const std::vector<int>& indices) {
  if (indices.empty()) return 0;
  NameCount names(db);
  int changed = 0;
  for (int i : indices) {
    DanceRecord& r = db[i];
    if (!isMarked(r.displayName)) continue;
    QString bare = r.displayName;
    bare.remove(kMarker);
    if (bare.trimmed().isEmpty() || names.taken(bare)) continue;
    names.rename(r, bare);
    ++changed;
  }
  if (changed) db.bumpRevision();
  return changed;
}

}  // namespace kestra::moved_marker
