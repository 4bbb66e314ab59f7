#include "core/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <unistd.h>
#endif

namespace kestra::trash {
namespace {

// Where a freedesktop trash keeps a file: <trash>/files/<name>, the trash
// being $XDG_DATA_HOME/Trash, <top>/.Trash-<uid> or <top>/.Trash/<uid>.
// Some Qt versions, when no trash can be made, move the file into "files"
// under the current folder instead and still report success.
bool inATrash(const QString& placed) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  const QFileInfo info(placed);
  if (!info.isAbsolute() || !info.exists()) return false;
  QDir dir = info.absoluteDir();
  if (dir.dirName() != QLatin1String("files") || !dir.cdUp()) return false;
  const QString trash = dir.dirName();
  const QString uid = QString::number(::getuid());
  if (trash == QLatin1String("Trash") || trash == QStringLiteral(".Trash-") + uid) return true;
  return trash == uid && dir.cdUp() && dir.dirName() == QLatin1String(".Trash");
#else
  return QFileInfo::exists(placed);
#endif
}

}  // namespace

Result moveToTrash(const QString& path) {
  QString placed;
  if (!QFile::moveToTrash(path, &placed)) return {};
  if (inATrash(placed)) return {true, {}};
  // Not a trash: the file goes back, and its stray note with it.
  const QFileInfo info(placed);
  if (!QFile::rename(placed, path)) return {false, placed};
  QDir top = info.absoluteDir();
  if (top.cdUp()) {
    QFile::remove(
        top.filePath(QStringLiteral("info/") + info.fileName() + QStringLiteral(".trashinfo")));
    // The two folders made for it go too, when nothing else is in them.
    top.rmdir(QStringLiteral("info"));
    top.rmdir(QStringLiteral("files"));
  }
  return {};
}

}  // namespace kestra::trash
