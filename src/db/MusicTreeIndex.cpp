/*
 * Walks a folder tree depth first and records each folder once in a flat list. For every file
 * whose case-folded name is wanted, it adds a hit holding that folder's index. A folder is pushed
 * before its subfolders, so a subtree is the index range from the folder to its subtreeEnd. build
 * clears all state first, so the same index can be built again.
 */
#include "db/MusicTreeIndex.h"

#include <QDir>
#include <QFileInfo>

#include "core/SafeText.h"
#include "core/Volumes.h"
#include "maintenance/NameRules.h"

namespace kestra {
namespace {

// The order a folder list shows, the same on every run: with several
// copies of a file, which one is found last never depends on the disk.
constexpr QDir::SortFlags kListingOrder = QDir::Name | QDir::IgnoreCase | QDir::LocaleAware;

}  // namespace

bool MusicTreeIndex::build(const QString& root, const QSet<QString>& wanted,
                           const KeepGoing& keepGoing) {
  m_wanted = &wanted;
  m_keepGoing = keepGoing;
  m_folders.clear();
  m_hits.clear();
  m_visited.clear();
  m_unreadable.clear();
  m_skipRoots = volumes::systemRoots();
  // The root has no parent, so only its own path decides whether it is storable.
  return walk(name_rules::trimFolder(QDir::cleanPath(root)), true);
}

bool MusicTreeIndex::walk(const QString& folder, bool parentStorable) {
  // keepGoing is asked before the folder is checked, so the progress shows every folder entered,
  // including unreadable ones.
  if (m_keepGoing && !m_keepGoing(folder)) return false;
  const QFileInfo info(folder);
  const QString canonical = info.canonicalFilePath();
  // A path that does not resolve, or that is not a folder, is reported and skipped, but the walk
  // goes on.
  if (canonical.isEmpty() || !info.isDir()) {
    m_unreadable << folder;
    return true;
  }
  // A link back up the tree would otherwise be walked for ever.
  if (m_visited.contains(canonical)) return true;
  m_visited.insert(canonical);

  // subtreeEnd starts at index + 1, so a folder whose listing fails below covers only itself.
  const int index = static_cast<int>(m_folders.size());
  m_folders.push_back(
      {folder, parentStorable && safe_text::storable(folder, safe_text::Field::Path), index + 1});
  // The folder already has an index here, so an unlistable folder still appears in folders() as
  // well as in unreadable().
  if (!info.isReadable() || !info.isExecutable()) {
    m_unreadable << folder;
    return true;
  }
  const QDir dir(folder);
  for (const QString& name :
       dir.entryList(QDir::Files | QDir::Hidden | QDir::System, kListingOrder)) {
    const QString k = key(name);
    if (m_wanted->contains(k)) m_hits[k].append({index, name});
  }
  const bool storable = m_folders[static_cast<std::size_t>(index)].storable;
  for (const QString& name : dir.entryList(
           QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, kListingOrder)) {
    const QString sub = name_rules::joinPath(folder, name);
    if (m_skipRoots.contains(sub)) continue;
    // A stop unwinds at once and leaves subtreeEnd unset on every folder still open.
    if (!walk(sub, storable)) return false;
  }
  m_folders[static_cast<std::size_t>(index)].subtreeEnd = static_cast<int>(m_folders.size());
  return true;
}

// Unknown names give an empty list.
QList<MusicTreeIndex::Hit> MusicTreeIndex::find(const QString& fileName) const {
  return m_hits.value(key(fileName));
}

}  // namespace kestra
