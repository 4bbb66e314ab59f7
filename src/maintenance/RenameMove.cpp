/*
 * Renames or moves one dance's music file, and brings every database record of that file and the
 * sequence along with it. open() stores the chosen record's folder and file name. apply() and
 * oldPath() then use these as the source, so open() must run first. apply() checks, in order: that
 * the source exists, that the player does not hold it, that the new name and folder are storable,
 * and that nothing already stands at the target. Only then does it rename the file and repoint the
 * records. A source that cannot be reached is shown in a dialog and appended to the problem
 * report.
 */
#include "maintenance/RenameMove.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include "app/Session.h"
#include "core/Dialogs.h"
#include "core/SafeText.h"
#include "db/ProblemReport.h"
#include "maintenance/NameRules.h"
#include "maintenance/ProblemEntries.h"
#include "playback/DancePlayer.h"

namespace kestra {
namespace {

// Shown in two cases: when the new name fails the checks, and when the rename fails while the
// source is still there.
const QString kCannotRename = QStringLiteral(
    "Cannot rename this dance. File permission problem, being played by another program, or "
    "illegal character?");

// cleanPath drops redundant separators and "." parts, so "/music/" and "/music" compare equal; the
// comparison stays case-sensitive.
bool sameFolder(const QString& a, const QString& b) {
  return QDir::cleanPath(a) == QDir::cleanPath(b);
}

// Whether the folder's listing holds exactly this name (a case-only
// rename on a FAT or exFAT stick finds the old file under the new name
// otherwise).
bool listed(const QString& folder, const QString& fileName) {
  // Hidden and system entries are listed too, so a hidden file with exactly that name still counts
  // as a clash; contains() compares case-sensitively.
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
      .contains(fileName);
}

}  // namespace

QString RenameMove::oldPath() const { return name_rules::joinPath(m_folder, m_fileName); }

// Checks both the path as given and the stored folder-separator-name spelling. The player's file
// name, its last loaded path and the current dance of the playback controls may hold either one.
// With no player, nothing is held.
bool RenameMove::heldByPlayer(const QString& path) const {
  const DancePlayer* player = m_session.player();
  if (!player) return false;
  const QString stored = m_folder + QDir::separator() + m_fileName;
  bool holds = false;
  for (const QString& p : {path, stored})
    holds = holds || player->get_file_name() == p || player->lastLoadedPath() == p ||
            m_session.playbackControls().currentDancePath() == p;
  if (!holds) return false;
  // Playing, stalled or paused (the sequence waits to go on with it);
  // after Stop it is let go of and may be renamed (the player follows).
  const Sequencer& sequencer = m_session.sequencer();
  // A paused sequence counts as holding the file only while the view does not show it stopped.
  const bool paused = sequencer.isPaused() && !sequencer.view().stoppedShown;
  // A held file is blocked unless the player reports Stopped and the sequence is not paused that
  // way.
  return player->is_playing() != DancePlayer::Stopped || paused;
}

// Informs first, then appends a Rename-kind entry stamped with the current time. If the report
// cannot be written, a second message says so; the caller learns nothing either way.
void RenameMove::reportUnreachable(const QString& message, const QString& path) {
  m_session.dialogs().inform(message);
  const QStringList lines =
      problem_entries::fileEntry(path, problem_entries::Kind::Rename, QDateTime::currentDateTime());
  if (!ProblemReport(m_session.dataDir()).append(lines))
    m_session.dialogs().inform(problem_entries::notWritableMessageOneDance());
}

// The name and folder are stored before any check, so oldFileName, oldFolder and oldPath describe
// this dance even on Playing or Missing. The player check comes first, so a missing file that is
// being played reports Playing.
RenameMove::OpenResult RenameMove::open(int index) {
  const DanceRecord& r = m_session.database().at(index);
  m_fileName = r.fileName;
  m_folder = r.folder;
  const QString path = oldPath();
  if (heldByPlayer(path)) {
    m_session.dialogs().inform(QStringLiteral("Cannot rename or move: File currently is playing"));
    return OpenResult::Playing;
  }
  if (!name_rules::fileExists(path)) {
    reportUnreachable(
        QStringLiteral("The file name in the directory ") + m_folder +
            QStringLiteral(" is either missing or contains unsupported letters or accents.") +
            QStringLiteral("\r\n") + QStringLiteral("  (We were looking for '") + m_fileName +
            QStringLiteral("')") + QStringLiteral("\r\n\r\n") +
            QStringLiteral("If missing: delete database entry and re-insert dance.") +
            QStringLiteral("\r\n\r\n") +
            QStringLiteral("If an accent problem: Using the Add Accents button or Utilities/Available "
                           "accent entry form, change the file's spelling in the file manager to use "
                           "supported letters and accents.") +
            QStringLiteral("\r\n\r\n") +
            QStringLiteral("Another possibility is directories in the path are not found"),
        path);
    return OpenResult::Missing;
  }
  return OpenResult::Opened;
}

// Every refusal returns before the file is touched. Records and the sequence change only after a
// successful rename, so a refusal leaves the database as it was.
RenameMove::Result RenameMove::apply(const QString& chosenFolder, const QString& fileName) {
  Dialogs& dialogs = m_session.dialogs();
  const QString from = oldPath();
  const QString folder = name_rules::trimFolder(chosenFolder);
  if (!name_rules::fileExists(from)) {
    reportUnreachable(QStringLiteral("The file name in the directory ") + folder +
                          QStringLiteral(" contains unsupported letters or accents.") +
                          QStringLiteral("\r\n") + QStringLiteral("  (We were looking for '") + from +
                          QStringLiteral("')") + QStringLiteral("\r\n\r\n") +
                          QStringLiteral("Using the Add Accents button or Utilities/Available accent "
                                         "entry form, change the file's spelling in the file manager "
                                         "to use supported letters and accents"),
                      from);
    return Result::Missing;
  }
  if (heldByPlayer(from)) {
    dialogs.inform(QStringLiteral("Cannot rename or move: File currently is playing"));
    return Result::Failed;
  }
  // The new name is a file name, not a path, and both parts must be
  // storable in the database file as they are.
  if (fileName.trimmed().isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..") ||
      fileName.contains(QLatin1Char('/')) || fileName.contains(QDir::separator()) || folder.isEmpty() ||
      !safe_text::storable(fileName, safe_text::Field::Path) ||
      !safe_text::storable(folder, safe_text::Field::Path)) {
    dialogs.inform(kCannotRename);
    return Result::Failed;
  }
  const QString to = name_rules::joinPath(folder, fileName);
  // The comparison is exact: the same folder and name give Unchanged with no file touched, but
  // "waltz.mp3" to "Waltz.mp3" goes on as a case-only change.
  if (to == from) return Result::Unchanged;

  // Example: same folder after cleanPath, and "waltz.mp3" versus "Waltz.mp3" equal ignoring case,
  // gives caseOnly true.
  const bool caseOnly =
      sameFolder(folder, m_folder) && fileName.compare(m_fileName, Qt::CaseInsensitive) == 0;
  const QFileInfo target(to);
  // For a case-only change, an existence test on a case-insensitive file system would find the old
  // file itself, so the exact listing decides. Otherwise a symlink counts as a clash even when its
  // target is missing.
  const bool exists = caseOnly ? listed(folder, fileName) : (target.exists() || target.isSymLink());
  if (exists) {
    dialogs.inform(to + QStringLiteral("\r\n") + QStringLiteral("already exists"));
    return Result::TargetExists;
  }

  bool renamed = false;
  if (caseOnly) {
    // Through a name of its own, so that a file system that ignores case
    // renames it too.
    const QString step = name_rules::joinPath(
        folder, QStringLiteral(".kestra-rename-") + QUuid::createUuid().toString(QUuid::Id128));
    if (QFile::rename(from, step)) {
      renamed = QFile::rename(step, to);
      // When the second step fails, the file is moved back from the temporary name to its old
      // name.
      if (!renamed) QFile::rename(step, from);
    }
  } else {
    // QFile::rename does not replace an existing file, so a target that appeared after the check
    // makes the rename fail rather than overwrite it.
    renamed = QFile::rename(from, to);
  }
  if (!renamed) {
    // If the source still exists, the cause is shown as the general refusal; if it is gone, a
    // not-found message is shown.
    dialogs.inform(QFileInfo::exists(from) ? kCannotRename
                                           : from + QStringLiteral("\r\n") +
                                                 QStringLiteral("is not found in this directory"));
    return Result::Failed;
  }

  // Every record of the file follows: a dance and its synonyms.
  const QString fromStored = m_folder + QDir::separator() + m_fileName;
  // A record follows if it matches either the stored spelling or the joined path, so records
  // written either way are moved together.
  for (DanceRecord& r : m_session.database().records()) {
    if (r.fullPath() != fromStored && name_rules::joinPath(r.folder, r.fileName) != from) continue;
    r.fileName = fileName;
    r.folder = folder;
  }
  // Sequence entries are repointed using the same separator spelling that fromStored uses.
  m_session.sequencer().repointFile(fromStored, folder + QDir::separator() + fileName);
  // Updating the members lets a further apply() start from the file's new place.
  m_fileName = fileName;
  m_folder = folder;
  return Result::Renamed;
}

}  // namespace kestra
