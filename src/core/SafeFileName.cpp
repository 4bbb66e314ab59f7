/*
 * Builds the path of a name plus suffix inside one folder, giving an empty string for any name
 * that could leave that folder or name no plain file.
 */
#include "core/SafeFileName.h"

#include <QDir>
#include <QFileInfo>

namespace kestra::safe_file_name {

QString inFolder(const QString& folder, const QString& name, const QString& suffix) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty() || trimmed == QLatin1String(".") || trimmed == QLatin1String("..")) return {};
  // The untrimmed name is scanned, since it is the one joined into the path.
  for (const QChar c : name)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
      return {};
  const QString file = name + suffix;
  const QDir dir(folder);
  const QString path = dir.filePath(file);
  // Whatever the name holds, the file stands in the folder itself.
  if (QFileInfo(path).absolutePath() != QFileInfo(dir.absolutePath() + QLatin1String("/x")).absolutePath())
    return {};
  return path;
}

}  // namespace kestra::safe_file_name
