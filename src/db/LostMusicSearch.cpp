/*
 * Puts lost dances back in touch with their files. Each record is first looked for where it says
 * it is, then under a name differing only in case in that same folder. The records still lost are
 * then matched against a tree index built from the start folder and limited to their names. Dances
 * that cannot be placed get entries in the problem report. Moved-marks come off every dance found,
 * and the table is then re-sorted or repainted and saved if it changed.
 */
#include "db/LostMusicSearch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <optional>
#include <vector>

#include "app/Session.h"
#include "core/Dialogs.h"
#include "core/RecordWriter.h"
#include "core/SafeText.h"
#include "db/MovedMarker.h"
#include "db/MusicTreeIndex.h"
#include "db/ProblemReport.h"
#include "maintenance/NameRules.h"

namespace kestra {
namespace {

// The line break that joins the question and the message texts.
const QString kNl = QStringLiteral("\n");

// The files of the folders the records name, by case-folded name, each
// folder read once; nullopt for a folder that is not there.
class FolderListings {
 public:
  // Each distinct folder string is read at most once; a folder that is missing or empty is cached
  // as nullopt so it is not looked up again.
  const std::optional<QHash<QString, QString>>& of(const QString& folder) {
    auto it = m_listings.find(folder);
    if (it != m_listings.end()) return it.value();
    std::optional<QHash<QString, QString>> names;
    const QDir dir(folder);
    // An empty folder string is turned away here because QDir with an empty path would list the
    // current directory.
    if (!folder.isEmpty() && dir.exists()) {
      names.emplace();
      // Hidden and system files count too; two names that fold to the same key leave the later one
      // in name order, since insert replaces.
      for (const QString& name :
           dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        names->insert(MusicTreeIndex::key(name), name);
    }
    return m_listings.insert(folder, std::move(names)).value();
  }

 private:
  QHash<QString, std::optional<QHash<QString, QString>>> m_listings;
};

// One report field: the text is made report-safe by safe_text::forReport, then passed through
// RecordWriter as a single line.
QString quoted(const QString& text) {
  return RecordWriter().text(safe_text::forReport(text)).line();
}

}  // namespace

QString LostMusicSearch::questionText() {
  return QStringLiteral("Are you sure you would like to run this utility?") + kNl +
         QStringLiteral("It may adversly affect your database if you're missing multiple ") +
         QStringLiteral(
             "files with the same name in different directories.  This utility can not "
             "distinguish between them.") +
         kNl +
         QStringLiteral("This utility may take a long time to run if you have lots of lost files");
}

LostMusicSearch::Outcome LostMusicSearch::run(const QString& startFolder) {
  Outcome out;
  Dialogs& dialogs = m_session.dialogs();
  if (!dialogs.askYesNo(questionText())) {
    out.declined = true;
    return out;
  }
  const ProblemReport report(m_session.dataDir());
  // Removing the old report means this run's entries are the only ones in it.
  QFile::remove(report.path());  // a fresh report for this run
  NoticeBoard& notices = m_session.notices();
  notices.smallMsgBoxOn(QStringLiteral("... Thinking ... thinking ..."), false);

  DanceDatabase& db = m_session.database();
  const int n = db.count();
  LostMusicProgress progress;
  progress.total = n;
  bool changed = false;
  // Found again: the marks come off together at the end.
  std::vector<int> foundAgain;
  std::vector<int> foundElsewhere;

  // Dances in their folder, under their exact name or one differing only
  // in case (the record then takes the name the disk has).
  FolderListings listings;
  std::vector<int> lost;
  for (int i = 0; i < n && !out.cancelled; ++i) {
    progress.done = i;
    // The host is asked whether to go on only every 64 records, at i = 0, 64, 128, and so on.
    if (i % 64 == 0 && !m_host.keepGoing(progress)) {
      out.cancelled = true;
      break;
    }
    DanceRecord& r = db[i];
    bool inPlace = QFileInfo(name_rules::joinPath(r.folder, r.fileName)).isFile();
    if (!inPlace) {
      const auto& names = listings.of(name_rules::trimFolder(r.folder));
      if (names) {
        const QString actual = names->value(MusicTreeIndex::key(r.fileName));
        // The name found on the disk is taken only if a Path field can hold it; otherwise the
        // dance stays lost and goes on to the tree search.
        if (!actual.isEmpty() && safe_text::storable(actual, safe_text::Field::Path)) {
          r.fileName = actual;
          inPlace = changed = true;
        }
      }
    }
    if (!inPlace) {
      lost.push_back(i);
      continue;
    }
    ++out.inPlace;
    foundAgain.push_back(i);
  }

  QStringList problems;
  if (!lost.empty() && !out.cancelled) {
    QSet<QString> wanted;
    // Only the keys of lost names are wanted, so the index keeps just the files that could match.
    for (int i : lost) wanted.insert(MusicTreeIndex::key(db.at(i).fileName));
    MusicTreeIndex index;
    progress.phase = LostMusicProgress::Phase::Reading;
    progress.done = 0;
    // build returns false when the callback returns false, which is how Cancel during the folder
    // walk ends the search.
    out.cancelled = !index.build(startFolder, wanted, [&](const QString& folder) {
      progress.folder = folder;
      return m_host.keepGoing(progress);
    });
    out.unreadableFolders = index.unreadable();
    const auto& folders = index.folders();
    progress.phase = LostMusicProgress::Phase::Matching;
    // Progress now counts the lost dances, not the whole table.
    progress.total = static_cast<int>(lost.size());
    for (std::size_t k = 0; k < lost.size() && !out.cancelled; ++k) {
      progress.done = static_cast<int>(k);
      if (k % 64 == 0 && !m_host.keepGoing(progress)) {
        out.cancelled = true;
        break;
      }
      const int i = lost[k];
      DanceRecord& r = db[i];
      QList<MusicTreeIndex::Hit> hits;
      // Each hit is checked again on disk, so a file gone since the walk is not chosen.
      for (const MusicTreeIndex::Hit& h : index.find(r.fileName))
        if (QFileInfo(
                name_rules::joinPath(folders[static_cast<std::size_t>(h.folder)].path, h.name))
                .isFile())
          hits << h;
      // Copies under the exact name come first: on a disk that tells case
      // apart they are the file the record names.
      QList<MusicTreeIndex::Hit> exact;
      for (const MusicTreeIndex::Hit& h : hits)
        if (h.name == r.fileName) exact << h;
      // When the exact name exists anywhere, the case-only matches drop out: for "Waltz.mp3" with
      // hits "waltz.mp3" in A and "Waltz.mp3" in B, only B remains.
      if (!exact.isEmpty()) hits = exact;

      const MusicTreeIndex::Hit* chosen = nullptr;
      int copies = 0;
      QString unstorableFolder;
      // Hits are taken in list order, and a later hit replaces chosen. Example: hits in folders 3
      // (subtreeEnd 6), 5 and 8 skip 5, choose 8 and count 2 copies.
      for (const MusicTreeIndex::Hit& h : hits) {
        const MusicTreeIndex::Folder& f = folders[static_cast<std::size_t>(h.folder)];
        // A folder holding the file hides the copies below it.
        if (chosen && h.folder < folders[static_cast<std::size_t>(chosen->folder)].subtreeEnd)
          continue;
        if (!f.storable) {
          // Only the first unstorable folder is named in the report entry.
          if (unstorableFolder.isEmpty()) unstorableFolder = f.path;
          continue;
        }
        ++copies;
        chosen = &h;
      }
      if (chosen) {
        r.folder = name_rules::trimFolder(folders[static_cast<std::size_t>(chosen->folder)].path);
        r.fileName = chosen->name;
        changed = true;
        foundAgain.push_back(i);
        ++out.found;
        if (copies > 1) ++out.copies;
        foundElsewhere.push_back(i);
      } else if (!unstorableFolder.isEmpty()) {
        ++out.unstorable;
        problems << quoted(r.fileName)
                 << quoted(QStringLiteral("was found only here: ") + unstorableFolder +
                           QStringLiteral(" whose name the database cannot hold (a line break, a "
                                          "double quote or a letter outside Windows-1252); "
                                          "rename the folder and search again"))
                 << QString();
      } else {
        ++out.notFound;
        problems << quoted(r.fileName)
                 << quoted(QStringLiteral("wasn't found here: ") + r.folder +
                           QStringLiteral(" or anywhere else under: ") + startFolder)
                 << QString();
      }
    }
  }

  // The entries in one write.
  if (!problems.isEmpty() && !report.append(problems)) {
    out.reportFailed = true;
    dialogs.inform(
        QStringLiteral("db_probs.txt cannot be written to. Please check if file is in "
                       "use or locked"));
  }
  // The progress display ends before any message box is shown.
  m_host.finished();
  if (!out.unreadableFolders.isEmpty()) {
    const QStringList& bad = out.unreadableFolders;
    QString text = QStringLiteral(
                       "These folders under %1 could not be read (no permission) and "
                       "were not searched:")
                       .arg(startFolder);
    // At most five unreadable folders are listed; with 8, five are shown, followed by "... and 3
    // more".
    const int shown = std::min<int>(5, static_cast<int>(bad.size()));
    for (int k = 0; k < shown; ++k)
      text += kNl + QStringLiteral("    ") + safe_text::forReport(bad[k]);
    if (bad.size() > shown)
      text += kNl + QStringLiteral("    ... and %1 more").arg(bad.size() - shown);
    dialogs.inform(text);
  }
  // In table order, as a walk would have taken them off.
  std::sort(foundAgain.begin(), foundAgain.end());
  // A count above zero means display names changed, so the list order may have changed too.
  const bool renamed = moved_marker::unmarkAll(db, foundAgain) > 0;
  // The names are read after unmarking, so they appear without the moved mark.
  for (int i : foundElsewhere) out.foundNames << db.at(i).displayName;
  // Renamed dances need a re-sort; new paths alone only need the rows repainted.
  if (renamed)
    m_session.sortTable();
  else if (changed)
    Q_EMIT m_session.selector().rowsChanged();  // the path tooltips
  // The new folders stay found: a crash before the exit's save would send
  // the dances back to where they are not (a failure is reported).
  if (renamed || changed) m_session.saver().saveIfChanged(db);
  notices.smallMsgBoxOff();
  // A cancelled run says so; a failed report write gets a plain "Done." instead of kDoneText.
  out.progressText = out.cancelled
                         ? QStringLiteral("Stopped.  Dances not reached are as they were.")
                     : out.reportFailed ? QStringLiteral("Done.")
                                        : kDoneText;
  return out;
}

}  // namespace kestra
