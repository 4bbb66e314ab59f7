/*
 * Checks every record of the open database for an existing music file and measures each file's
 * length again. It then marks the missing files, reports problems, and sorts and saves the table.
 * The run refuses while anything plays or is about to play, asks first, and records which files
 * exist before changing anything. When many missing files sit under vanished folders, it asks
 * again before marking. Lengths come from a ProbeBatch working through the existing files while
 * the walk waits on each in turn. The problem report starts at the first problem and is finished
 * in one write at the end.
 */
#include "db/DatabaseRecheck.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <map>
#include <memory>

#include "app/Session.h"
#include "core/Dialogs.h"
#include "core/RecordWriter.h"
#include "core/SafeText.h"
#include "db/MovedMarker.h"
#include "db/ProblemReport.h"
#include "maintenance/NameRules.h"
#include "playback/DancePlayer.h"
#include "playback/LengthProbe.h"
#include "playback/ProbeBatch.h"

namespace kestra {
namespace {

const QString kNl = QStringLiteral("\n");
const QString kTwoNl = QStringLiteral("\n\n");

QString pathOf(const DanceRecord& r) { return name_rules::joinPath(r.folder, r.fileName); }

// The highest folder on the way to `folder` that does not exist: where a
// tree vanished (a drive not mounted, a folder renamed). Folders are few
// beside files; each is looked at once.
class VanishedFolders {
 public:
  // Results are cached per folder, so each folder is worked out once. An existing folder gives an
  // empty string. For a missing one the search climbs: with /m/a missing and /m present, /m/a/b/c
  // gives /m/a. A root, whose parent is itself, is its own top.
  QString topOf(const QString& folder) {
    if (const auto it = m_top.constFind(folder); it != m_top.cend()) return it.value();
    QString top;
    if (!exists(folder)) {
      const QString parent = QFileInfo(folder).path();
      top = (parent == folder || exists(parent)) ? folder : topOf(parent);
    }
    m_top.insert(folder, top);
    return top;
  }

 private:
  // Cached as well, since topOf asks about the same parents for many folders.
  bool exists(const QString& folder) {
    if (const auto it = m_exists.constFind(folder); it != m_exists.cend()) return it.value();
    const bool e = QFileInfo(folder).isDir();
    m_exists.insert(folder, e);
    return e;
  }
  QHash<QString, QString> m_top;
  QHash<QString, bool> m_exists;
};

QStringList reportHeader(const QDateTime& when) {
  return {
      ProblemReport::headerLine(when),
      QStringLiteral("The following files listed in the database were not found."),
      QStringLiteral("They may have been moved, renamed, or deleted (Check spelling carefully)."),
      QStringLiteral("If moved/renamed: re-Add Dance and delete your old entry using the Update "
                     "Dance screen."),
      QString(),
      QStringLiteral("If entry shows question marks (T?rk?s), the filename either has"),
      QStringLiteral("accents that were previously unsupported, or are currently unsupported."),
      QStringLiteral("Try Adding dance again if it contains currently unsupported letters,"),
      QStringLiteral("press the Add Accents button, respell the filename in the File Explorer,"),
      QStringLiteral("then add dance again."),
      QString(),
      QStringLiteral("Alternatively the external speaker may be disconnected or non-functioning.")};
}

// Each entry is the folder and the file name as one written line, followed by a blank line.
QStringList reportEntry(const DanceRecord& r) {
  // A name the file system gave with a line break shows it as "?".
  return {RecordWriter()
              .text(safe_text::forReport(r.folder))
              .text(safe_text::forReport(r.fileName))
              .line(),
          QString()};
}

const QString kOriginalFiles = QStringLiteral(
    "The original music files might have been moved to another directory, renamed, deleted or "
    "contained unsupported accents. ");
const QString kFixIt = QStringLiteral("Fix the discrepancy so you can play the music again");

}  // namespace

QString DatabaseRecheck::questionText() {
  return QStringLiteral("About to check database to insure files are in the indicated location, ") +
         QStringLiteral(
             "correctly spelled, show supported accents, and in right format.  Durations will ") +
         QStringLiteral(
             "also be recalculated.  If a music file was moved outside of the Player, ") +
         QStringLiteral("or a directory renamed, the Player will not be able to find it.  ") +
         QStringLiteral("Files with issues will be listed in db_probs.txt.  ") + kTwoNl +
         QStringLiteral(
             "Those files will now display in Selector panel with a '_FileMoved?\?' tag.  ") +
         kNl + QStringLiteral("All dances will also be sorted into correct alphabetic order") +
         kTwoNl +
         QStringLiteral(
             "(If your database is large, this check might take a few minutes; be patient)") +
         kTwoNl + QStringLiteral("Go ahead?") + kTwoNl;
}

bool DatabaseRecheck::playbackActive(Session& session) {
  const DancePlayer* player = session.player();
  // Any player state other than Stopped counts as busy.
  if (player && player->is_playing() != DancePlayer::Stopped) return true;
  Sequencer& seq = session.sequencer();
  // The countdown between dances, a delayed start and a teaser count too:
  // each of them starts the player when it runs out.
  return seq.nextDanceTimer().isActive() || seq.pauseTimer().isActive() ||
         seq.delayStartTimer().isActive() || seq.teaserTimer1().isActive() ||
         seq.teaserTimer2().isActive();
}

DatabaseRecheck::Outcome DatabaseRecheck::run() {
  Dialogs& dialogs = m_session.dialogs();
  NoticeBoard& notices = m_session.notices();
  // The outcome is reset on every run; the counters below add into it.
  m_outcome = {};
  if (playbackActive(m_session)) {
    dialogs.inform(QStringLiteral("Cannot recheck database while a dance is playing"));
    m_outcome.result = Result::Busy;
    return m_outcome;
  }
  if (!dialogs.askYesNo(questionText())) {
    m_outcome.result = Result::Declined;
    return m_outcome;
  }
  notices.smallMsgBoxOn(QStringLiteral("... Thinking ... thinking ..."), false);
  DanceDatabase& db = m_session.database();
  const int n = db.count();
  m_host.progress(0, n);

  // Which files are there, before anything is changed.
  std::vector<char> found(static_cast<std::size_t>(n), 0);
  // found and probeSlot are indexed by record, while probePaths holds only the existing files;
  // probeSlot gives a record's place in probePaths, or -1.
  std::vector<QString> probePaths;
  std::vector<int> probeSlot(static_cast<std::size_t>(n), -1);
  for (int i = 0; i < n; ++i) {
    const QString path = pathOf(db.at(i));
    found[static_cast<std::size_t>(i)] = name_rules::fileExists(path) ? 1 : 0;
    if (found[static_cast<std::size_t>(i)]) {
      probeSlot[static_cast<std::size_t>(i)] = static_cast<int>(probePaths.size());
      probePaths.push_back(path);
    }
    // During this pass the progress stays at 0 and is refreshed every 256 records.
    if (i % 256 == 0) m_host.progress(0, n);
  }
  // A No here stops the run before any record is touched.
  if (!confirmVanishedFolders(found)) {
    m_host.finished();
    notices.smallMsgBoxOff();
    m_outcome.result = Result::Stopped;
    return m_outcome;
  }

  // Keeps the leading records as they were, so that speakerQuestion can put their durations back.
  m_undo.assign(db.records().begin(), db.records().begin() + std::min(n, kSpeakerUndoRecords));
  const LengthProbe* probe = m_session.lengthProbe();
  std::unique_ptr<ProbeBatch> batch;
  // Without a LengthProbe, or with no existing files, no lengths are measured, and only missing
  // files count as problems.
  if (probe && !probePaths.empty())
    batch = std::make_unique<ProbeBatch>(*probe, std::move(probePaths));

  bool anyGood = false;
  bool stopped = false;
  // The marks go on together once the walk is over (nothing reads the
  // names meanwhile); the speaker's Yes leaves every name as it was.
  std::vector<int> toMark;
  for (int i = 0; i < n && !stopped; ++i) {
    bool problem = false;
    if (!found[static_cast<std::size_t>(i)]) {
      ++m_outcome.missing;
      toMark.push_back(i);
      problem = true;
    } else if (batch) {
      // Waits on the batch for this file's slot, updating progress between waits, until its length
      // is ready.
      const int slot = probeSlot[static_cast<std::size_t>(i)];
      while (!batch->waitFor(slot, 25)) m_host.progress(i, n);
      const double seconds = batch->length(slot);
      DanceRecord& r = db[i];
      // A new length replaces the stored one only when it is positive or when nothing is stored.
      // For example, stored 180 with probe -1 keeps 180 but counts the file as unreadable; stored
      // 0 with probe -1 stores -1.
      if (seconds > 0 || r.durationSeconds == 0) r.durationSeconds = seconds;
      if (seconds < 0) {
        ++m_outcome.unreadable;
        problem = true;
      }
    }
    if (!problem) {
      anyGood = true;
    } else {
      ++m_outcome.problems;
      // Asked only while no file has yet checked out good, at the 10th or 11th unreadable file,
      // and only when the current problem is that unreadable file. Yes returns at once, with no
      // marks, no summary, and no sort or save.
      if (!anyGood && (m_outcome.unreadable == 10 || m_outcome.unreadable == 11) &&
          found[static_cast<std::size_t>(i)] && speakerQuestion()) {
        if (batch) batch->cancel();
        m_outcome.result = Result::QuitForSpeaker;
        return m_outcome;
      }
      // The first problem writes the header and its entry at once, and later ones wait in
      // m_pendingLines for report(). After a failed write, entries are dropped; if the user chose
      // to stop, the walk ends.
      const QStringList entry = reportEntry(db.at(i));
      if (!m_reportStarted && !m_reportFailed) {
        stopped = !startReport(entry);
      } else if (!m_reportFailed) {
        m_pendingLines << entry;
      }
    }
    m_host.progress(i + 1, n);
  }
  if (batch) batch->cancel();
  // Missing files are marked only here, after the walk, even when it stopped half-way; `marked`
  // holds what markAll returns.
  m_outcome.marked = moved_marker::markAll(db, toMark);
  m_host.finished();

  // A stopped run gets no summary.
  if (!stopped) report();
  notices.smallMsgBoxOn(QStringLiteral("... Thinking ... thinking ..."), false);
  // Even a run stopped half-way has renamed records: the order must hold.
  m_session.sortTable();
  // What the walk found stays found: a crash before the exit's save would
  // lose the marks and lengths (the saver reports a failure itself).
  m_session.saver().saveIfChanged(db);
  notices.smallMsgBoxOff();
  m_outcome.result = stopped ? Result::Stopped : Result::Done;
  return m_outcome;
}

// Counts missing records by the top vanished folder of each, skipping records whose folder is
// empty. A top with at least kVanishedFolderDances missing dances is listed, in the map's sorted
// path order. When no folder qualifies and not every dance is missing, the run goes ahead without
// a question.
bool DatabaseRecheck::confirmVanishedFolders(const std::vector<char>& found) {
  const DanceDatabase& db = m_session.database();
  const int n = db.count();
  VanishedFolders vanished;
  std::map<QString, int> byTop;
  int missing = 0;
  for (int i = 0; i < n; ++i) {
    if (found[static_cast<std::size_t>(i)]) continue;
    ++missing;
    const QString folder = name_rules::trimFolder(QDir::cleanPath(db.at(i).folder));
    if (folder.isEmpty()) continue;
    const QString top = vanished.topOf(folder);
    if (!top.isEmpty()) ++byTop[top];
  }
  QStringList tops;
  for (const auto& [top, count] : byTop)
    if (count >= kVanishedFolderDances) tops << top;
  // allMissing also needs at least kVanishedFolderDances records, so a very small database with
  // every file gone is not asked about.
  const bool allMissing = missing == n && n >= kVanishedFolderDances;
  if (tops.isEmpty() && !allMissing) return true;

  QString text = allMissing
                     ? QStringLiteral("None of the %1 dances' music files was found.").arg(n)
                     : QStringLiteral("The music files of %1 dances were not found.").arg(missing);
  if (!tops.isEmpty()) {
    text += kNl + QStringLiteral("These folders are gone with every file in them:");
    // At most five folders are named; for example, 8 tops show 5 followed by "... and 3 more".
    const int shown = std::min<int>(5, static_cast<int>(tops.size()));
    for (int k = 0; k < shown; ++k) text += kNl + QStringLiteral("    ") + tops[k];
    if (tops.size() > shown)
      text += kNl + QStringLiteral("    ... and %1 more").arg(tops.size() - shown);
  }
  text += kTwoNl +
          QStringLiteral(
              "The drive or network share that holds them may not be connected (mounted), "
              "or a folder was renamed.  Connect it and check again, or find renamed "
              "folders with \"Search for Lost Music\".") +
          kTwoNl + QStringLiteral("Mark these dances with '_FileMoved?\?' anyway?");
  return m_session.dialogs().askYesNo(text, false);
}

bool DatabaseRecheck::speakerQuestion() {
  if (!m_session.dialogs().askYesNo(
          QStringLiteral("We might be having problems with the db check ") +
              QStringLiteral("due to a disconnected speaker.") + kTwoNl +
              QStringLiteral(
                  "If this is the case click Yes to terminate the check and the program.") +
              kNl + QStringLiteral("If not then click No.") + kNl +
              QStringLiteral("If you answer NO, there's a risk all durations in your db will be "
                             "marked as bad"),
          false))
    return false;
  DanceDatabase& db = m_session.database();
  QStringList lines;
  // The header goes in only when no report was started. The queued entries and a closing note
  // follow in one append, skipped if writing already failed.
  if (!m_reportStarted) lines << reportHeader(QDateTime::currentDateTime());
  lines << m_pendingLines;
  lines << QStringLiteral("Dances listed immediately above might not be problematic--there might")
        << QStringLiteral("have been an error condition unrelated to the files.")
        << QStringLiteral(
               "The run was prematurely terminated, so the rest of the file was not checked.");
  if (!m_reportFailed) ProblemReport(m_session.dataDir()).append(lines);
  m_pendingLines.clear();
  // Puts back the durations of the snapshot records, undoing the lengths set during this walk for
  // those records.
  for (int k = 0; k < static_cast<int>(m_undo.size()); ++k)
    db[k].durationSeconds = m_undo[static_cast<std::size_t>(k)].durationSeconds;
  m_host.finished();
  m_session.notices().smallMsgBoxOff();
  // Returning true makes run() end with QuitForSpeaker.
  m_session.setKeepSession(true);
  return true;
}

bool DatabaseRecheck::startReport(const QStringList& entry) {
  m_reportStarted = true;
  if (ProblemReport(m_session.dataDir()).append(reportHeader(QDateTime::currentDateTime()) + entry))
    return true;
  // After a failed write, no further entries are queued or written. The return value is the walk's
  // go-on flag, so answering Yes to stopping gives false.
  const bool stop = m_session.dialogs().askYesNo(
      QStringLiteral("Cannot write db_probs.txt. File locked, read-only, or another program is "
                     "accessing this file") +
      kNl + QStringLiteral("Stop checking?"));
  m_reportFailed = true;
  return !stop;
}

void DatabaseRecheck::report() {
  const int n = m_outcome.problems;
  Dialogs& dialogs = m_session.dialogs();
  if (n == 0) {
    dialogs.inform(QStringLiteral("All dance database entries are now correct without problems"));
    return;
  }
  // A failed write here switches the message below to the version without a file path.
  if (!m_reportFailed) {
    // The entries after the first and the closing lines: one write.
    QStringList lines = m_pendingLines;
    lines << QStringLiteral("There were ") + QString::number(n) +
                 QStringLiteral(" dance(s) with database problems. ")
          << kOriginalFiles << kFixIt + QStringLiteral(". ") << QString()
          << QStringLiteral("Alternatively the external speaker was offline,")
          << QStringLiteral("and the dance check was hindered by this fact.")
          << QStringLiteral("If you aborted the check, the remaining files were")
          << QStringLiteral("not checked.");
    m_outcome.reportWritten = ProblemReport(m_session.dataDir()).append(lines);
    if (!m_outcome.reportWritten) m_reportFailed = true;
    m_pendingLines.clear();
  }
  // Uses a singular or plural head: a count of 1 gives "There was 1 dance ...", and 4 gives "There
  // were 4 dances ...".
  const QString head = n == 1 ? QStringLiteral("There was ") + QString::number(n) +
                                    QStringLiteral(" dance with database problems. ")
                              : QStringLiteral("There were ") + QString::number(n) +
                                    QStringLiteral(" dances with database problems. ");
  if (m_reportFailed) {
    dialogs.inform(head + kNl + kOriginalFiles + kFixIt);
    return;
  }
  const QString reportPath = ProblemReport(m_session.dataDir()).path();
  QString text = head + kNl + kOriginalFiles + kFixIt + QStringLiteral(". ") +
                 QStringLiteral("Check the end of the file: ") + reportPath;
  // With several problems and some missing files, the note about moved files is added. With none
  // missing, the final full stop of "for the file names." is chopped off.
  if (n == 1) {
    text += QStringLiteral(" for the file name");
  } else {
    text += QStringLiteral(" for the file names.");
    if (m_outcome.missing > 0)
      text +=
          kTwoNl +
          QStringLiteral("Some dances were probably MOVED without the Player being told.") +
          kTwoNl +
          QStringLiteral("NOTE: These dances have '_FileMoved?\?' added to their display name.") +
          kNl + QStringLiteral("You need to reinstall those dances");
    else
      text.chop(1);  // "... for the file names"
  }
  dialogs.inform(text);
}

}  // namespace kestra
