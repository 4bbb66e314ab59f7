/*
 * Builds the text lines written to the problem report for files and folders whose names cannot be
 * used, plus the messages shown when the report cannot be written. The Kind passed to fileEntry
 * decides the shape of an entry. The first entry of a run carries a time header and an
 * explanation. Later ones carry only the file line. A rename entry carries a header and a closing
 * request to respell.
 */
#include "maintenance/ProblemEntries.h"

#include "core/SafeText.h"
#include "db/ProblemReport.h"

namespace kestra::problem_entries {
namespace {

// A blank line separates the entry from what is already in the report, then the timestamped header
// line.
QStringList header(const QDateTime& when) { return {QString(), ProblemReport::headerLine(when)}; }

}  // namespace

// RunMore gives only a blank line and the file line. RunFirst adds the header and four explanation
// lines first. Rename adds the header and a closing respell line. Any other kind gets the header,
// a blank line and the file line.
QStringList fileEntry(const QString& path, Kind kind, const QDateTime& when) {
  QStringList lines;
  if (kind != Kind::RunMore) lines << header(when);
  if (kind == Kind::RunFirst)
    lines << QStringLiteral("The following name(s) are missing or have unsupported accents or letters.")
          << QStringLiteral("They are shown in their 8-bit versions: foreign language letters are replaced")
          << QStringLiteral("with ?-marks, and unsupported accents replaced with ordinary letters.")
          << QStringLiteral("Re-spell the filename or directory name with supported letter/accents in "
                            "the file manager, then redo the Add Dances function.");
  // A line break in a name must not break the report's lines.
  lines << QString()
        << QStringLiteral("File missing or has unsupported letters/accents in ") +
               safe_text::forReport(path);
  if (kind == Kind::Rename)
    lines << QStringLiteral("Please respell the file or directory name with supported letters/accent.");
  return lines;
}

// Always carries the header, with no blank line before the folder line.
QStringList folderEntry(const QString& folder, const QDateTime& when) {
  return header(when) +
         QStringList{QStringLiteral("Invalid characters in the directory name: ") +
                         safe_text::forReport(folder),
                     QStringLiteral("Please re-spell the filename or directory name with supported "
                                    "letters/accents.")};
}

QString notWritableMessage() {
  return QStringLiteral("db_probs.txt cannot be written to. Please check if file is in use or locked");
}

QString notWritableMessageOneDance() {
  return QStringLiteral("db_probs.txt cannot be written to. Please check if it's in use or locked");
}

}  // namespace kestra::problem_entries
