#include "core/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/Cp1252.h"

namespace kestra::textfile {
namespace {

QByteArray joinWithCrLf(const QStringList& lines) {
  QString text;
  qsizetype size = 0;
  for (const QString& line : lines) size += line.size() + 2;
  text.reserve(size);
  for (const QString& line : lines) {
    text += line;
    text += QLatin1String("\r\n");
  }
  return cp1252::encode(text);
}

}  // namespace

QStringList splitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (text[i] != QLatin1Char('\r')) continue;
    lines.append(text.mid(start, i - start));
    if (i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  if (start < n) lines.append(text.mid(start));
  return lines;
}

std::optional<QStringList> readLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return splitLines(cp1252::decode(file.readAll()));
}

bool usesBareLineFeeds(const QStringList& lines) {
  return !lines.isEmpty() && lines.first().contains(QLatin1Char('\n'));
}

QStringList splitAtLineFeeds(const QStringList& lines) {
  QStringList out;
  for (const QString& line : lines) {
    QStringList pieces = line.split(QLatin1Char('\n'));
    if (pieces.size() > 1 && pieces.last().isEmpty()) pieces.removeLast();
    out += pieces;
  }
  return out;
}

bool writeLines(const QString& path, const QStringList& lines) {
  // A file marked read-only stays as it is, even for a user who could
  // replace it anyway.
  const QFileInfo info(path);
  constexpr auto kAnyWrite =
      QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  if (info.exists() && (!info.isWritable() || !(info.permissions() & kAnyWrite))) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = joinWithCrLf(lines);
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

bool appendLines(const QString& path, const QStringList& lines) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
  const QByteArray bytes = joinWithCrLf(lines);
  return file.write(bytes) == bytes.size() && file.flush();
}

CopyResult copyLines(const QString& from, const QString& to) {
  const auto lines = readLines(from);
  if (!lines) return CopyResult::SourceMissing;
  if (lines->isEmpty()) return CopyResult::SourceEmpty;
  return writeLines(to, *lines) ? CopyResult::Ok : CopyResult::WriteFailed;
}

bool isGarbageFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = file.read(10);
  if (head.isEmpty()) return false;
  for (char c : head) {
    if (c != 0) return false;
  }
  return true;
}

}  // namespace kestra::textfile
