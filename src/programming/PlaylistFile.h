#pragma once

#include <QList>
#include <QString>

#include "programming/QueueEntry.h"

namespace kestra::playlist_file {

// A playlist file (a name and ".ppl"): a header line naming the database
// it was saved from, then one line per entry, the text in double quotes
// and the colour as a number. A double quote inside a text is stored as
// the character 15.
inline const QString kExtension = QStringLiteral(".ppl");
inline const QString kHeaderPrefix = QStringLiteral("Program Database: ");
// The most entries a file may hold: the playlist's slots.
constexpr int kMaxEntries = 301;

struct Contents {
  bool opened = false;        // false: the file could not be opened
  bool readError = false;     // a malformed line, or more entries than fit
  QString database;           // the header's database key, empty without one
  QList<QueueEntry> entries;  // what was read (up to an error)
};

// Reads a file; lines may end in CR LF or a bare LF, blank lines and
// entries whose text is blank are passed over.
Contents read(const QString& path);
// The file's lines for the entries (the header first).
QStringList lines(const QString& databaseKey, const QList<QueueEntry>& entries);
// Replaces the file as a whole: a failed write leaves the old one.
bool write(const QString& path, const QString& databaseKey, const QList<QueueEntry>& entries);

}  // namespace kestra::playlist_file
