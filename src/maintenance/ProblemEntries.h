#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kestra {

class ProblemReport;

// The entries that the adding, renaming and single-dance paths append to
// "db_probs.txt" when a file cannot be reached by its name.
namespace problem_entries {

enum class Kind {
  SingleFile,       // header, then the file
  RunFirst,         // header and the four explanation lines, then the file
  RunMore,          // the file alone (the run already wrote its header)
  Rename,           // header, the file, and the re-spell line
};

QStringList fileEntry(const QString& path, Kind kind, const QDateTime& when);
// A folder that could not be entered while adding with subfolders.
QStringList folderEntry(const QString& folder, const QDateTime& when);

// The messages when the report cannot be written: adding runs, and the
// single-dance add.
QString notWritableMessage();
QString notWritableMessageOneDance();

}  // namespace problem_entries
}  // namespace kestra
