/*
 * Reads and writes the Windows-1252 line files: decoded text is cut into lines by one of two
 * rules, and written lines are built as CR LF bytes in a LineBuffer. Each replacing write goes
 * through writeBytes, which fills a sibling ".tmp" file unbuffered, syncs it and renames it over
 * the target. appendLines extends the file in place and cuts it back on failure. While a
 * SimulatedWriteFailure lives on a thread, writeAll and syncToDisk consult it through a
 * thread-local pointer.
 */
#include "core/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <utility>
#include <filesystem>
#include <system_error>

#if defined(Q_OS_WIN)
#include <io.h>
#else
#include <unistd.h>
#endif

#include "core/Cp1252.h"

namespace kestra::textfile {
namespace {

// The newest live SimulatedWriteFailure of this thread, or null; each one keeps the one it hid.
thread_local SimulatedWriteFailure* t_failure = nullptr;

QByteArray joinWithCrLf(const QStringList& lines) {
  LineBuffer buffer;
  qsizetype size = 0;
  // One reservation for the whole file: lines "ab" and "" reserve 4 + 2 = 6 bytes.
  for (const QString& line : lines) size += line.size() + 2;
  buffer.reserve(size);
  for (const QString& line : lines) buffer.append(line);
  return buffer.take();
}

// Writes all bytes to an unbuffered file: a short write is a failure here
// and not at some later flush that nobody checks.
bool writeAll(QFile& file, const QByteArray& bytes) {
  qint64 allowed = bytes.size();
  // Under a simulated failure only the budget's share reaches write, so the count falls short of
  // bytes.size() and fails.
  if (t_failure) allowed = t_failure->allow(allowed);
  const qint64 written = file.write(bytes.constData(), allowed);
  return written == bytes.size();
}

// Pushes the file's bytes to the disk; a full disk or a lost device may
// only show here.
bool syncToDisk(QFile& file) {
  if (t_failure && t_failure->syncFails()) return false;
#if defined(Q_OS_WIN)
  return _commit(file.handle()) == 0;
#elif defined(Q_OS_LINUX)
  return ::fdatasync(file.handle()) == 0;  // the data; the rename records the name
#else
  return ::fsync(file.handle()) == 0;
#endif
}

bool refusedAsReadOnly(const QString& path) {
  // A file marked read-only stays as it is, even for a user who could
  // replace it anyway.
  const QFileInfo info(path);
  constexpr auto kAnyWrite =
      QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  // Refused when the process cannot write it or no write bit is set at all; a missing file is
  // never refused.
  return info.exists() && (!info.isWritable() || !(info.permissions() & kAnyWrite));
}

bool replaceWith(const QString& temporary, const QString& path) {
  std::error_code error;
  std::filesystem::rename(QFile(temporary).filesystemFileName(), QFile(path).filesystemFileName(),
                          error);
  return !error;
}

}  // namespace

SimulatedWriteFailure::SimulatedWriteFailure(qint64 budget, bool failSync)
    : m_budget(budget), m_failSync(failSync), m_previous(t_failure) {
  t_failure = this;
}

SimulatedWriteFailure::~SimulatedWriteFailure() { t_failure = m_previous; }

qint64 SimulatedWriteFailure::allow(qint64 wanted) {
  // A negative budget (atSync) lets every write through; a budget of 5 against a 12-byte write
  // allows 5 and leaves 0, so the next write gets none.
  if (m_budget < 0) return wanted;
  const qint64 allowed = std::min(wanted, m_budget);
  m_budget -= allowed;
  return allowed;
}

// Only CR ends a line, and a CR LF pair is taken as one end: "a\r\nb\nc\r" gives "a" and "b\nc". A
// final line end adds no empty line, but "\r\r" gives two empty lines.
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

// "a\nb\r\n\nc" gives "a", "b", "" and "c".
QStringList splitLinesAnyEnding(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
    lines.append(text.mid(start, i - start));
    if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  if (start < n) lines.append(text.mid(start));
  return lines;
}

std::optional<QStringList> readLinesAnyEnding(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return splitLinesAnyEnding(cp1252::decode(file.readAll()));
}

// Works on raw bytes in 16 KiB chunks: a line's bytes gather in `line` until an end is seen, and
// afterCr carries over a chunk boundary, so a CR ending one chunk and an LF starting the next end
// one line only.
std::optional<QStringList> readLinesAnyEnding(const QString& path, qsizetype maxLines) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QStringList lines;
  QByteArray line;
  bool afterCr = false;  // an LF right after a CR ends nothing more
  constexpr qint64 kChunk = 16 * 1024;
  // Stops once maxLines lines are held; a maxLines of zero or less reads nothing and gives an
  // empty list.
  while (lines.size() < maxLines) {
    const QByteArray chunk = file.read(kChunk);
    if (chunk.isEmpty()) break;
    qsizetype start = 0;
    for (qsizetype i = 0; i < chunk.size() && lines.size() < maxLines; ++i) {
      const char c = chunk[i];
      if (c != '\r' && c != '\n') {
        afterCr = false;
        continue;
      }
      if (c == '\n' && afterCr) {
        afterCr = false;
        start = i + 1;
        continue;
      }
      line += chunk.mid(start, i - start);
      lines.append(cp1252::decode(line));
      line.clear();
      afterCr = c == '\r';
      start = i + 1;
    }
    if (lines.size() < maxLines) line += chunk.mid(start);
  }
  if (lines.size() < maxLines && !line.isEmpty()) lines.append(cp1252::decode(line));
  return lines;
}

bool usesBareLineFeeds(const QStringList& lines) {
  // Only the first line is looked at: with bare LFs and no CR, splitLines yields one line holding
  // them all.
  return !lines.isEmpty() && lines.first().contains(QLatin1Char('\n'));
}

QStringList splitAtLineFeeds(const QStringList& lines) {
  QStringList out;
  for (const QString& line : lines) {
    QStringList pieces = line.split(QLatin1Char('\n'));
    // Only a trailing LF is dropped: "a\nb\n" gives "a" and "b", and "\n" alone one empty line.
    if (pieces.size() > 1 && pieces.last().isEmpty()) pieces.removeLast();
    out += pieces;
  }
  return out;
}

void LineBuffer::append(QStringView line) {
  appendText(line);
  endLine();
}

void LineBuffer::appendText(QStringView text) {
  m_used += cp1252::encodeInto(room(text.size()), text);
}

void LineBuffer::appendLatin1(QLatin1StringView chars) {
  std::memcpy(room(chars.size()), chars.data(), static_cast<std::size_t>(chars.size()));
  m_used += chars.size();
}

char* LineBuffer::room(qsizetype bytes) {
  if (m_used + bytes > m_bytes.size())
    m_bytes.resize(std::max(m_used + bytes, 2 * m_bytes.size()));
  return m_bytes.data() + m_used;
}

QByteArray LineBuffer::take() {
  m_bytes.truncate(m_used);
  m_used = 0;
  return std::exchange(m_bytes, QByteArray());
}

bool writeBytes(const QString& given, const QByteArray& bytes) {
  // A file that is a link to another keeps being one: the file it points
  // to is the one replaced.
  const QFileInfo link(given);
  // For a link, the temporary file and the rename work beside its target, so the link itself stays
  // a link.
  const QString path = link.isSymLink() ? link.symLinkTarget() : given;
  if (refusedAsReadOnly(path)) return false;
  const QFileInfo target(path);
  if (target.isDir()) return false;
  const QString temporary = path + QStringLiteral(".tmp");
  QFile file(temporary);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) return false;
  if (target.exists()) file.setPermissions(target.permissions());
  const bool complete = writeAll(file, bytes) && syncToDisk(file);
  file.close();
  // close() can fail on its own, so error() is checked after it and before the rename.
  if (complete && file.error() == QFileDevice::NoError && replaceWith(temporary, path)) return true;
  QFile::remove(temporary);
  return false;
}

bool writeLines(const QString& path, const QStringList& lines) {
  return writeBytes(path, joinWithCrLf(lines));
}

bool writeLinesIfChanged(const QString& path, const QStringList& lines) {
  return writeBytesIfChanged(path, joinWithCrLf(lines));
}

bool writeBytesIfChanged(const QString& path, const QByteArray& bytes) {
  QFile old(path);
  // The size test comes first, so a file of another length is never read; a file that cannot be
  // opened is written.
  if (old.size() == bytes.size() && old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
    return true;
  return writeBytes(path, bytes);
}

bool appendLines(const QString& path, const QStringList& lines) {
  const bool existed = QFileInfo::exists(path);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return false;
  const qint64 oldSize = file.size();
  if (writeAll(file, joinWithCrLf(lines)) && syncToDisk(file)) {
    file.close();
    if (file.error() == QFileDevice::NoError) return true;
  }
  // What went out of a failed append is taken back.
  file.close();
  if (existed)
    QFile::resize(path, oldSize);
  else
    QFile::remove(path);
  return false;
}

CopyResult copyLines(const QString& from, const QString& to) {
  const auto lines = readLines(from);
  if (!lines) return CopyResult::SourceMissing;
  if (lines->isEmpty()) return CopyResult::SourceEmpty;
  return writeLines(to, *lines) ? CopyResult::Ok : CopyResult::WriteFailed;
}

bool copyFile(const QString& from, const QString& to) {
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = source.readAll();
  if (source.error() != QFileDevice::NoError) return false;
  return writeBytes(to, bytes);
}

bool isGarbageFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // Only the first ten bytes count: three zero bytes are garbage, zeros starting after byte ten
  // are not.
  const QByteArray head = file.read(10);
  if (head.isEmpty()) return false;
  for (char c : head) {
    if (c != 0) return false;
  }
  return true;
}

bool isPrintableText(const QString& line) {
  for (const QChar c : line) {
    if (c.category() == QChar::Other_Control && c != QLatin1Char('\t')) return false;
  }
  return true;
}

}  // namespace kestra::textfile
