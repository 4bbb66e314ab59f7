/*
 * Converts between playlist files and QueueEntry lists. read parses each non-blank line as a
 * quoted text followed by an integer colour. lines builds the header record and then one record
 * per entry, and write hands those lines to textfile::writeLines.
 */
#include "programming/PlaylistFile.h"

#include "core/RecordReader.h"
#include "core/RecordWriter.h"
#include "core/TextFile.h"

namespace kestra::playlist_file {
namespace {

const QChar kQuoteStandIn(15);

}  // namespace

Contents read(const QString& path) {
  Contents out;
  const auto lines = textfile::readLinesAnyEnding(path);
  if (!lines) return out;
  out.opened = true;
  for (const QString& line : *lines) {
    if (line.trimmed().isEmpty()) continue;
    RecordReader reader(line);
    QString text;
    long long color = 0;
    // A bad line stops the read; the entries before it are kept and readError is set.
    if (!reader.readText(text) || !reader.readInteger(color, INT32_MIN, INT32_MAX)) {
      out.readError = true;
      break;
    }
    text.replace(kQuoteStandIn, QLatin1Char('"'));
    // A header line may stand anywhere: its database key is taken, and it is not made an entry.
    if (text.startsWith(kHeaderPrefix)) {
      out.database = text.mid(kHeaderPrefix.size());
      continue;
    }
    if (!queue_text::isFilled(text)) continue;
    if (out.entries.size() >= kMaxEntries) {
      out.readError = true;
      break;
    }
    out.entries << QueueEntry{text, static_cast<int>(color), false, false};
  }
  return out;
}

QStringList lines(const QString& databaseKey, const QList<QueueEntry>& entries) {
  QStringList out;
  out.reserve(entries.size() + 1);
  RecordWriter header;
  // The header carries colour 0 so that it parses like an entry line, which read requires.
  header.text(kHeaderPrefix + databaseKey).integer(0);
  out << header.line();
  RecordWriter line;
  for (const QueueEntry& e : entries) {
    QString text = e.text;
    text.replace(QLatin1Char('"'), kQuoteStandIn);
    line.text(text).integer(e.color);
    out << line.line();
    line.endLine();
  }
  return out;
}

bool write(const QString& path, const QString& databaseKey, const QList<QueueEntry>& entries) {
  return textfile::writeLines(path, lines(databaseKey, entries));
}

}  // namespace kestra::playlist_file
