/*
 * Picks the data directory in priority order (the explicit option, then the executable's directory
 * if it holds kestra_player.ini, then the per-user data location), makes it absolute and creates
 * it.
 */
#include "core/DataDirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kestra {

QString DataDirectory::userDefault() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return QDir(base).filePath(QStringLiteral("kestra-player"));
}

QString DataDirectory::resolve(const QString& optionValue, const QString& executableDir) {
  QString dir;
  if (!optionValue.isEmpty())
    dir = optionValue;
  else if (!executableDir.isEmpty() &&
           QFileInfo::exists(QDir(executableDir).filePath(QStringLiteral("kestra_player.ini"))))
    dir = executableDir;
  else
    dir = userDefault();
  dir = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
  // mkpath also succeeds when the directory already exists; the empty result tells the caller it
  // could not be made.
  if (!QDir().mkpath(dir)) return {};
  return dir;
}

}  // namespace kestra
