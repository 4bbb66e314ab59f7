#include "db/MovedMarker.h"

#include "db/DanceDatabase.h"
#include "maintenance/UniqueNamer.h"

namespace kestra::moved_marker {

bool isMarked(const QString& name) { return name.contains(kMarker); }

bool mark(DanceDatabase& db, int index) {
  const QString& name = db.at(index).displayName;
  if (isMarked(name)) return false;
  const UniqueNamer::Result unique = UniqueNamer(db, index).make(name + kMarker);
  if (unique.refused) return false;
  db.rename(index, unique.name);
  return true;
}

bool unmark(DanceDatabase& db, int index) {
  const QString& name = db.at(index).displayName;
  if (!isMarked(name)) return false;
  QString bare = name;
  bare.remove(kMarker);
  if (bare.trimmed().isEmpty() || db.contains(bare)) return false;
  db.rename(index, bare);
  return true;
}

}  // namespace kestra::moved_marker
