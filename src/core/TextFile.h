#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kestra::textfile {

// Splits text into lines the way the data files have always been read:
// a line ends at CR LF or at a lone CR; a bare LF stays inside the line
// (that is how a file written with bare line feeds is recognised).
QStringList splitLines(const QString& text);

// Reads a whole Windows-1252 file; nullopt when it cannot be opened.
std::optional<QStringList> readLines(const QString& path);

// True when the first line of the file holds a line feed, i.e. the file
// was written with bare line feeds.
bool usesBareLineFeeds(const QStringList& lines);

// The same lines re-cut at every line feed, for the bare-LF repair.
// A line feed that ends a line does not add an empty line after it.
QStringList splitAtLineFeeds(const QStringList& lines);

// Writes every line followed by CR LF. The bytes go to a temporary file
// beside the target, which replaces it only after a flush, so a crash
// never leaves a truncated file. An existing read-only file is refused
// rather than silently replaced.
bool writeLines(const QString& path, const QStringList& lines);

// Appends lines (each followed by CR LF), creating the file if needed.
bool appendLines(const QString& path, const QStringList& lines);

// Copies a text file line by line; every line of the copy ends in CR LF.
enum class CopyResult { Ok, SourceMissing, SourceEmpty, WriteFailed };
CopyResult copyLines(const QString& from, const QString& to);

// True when the file exists and its first bytes (up to ten) are all zero:
// what an interrupted write leaves behind. Missing or empty files are not
// garbage.
bool isGarbageFile(const QString& path);

}  // namespace kestra::textfile
