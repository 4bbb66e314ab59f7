#include "maintenance/NameRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/SafeText.h"

namespace kestra::name_rules {

const QStringList& musicExtensions() {
  // One list for the folder lists, the recent list and drops: the three
  // lists of the old program joined.
  static const QStringList list = {
      QStringLiteral("mp2"), QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("aif"),
      QStringLiteral("aiff"), QStringLiteral("aifc"), QStringLiteral("au"), QStringLiteral("snd"),
      QStringLiteral("mid"), QStringLiteral("wm"), QStringLiteral("wma"), QStringLiteral("asf"),
      QStringLiteral("m4a")};
  return list;
}

bool isMusicFileName(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return false;
  const QStringView ext = QStringView(fileName).mid(dot + 1);
  for (const QString& e : musicExtensions())
    if (ext.compare(e, Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool fileExists(const QString& path) {
  // A path the data files cannot hold is as good as missing: it could
  // never be found again from the database.
  if (path.isEmpty() || !safe_text::storable(path, safe_text::Field::Path)) return false;
  const QFileInfo info(path);
  if (info.fileName().startsWith(QLatin1Char('.'))) return false;
  return info.isFile();
}

bool fileOpenable(const QString& path) {
  if (!fileExists(path)) return false;
  QFile file(path);
  return file.open(QIODevice::ReadOnly);
}

namespace {
QString withoutTrailingBlanks(QString s) {
  while (s.endsWith(QLatin1Char(' '))) s.chop(1);
  return s;
}
}  // namespace

QString displayNameFromFileName(const QString& fileName) {
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  // Trailing blanks go in every mode: a load would cut them anyway and the
  // dance would change its name under the queue and the favorites.
  const QString name = withoutTrailingBlanks(dot < 0 ? fileName : fileName.left(dot));
  return name.isEmpty() ? withoutTrailingBlanks(fileName) : name;
}

QString joinPath(const QString& folder, const QString& fileName) {
  const QString f = trimFolder(folder);
  if (f.endsWith(QDir::separator())) return f + fileName;
  return f + QDir::separator() + fileName;
}

QString trimFolder(const QString& folder) {
  QString f = folder;
  while (f.size() > 1 && f.endsWith(QDir::separator())) f.chop(1);
  return f;
}

}  // namespace kestra::name_rules
