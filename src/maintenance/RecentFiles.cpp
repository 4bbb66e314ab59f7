/*
 * Lists a folder's music files in two ways: in name order for the window's file list, and newest
 * first for the recent list. Both keep only names that pass the music-file name rule, and neither
 * looks into subfolders. The recent list also drops files that cannot be opened.
 */
#include "maintenance/RecentFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "maintenance/NameRules.h"

namespace kestra {

QStringList musicFilesIn(const QString& folder) {
  QStringList out;
  const QStringList names =
      QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
  for (const QString& name : names)
    if (name_rules::isMusicFileName(name)) out << name;
  return out;
}

QStringList recentMusicFiles(const QString& folder) {
  struct Entry {
    qint64 msecs;
    QString name;
  };
  std::vector<Entry> entries;
  const QFileInfoList infos = QDir(folder).entryInfoList(QDir::Files);
  for (const QFileInfo& info : infos) {
    if (!name_rules::isMusicFileName(info.fileName())) continue;
    if (!name_rules::fileOpenable(info.filePath())) continue;
    entries.push_back({info.lastModified().toMSecsSinceEpoch(), info.fileName()});
  }
  // Where times are equal, the names sort in descending order, so b.mp3 stands above a.mp3 and the
  // result does not depend on the listing order.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.msecs != b.msecs) return a.msecs > b.msecs;
    return a.name > b.name;
  });
  QStringList out;
  for (const Entry& e : entries) out << e.name;
  return out;
}

}  // namespace kestra
