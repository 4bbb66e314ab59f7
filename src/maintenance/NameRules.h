#pragma once

#include <QString>
#include <QStringList>

namespace kestra {

// The rules for names that come from the disk: which files are music,
// which can be reached, and the display name a file suggests.
namespace name_rules {

// The music files every adding path takes (the folder lists, the recent
// list and dropped files), compared without regard to case.
const QStringList& musicExtensions();
bool isMusicFileName(const QString& fileName);

// An ordinary file that a directory listing shows (no folder, no hidden
// dot-file) whose path may be stored in a data file. Any error gives false.
bool fileExists(const QString& path);
// As fileExists, and the file can be opened for reading.
bool fileOpenable(const QString& path);

// The file name without its extension (cut at the last ".") and without
// trailing blanks; a name that would be left empty (".mp3") stays whole.
QString displayNameFromFileName(const QString& fileName);

// folder + the native separator + file name, a trailing separator of the
// folder not doubled.
QString joinPath(const QString& folder, const QString& fileName);
// A stored folder without a trailing separator (the root stays "/").
QString trimFolder(const QString& folder);

}  // namespace name_rules
}  // namespace kestra
