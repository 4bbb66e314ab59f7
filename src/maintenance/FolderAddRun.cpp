/*
 * Adds music files to the dance table, either from one folder (optionally with its subfolders) or
 * from a list of dropped files, using a template record for the categories. run indexes the table
 * by path and by case-folded file name, gathers FolderJobs, and turns their files into Candidates
 * in planProbes. It then measures the needed lengths in a ProbeBatch while stepping through the
 * candidates, skipping duplicates and appending new records. The host's keepGoing is asked before
 * each folder, each file and between waits for a length, and a false answer cancels. finish then
 * queues the added names into the target panel, sorts and saves the table once if it changed, and
 * shows the summary.
 */
#include "maintenance/FolderAddRun.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <memory>

#include "app/Session.h"
#include "core/Dialogs.h"
#include "core/SafeText.h"
#include "db/ProblemReport.h"
#include "maintenance/NameRules.h"
#include "maintenance/ProblemEntries.h"
#include "playback/LengthProbe.h"
#include "playback/ProbeBatch.h"
#include "programming/DanceColors.h"

namespace kestra {
namespace {

// Files and subfolders are both listed in this case-insensitive, locale-aware name order, so
// candidates are added in that order within each folder.
constexpr QDir::SortFlags kListingOrder = QDir::Name | QDir::IgnoreCase | QDir::LocaleAware;

QString pathOf(const DanceRecord& r) { return name_rules::joinPath(r.folder, r.fileName); }

// Case folding makes "Tango.MP3" and "tango.mp3" one key in the by-name index.
QString nameKey(const QString& fileName) { return fileName.toCaseFolded(); }

}  // namespace

FolderAddRun::Outcome FolderAddRun::run(const Options& options) {
  m_options = options;
  // Both fields are trimmed once here, so new records and identicalToTemplate both work with the
  // trimmed text.
  m_options.templ.country = m_options.templ.country.trimmed();
  m_options.templ.choreographer = m_options.templ.choreographer.trimmed();
  m_outcome = {};
  m_startedAt = QDateTime::currentDateTime();

  const DanceDatabase& db = m_session.database();
  // Each index list holds every table row with that path or folded file name. Rows that duplicate
  // each other give lists longer than one.
  for (int i = 0; i < db.count(); ++i) {
    const DanceRecord& r = db.at(i);
    m_byPath[pathOf(r)].append(i);
    m_byName[nameKey(r.fileName)].append(i);
  }
  // The namer is built from the table before any adds, and addOne asks it for each new display
  // name.
  m_namer = UniqueNamer(db);

  if (importRun()) {
    // Each dropped file is its own job, in the list's order.
    for (const QString& path : m_options.files) {
      const QFileInfo info(path);
      // The folder is cleaned and trimmed as collect's folders are, so candidate paths are built
      // the same way for both kinds of run.
      m_jobs.push_back({name_rules::trimFolder(QDir::cleanPath(info.absolutePath())), {info.fileName()}});
    }
    // An import run counts every listed file as seen, even one that later turns out to be missing.
    m_outcome.musicFilesSeen = static_cast<int>(m_options.files.size());
  } else {
    collect(name_rules::trimFolder(QDir::cleanPath(m_options.folder)), 1);
  }
  // A cancel during the folder walk skips probing and adding, but filesDone and finish still run.
  if (!m_outcome.cancelled) {
    planProbes();
    std::unique_ptr<ProbeBatch> batch;
    std::vector<QString> probePaths;
    // Only candidates with a probe slot are sent, in slot order, so a slot number indexes the
    // batch. With slots 0, -1, 1 two paths are sent, and the third candidate's length is batch
    // entry 1.
    for (const Candidate& c : m_candidates)
      if (c.probeSlot >= 0) probePaths.push_back(c.path);
    if (m_session.lengthProbe() && !probePaths.empty())
      batch = std::make_unique<ProbeBatch>(*m_session.lengthProbe(), std::move(probePaths));

    AddProgress progress;
    progress.filesTotal = static_cast<int>(m_candidates.size());
    for (const Candidate& c : m_candidates) {
      progress.folder = m_jobs[static_cast<std::size_t>(c.folderJob)].folder;
      progress.added = m_outcome.added;
      // A false answer stops the loop. Records already added stay in the table for finish to sort
      // and save.
      if (!m_host.keepGoing(progress)) {
        m_outcome.cancelled = true;
        break;
      }
      ++progress.filesDone;
      // A slot of -2 marks a file that was missing at planning time. It is counted and written to
      // the problem report instead of being added.
      if (c.probeSlot == -2) {
        reportProblem(c.path);
        continue;
      }
      double seconds = -1;
      if (c.probeSlot >= 0 && batch) {
        // Waits in repeated short calls, asking keepGoing between them, so a slow measurement can
        // still be cancelled. A cancel there ends the outer loop too.
        while (!batch->waitFor(c.probeSlot, 25)) {
          if (!m_host.keepGoing(progress)) {
            m_outcome.cancelled = true;
            break;
          }
        }
        if (m_outcome.cancelled) break;
        seconds = batch->length(c.probeSlot);
      }
      // A file no decoder measures gets the length that marks "not
      // measured", which a recheck or the Update window measures again.
      const bool measured = seconds >= 0;
      if (!measured) seconds = kDefaultSeconds;
      // A candidate without a slot passes NaN, which skip treats as an unknown length. Such a
      // candidate can be blocked only by a record at the same path.
      if (skip(c, c.probeSlot >= 0 ? seconds : std::nan(""))) continue;
      // addOne returns false only at the table limit, which ends the run. A refused name returns
      // true, and the loop goes on.
      if (!addOne(c, seconds)) break;
      // durationsDefaulted is set only for files that were actually added.
      if (!measured) m_outcome.durationsDefaulted = true;
    }
    // Measurements still outstanding after a cancel or the table limit are cancelled.
    if (batch) batch->cancel();
  }
  m_host.filesDone();
  finish();
  return m_outcome;
}

// Walks depth first. Each folder becomes one job holding its music file names, then, when
// subfolders are asked for, each storable and listable subfolder is walked in turn. A folder
// without a canonical path is not recorded in m_visited, so only folders that resolve are guarded
// against a second visit.
void FolderAddRun::collect(const QString& folder, int depth) {
  const QFileInfo info(folder);
  const QString canonical = info.canonicalFilePath();
  if (!canonical.isEmpty()) {
    // A link back up the tree would otherwise be walked for ever.
    if (m_visited.contains(canonical)) return;
    m_visited.insert(canonical);
  }
  AddProgress progress;
  progress.folder = folder;
  // Progress during the walk always shows 0 added, since nothing is added until every folder has
  // been listed.
  progress.added = 0;
  if (!m_host.keepGoing(progress)) {
    m_outcome.cancelled = true;
    return;
  }
  const QDir dir(folder);
  FolderJob job{folder, {}};
  for (const QString& name : dir.entryList(QDir::Files, kListingOrder))
    if (name_rules::isMusicFileName(name)) job.files << name;
  // Counts every name matching the music pattern, before any duplicate check. finish uses the
  // count to tell an empty tree from one already in the table.
  m_outcome.musicFilesSeen += static_cast<int>(job.files.size());
  m_jobs.push_back(std::move(job));
  if (!m_options.subfolders) return;

  for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, kListingOrder)) {
    const QString sub = name_rules::joinPath(folder, name);
    const QFileInfo subInfo(sub);
    // A folder whose name the data files cannot hold, or that cannot be
    // listed, is reported and left out with all it holds.
    if (!safe_text::storable(sub, safe_text::Field::Path) || !subInfo.isReadable() ||
        !subInfo.isExecutable()) {
      reportFolder(sub);
      continue;
    }
    collect(sub, depth + 1);
    if (m_outcome.cancelled) return;
  }
}

// Slots are numbered from 0 with no gaps over the candidates that need a length. -2 marks a
// missing file and -1 one that needs no measurement. Candidates keep job order, then file order,
// which is the order run adds them in.
void FolderAddRun::planProbes() {
  const DanceDatabase& db = m_session.database();
  int slot = 0;
  for (std::size_t j = 0; j < m_jobs.size(); ++j) {
    for (const QString& file : m_jobs[j].files) {
      Candidate c{static_cast<int>(j), file, name_rules::joinPath(m_jobs[j].folder, file)};
      if (!name_rules::fileExists(c.path)) {
        c.probeSlot = -2;  // a problem, reported in its turn
      } else {
        // A file that a record of the same path already blocks needs no
        // length, unless that record might be identical (it is then counted).
        bool needed = true;
        // With duplicates retained, every existing file is measured, since skip then compares
        // lengths against same-named records.
        if (!m_options.retainExactDuplicates) {
          const QList<int> same = m_byPath.value(c.path);
          if (!same.isEmpty())
            needed = std::any_of(same.begin(), same.end(), [&](int i) {
              return identicalToTemplate(db.at(i), std::nan(""));
            });
        }
        c.probeSlot = needed ? slot++ : -1;
      }
      m_candidates.push_back(std::move(c));
    }
  }
}

// A record matches when its length agrees within 0.0001 seconds and every category field equals
// the template's. Speed and volume must be 1 and -1200, the values addOne gives new records.
// Display name, file, folder and last-played date are not compared.
bool FolderAddRun::identicalToTemplate(const DanceRecord& r, double seconds) const {
  const DanceRecord& t = m_options.templ;
  // A NaN length asks only about the other fields.
  const bool sameLength = std::isnan(seconds) || std::fabs(r.durationSeconds - seconds) < 0.0001;
  return sameLength && r.lastTaught == t.lastTaught && r.speedFactor == 1 && r.volume == -1200 &&
         r.choreographer == t.choreographer && r.comment == t.comment &&
         r.complexity == t.complexity && r.country == t.country && r.energy == t.energy &&
         r.repertoireMask == t.repertoireMask && r.preferred == t.preferred &&
         r.style == t.style && r.danceType == t.danceType && r.yearReleased == t.yearReleased;
}

// Looks at each record sharing the candidate's path or folded file name, once each, in table
// order. On the way it trims stored folders and measures same-named records stored with a zero
// length, marking the table changed. A record at the same path skips the candidate when it is
// identical to the template (counted) or when duplicates are not retained. With retain off,
// "a.mp3" of 200.0 s in another folder blocks a new "A.MP3" of 200.0 s but not one of 201.0 s.
bool FolderAddRun::skip(const Candidate& f, double seconds) {
  DanceDatabase& db = m_session.database();
  QList<int> indices = m_byPath.value(f.path) + m_byName.value(nameKey(f.fileName));
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  const bool retain = m_options.retainExactDuplicates;
  for (int i : indices) {
    DanceRecord& r = db[i];
    const QString trimmed = name_rules::trimFolder(r.folder);
    // After trimming, pathOf(r) is built like the candidate path, so the same-path test below can
    // match.
    if (trimmed != r.folder) {
      r.folder = trimmed;
      m_tableChanged = true;
    }
    if (pathOf(r) == f.path) {
      if (!std::isnan(seconds) && identicalToTemplate(r, seconds)) {
        ++m_outcome.identical;
        return true;
      }
      if (!retain) return true;
    }
    if (nameKey(r.fileName) != nameKey(f.fileName)) continue;
    if (r.durationSeconds == 0) {
      const double measured = probeNow(pathOf(r));
      // probeNow gives -1 without a probe, so a length that cannot be measured leaves the stored
      // zero in place.
      if (measured > 0) {
        r.durationSeconds = measured;
        m_tableChanged = true;
      }
    }
    if (!retain && !std::isnan(seconds) && std::fabs(seconds - r.durationSeconds) < 0.000001)
      return true;
  }
  return false;
}

bool FolderAddRun::addOne(const Candidate& f, double seconds) {
  DanceDatabase& db = m_session.database();
  // Once the table already holds kMaxRecords rows, this candidate and every later one are left
  // out, and the dances added so far are kept.
  if (db.count() + 1 > DanceDatabase::kMaxRecords) {
    m_outcome.limitReached = true;
    m_session.dialogs().inform(
        QStringLiteral("Error: Adding this number of dances will put us over the database "
                       "limit.  Cannot proceed.  (On the project list to fix) "));
    return false;
  }
  const UniqueNamer::Result name = m_namer.make(name_rules::displayNameFromFileName(f.fileName));
  // A refused name is told to the programmer and that file is left out, while the run continues.
  if (name.refused) {
    m_session.dialogs().inform(UniqueNamer::refusalMessage(name, UniqueNamer::Caller::FolderRun));
    return true;
  }
  DanceRecord r = m_options.templ;
  r.displayName = name.name;
  r.fileName = f.fileName;
  r.folder = m_jobs[static_cast<std::size_t>(f.folderJob)].folder;
  r.durationSeconds = seconds;
  r.lastPlayed = DateStamp(m_options.today.addDays(-10000));
  r.speedFactor = 1;
  r.volume = -1200;
  r.crossedOut = false;
  r.matchesSelector = false;
  // The new row's index is the count before appending. Both indexes learn it, so a later candidate
  // of this run with the same path or name is checked against the new record too.
  const int index = db.count();
  m_byPath[f.path].append(index);
  m_byName[nameKey(f.fileName)].append(index);
  m_outcome.addedNames << r.displayName;
  db.append(std::move(r));
  ++m_outcome.added;
  m_tableChanged = true;
  return true;
}

double FolderAddRun::probeNow(const QString& path) const {
  const LengthProbe* probe = m_session.lengthProbe();
  return probe ? probe->lengthSeconds(path) : -1;
}

// The first entry written uses the RunFirst kind and later ones RunMore. After a failed write the
// message is shown only once per run, but each problem is still counted.
void FolderAddRun::reportProblem(const QString& path) {
  ++m_outcome.problems;
  const auto kind =
      m_headerWritten ? problem_entries::Kind::RunMore : problem_entries::Kind::RunFirst;
  if (!ProblemReport(m_session.dataDir()).append(problem_entries::fileEntry(path, kind, m_startedAt))) {
    if (!m_reportFailed) m_session.dialogs().inform(problem_entries::notWritableMessage());
    m_reportFailed = true;
    return;
  }
  m_headerWritten = true;
}

// Folder entries count in problems too; finish subtracts m_badFolders' size to get the file
// problems.
void FolderAddRun::reportFolder(const QString& folder) {
  ++m_outcome.problems;
  m_badFolders << folder;
  if (!ProblemReport(m_session.dataDir()).append(problem_entries::folderEntry(folder, m_startedAt))) {
    if (!m_reportFailed) m_session.dialogs().inform(problem_entries::notWritableMessage());
    m_reportFailed = true;
  }
}

// Puts up to room of the added names into the target panel at target.row. For the Program queue
// and the Holder, inserting at one row in reverse leaves them in added order. Room is the panel's
// capacity less 4, less what it holds, never below 0. A capacity of 100 holding 90 leaves room 6,
// so of 10 added names the first 6 go in, the limit flag is set and the message is shown.
void FolderAddRun::queueAdded() {
  const QueueTarget& target = m_options.target;
  const QStringList& names = m_outcome.addedNames;
  if (target.panel == QueueTarget::Panel::None || names.isEmpty()) return;
  const DanceDatabase& db = m_session.database();
  const Settings& settings = m_session.settings();
  const auto colorOf = [&](const QString& name) {
    return dance_colors::colorOfName(name, db, settings, dance_colors::kWhite);
  };
  // A panel counts as full when the entry five places before the end of its
  // storage is in use. The dances go in their order from the drop row: the
  // last one first, each pushing the ones after it down.
  if (m_options.queueLimitAlreadyReached) return;
  int room = 0;
  QString limitText;
  const QString importTail = importRun() ? QStringLiteral("  IMPORT ALL") : QString();
  switch (target.panel) {
    case QueueTarget::Panel::Program:
      room = std::max(0, ProgramQueue::kMaxEntries - 4 - m_session.queue().count());
      limitText = QStringLiteral("Reached limit of Program Queue; ALL remaining dances will still be added to database") + importTail;
      break;
    case QueueTarget::Panel::Holder:
      room = std::max(0, Holder::kSlots - 4 - m_session.holder().size());
      limitText = QStringLiteral("Reached limit of Holder; ALL remaining dances will still be added to database") + importTail;
      break;
    case QueueTarget::Panel::Playlist:
      room = std::max(0, Playlist::kSlots - 4 - m_session.playlist().count());
      limitText = QStringLiteral("Reached limit of Playlist; ALL remaining dances will still be added to database") +
                  (importRun() ? QStringLiteral(" IMPORT ALL") : QString());
      break;
    case QueueTarget::Panel::None:
      return;
  }
  const int n = std::min(room, static_cast<int>(names.size()));
  for (int k = n - 1; k >= 0; --k) {
    const QString& name = names[k];
    switch (target.panel) {
      case QueueTarget::Panel::Program:
        m_session.queue().insertAt(target.row, name, colorOf(name));
        break;
      case QueueTarget::Panel::Holder: {
        Holder& holder = m_session.holder();
        // target.row counts from the Holder's current offset.
        holder.insertSlot(holder.offset() + target.row, {name, colorOf(name), false, false});
        break;
      }
      case QueueTarget::Panel::Playlist:
        // The playlist's own rule for a dance from outside it.
        m_session.playlistEditor().dropOnRow(
            target.row, {DragPayload::Source::Selector, 0, name, colorOf(name), false});
        break;
      case QueueTarget::Panel::None:
        break;
    }
  }
  // For the Program queue and the Holder, the state files are written and histogramsChanged is
  // emitted once after all inserts, not once per name.
  if (target.panel != QueueTarget::Panel::Playlist) {
    m_session.stateFiles().write();
    Q_EMIT m_session.selector().histogramsChanged();
  }
  if (n < names.size()) {
    m_outcome.queueLimitReached = true;
    m_session.dialogs().inform(limitText);
  }
}

// queueAdded runs first, so its limit message comes before the summary. Nothing added gives an
// "already added" or "none found" box, worded for an import run or a folder run. Problems get
// their own boxes. Success ends in a timed notice, or in a box pointing to ReCheck when some
// lengths were defaulted.
void FolderAddRun::finish() {
  Dialogs& dialogs = m_session.dialogs();
  NoticeBoard& notices = m_session.notices();
  queueAdded();
  if (m_outcome.added == 0 && importRun()) {
    if (m_outcome.identical > 0)
      dialogs.inform(QStringLiteral("Dances ALREADY added with the selected categorization; press Quit"));
    else
      dialogs.inform(QStringLiteral("No new dances were added.") + QStringLiteral("\n\n") +
                     QStringLiteral("Cause might be:") + QStringLiteral("\n") +
                     QStringLiteral(" 1) Dragged in dance(s) is already in your database  - or - ") +
                     QStringLiteral("\n") +
                     QStringLiteral(" 2) A file name  [or the directory it's in]  may have unsupported characters.") +
                     QStringLiteral("\n") +
                     QStringLiteral("       If so, re-spell file/directory name then try adding the dance"));
  } else if (m_outcome.added == 0) {
    if (m_outcome.identical > 0) {
      dialogs.inform(QStringLiteral("Dances ALREADY added"));
    } else {
      QString text = QStringLiteral("No dances/new dances were found in directory/subdirectories");
      // When music files were seen but none was added or identical, the extra line says everything
      // is already in the table.
      if (m_outcome.musicFilesSeen > 0)
        text += QStringLiteral("\n") +
                QStringLiteral("Everything in (these) directories already in your database");
      dialogs.inform(text);
    }
  }
  // The sort and the single save happen only when a record was added, or an existing one had its
  // folder trimmed or its length measured. The small message box stays up until smallMsgBoxOff
  // below.
  if (m_tableChanged) {
    notices.smallMsgBoxOn(
        QStringLiteral("... Sorting dances in new alpha order ... (still thinking!)"), false);
    DanceDatabase& db = m_session.database();
    m_session.sortTable(false);
    // One save for the whole run; a failure is reported by the saver and
    // the dances stay in the table for the next save.
    m_outcome.saved = m_session.saver().save(db) == DatabaseSaver::Result::Saved;
  }
  if (!m_badFolders.isEmpty())
    dialogs.inform(QStringLiteral("A subdirectory with invalid characters was found and ignored.") +
                   QStringLiteral("\n\n") + QStringLiteral("See the end of db_probs.txt.") +
                   QStringLiteral("\n\n") +
                   QStringLiteral("Please re-spell the filename or directory name with supported "
                                  "letters/accents"));
  // Subtracting the folder entries leaves only file problems: 5 problems with 2 bad folders
  // reports 3 files.
  const int fileProblems = m_outcome.problems - static_cast<int>(m_badFolders.size());
  if (fileProblems > 0)
    dialogs.inform(QStringLiteral("There were ") + QLatin1Char(' ') + QString::number(fileProblems) +
                   QStringLiteral(" attempts to import dances that contained unsupported characters.") +
                   QStringLiteral("\r\n\r\n") + QStringLiteral("Please check the end of the file ") +
                   ProblemReport(m_session.dataDir()).path() +
                   QStringLiteral(" for the list of problematic files.") + QStringLiteral("\r\n\r\n") +
                   QStringLiteral("Instructions for corrections are shown there.") +
                   QStringLiteral("\r\n\r\n") + QStringLiteral("Hit OK to continue"));
  notices.smallMsgBoxOff();
  if (m_outcome.added > 0 && m_outcome.durationsDefaulted && importRun()) {
    dialogs.inform(QStringLiteral("Dance(s) have now been added in correct alphabetical order.") +
                   QStringLiteral("\n") +
                   QStringLiteral("However, duration(s) are set to default because some files "
                                  "could not be measured.") +
                   QStringLiteral("\n") + QStringLiteral("Run ReCheck db (Cntl-R) sometime later"));
  } else if (m_outcome.added > 0 && m_outcome.durationsDefaulted) {
    dialogs.inform(QStringLiteral("Dances have now been added in correct alphabetical order.") +
                   QStringLiteral("\n") +
                   QStringLiteral("However, durations are set to default because some files "
                                  "could not be measured.") +
                   QStringLiteral("\n") + QStringLiteral("Run ReCheck db (Cntl-R) sometime later"));
  } else if (m_outcome.added > 0) {
    // In a run started by "Do Next", the notice also points to that button.
    notices.showNotice(m_options.doNextDirectory
                           ? QStringLiteral("Dances have now been added in correct alphabetical "
                                            "order.   Hit 'Do Next' buttton")
                           : QStringLiteral("Dances have now been added in correct alphabetical order"));
    notices.startTimer();
  }
}

}  // namespace kestra
