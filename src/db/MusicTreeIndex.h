#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kestra {

// The files of a folder tree, read once, for the search for lost music:
// which folders hold a file of a wanted name (compared without regard to
// case). Folders are walked in listing order, each folder before the ones
// below it; a link that leads back up the tree is not walked twice, and
// the kernel's own file systems (/proc, /sys ...) are left out.
class MusicTreeIndex {
 public:
  struct Hit {
    int folder;    // index into folders()
    QString name;  // the file's name as the disk has it
  };
  struct Folder {
    QString path;
    // The folder's path may go into the database (no line break, no double
    // quote, nothing outside Windows-1252).
    bool storable = true;
    // Index past the last folder below this one.
    int subtreeEnd = 0;
  };

  // Called for every folder entered; false stops the walk.
  using KeepGoing = std::function<bool(const QString& folder)>;

  // Reads the tree under `root`, noting only files whose names are in
  // `wanted` (case-folded). False when keepGoing stopped it.
  bool build(const QString& root, const QSet<QString>& wanted, const KeepGoing& keepGoing = {});

  // The folders holding `fileName`, in walk order.
  QList<Hit> find(const QString& fileName) const;
  const std::vector<Folder>& folders() const { return m_folders; }
  // Folders that could not be read (no permission, gone meanwhile).
  const QStringList& unreadable() const { return m_unreadable; }

  static QString key(const QString& fileName) { return fileName.toCaseFolded(); }

 private:
  bool walk(const QString& folder, bool parentStorable);

  const QSet<QString>* m_wanted = nullptr;
  KeepGoing m_keepGoing;
  std::vector<Folder> m_folders;
  QHash<QString, QList<Hit>> m_hits;
  QSet<QString> m_visited;
  QStringList m_skipRoots;
  QStringList m_unreadable;
};

}  // namespace kestra
