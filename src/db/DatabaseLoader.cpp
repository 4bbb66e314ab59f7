/*
 * Loads the open database's file into the table, checking it along the way. The file is read, and
 * bare line feeds are split and written back. Lines with the wrong quote count are reported, set
 * aside and cut from the file, and then the size limit applies. An empty or unreadable file, or
 * one whose parse fails, leads to an offer to read the backup instead. Parsed records reach the
 * DanceDatabase through a RecordPipeline, dropped rows go to the problem report, blank names are
 * rebuilt, the table is sorted if the user agrees, and DatabaseSaver writes the result.
 */
#include "db/DatabaseLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/Dialogs.h"
#include "core/TextFile.h"
#include "core/WriteFailures.h"
#include "db/DanceDatabase.h"
#include "db/DanceLine.h"
#include "db/DatabaseSaver.h"
#include "db/DatabaseSort.h"
#include "db/NameRebuild.h"
#include "db/ProblemReport.h"
#include "db/RecordPipeline.h"
#include "programming/NoticeBoard.h"

namespace kestra {
namespace {

const QString kThinking = QStringLiteral("... Thinking ... thinking ...");
const QString kBreak = QStringLiteral("\n");
const QString kTwoBreaks = QStringLiteral("\n\n");

}  // namespace

DatabaseLoader::DatabaseLoader(QString dataDir, Dialogs& dialogs, NoticeBoard& notices,
                               const ListOrder& order, DatabaseSaver& saver)
    : m_dataDir(std::move(dataDir)),
      m_dialogs(dialogs),
      m_notices(notices),
      m_order(order),
      m_saver(saver) {}

QString DatabaseLoader::path(const QString& name) const { return QDir(m_dataDir).filePath(name); }

// Collected by display name from the old table; load hands this set to the RecordPipeline of the
// next parse.
QSet<QString> DatabaseLoader::crossedOutNames(const DanceDatabase& db) {
  QSet<QString> names;
  for (const DanceRecord& r : db.records())
    if (r.crossedOut) names.insert(r.displayName);
  return names;
}

QString DatabaseLoader::tooManyMessage() {
  return QStringLiteral("Wow, you have a lot of dances.  Currently cannot process more than 32667 "
                        "entries - need to reduce size of db.  (On project list to fix)") +
         kTwoBreaks + QStringLiteral("Program will end now");
}

QString DatabaseLoader::droppedMessage(int count, const QString& dataDir) {
  return QString::number(count) +
         QStringLiteral(" dances with no file name were found and not loaded. ") + kBreak +
         QStringLiteral("  Check the file: ") + QDir(dataDir).filePath(ProblemReport::kFileName) +
         kBreak + QStringLiteral(" for a list of the dances to fix in the database");
}

void DatabaseLoader::reportProblems(const QStringList& lines) {
  if (!ProblemReport(m_dataDir).append(lines))
    m_dialogs.inform(QStringLiteral(
        "db_probs.txt cannot be written to. Please check if file is in use or locked"));
}

DatabaseLoader::Status DatabaseLoader::finishEmpty(DanceDatabase& db, const Options& options) {
  // Capacity is justAdded plus kSpareSlots; for example, 3 just added gives 3 + kSpareSlots slots
  // in the empty table.
  db.clear(options.justAdded + DanceDatabase::kSpareSlots);
  m_notices.smallMsgBoxOff();
  return Status::Empty;
}

DatabaseLoader::Parse DatabaseLoader::parseInto(DanceDatabase& db, ChoiceLists& lists,
                                                const QStringList& lines,
                                                const QSet<QString>& crossed,
                                                const Options& options, bool& outOfOrder,
                                                QStringList& dropped) {
  // Any parse error returns before the table is touched. On success the table is replaced whole
  // and its capacity set; for example, 500 records with 3 just added gives 503 + kSpareSlots.
  RecordPipeline pipeline(m_order, lists, crossed, true);
  pipeline.reserve(lines.size());
  for (const QString& line : lines)
    if (pipeline.add(line) == RecordPipeline::Result::ParseError) return Parse::Error;
  outOfOrder = pipeline.outOfOrder();
  dropped = pipeline.droppedNames();
  const int count = static_cast<int>(pipeline.records().size());
  db.replaceRecords(std::move(pipeline.records()));
  db.setCapacity(count + options.justAdded + DanceDatabase::kSpareSlots);
  return Parse::Ok;
}

DatabaseLoader::Status DatabaseLoader::load(DanceDatabase& db, ChoiceLists& lists,
                                            const Options& options, const QDateTime& now) {
  const QString file = path(db.fileName());
  const QString backup = path(database_id::backupFileName(db.id()));
  const QSet<QString> crossed = crossedOutNames(db);

  const QFileInfo info(file);
  // Only large files get a notice: above 1,000,000 bytes the long-wait text, and above 250,000 the
  // usual one. QFileInfo reports size 0 for a missing file, so no notice shows for it.
  if (info.size() > 1'000'000)
    m_notices.smallMsgBoxOn(QStringLiteral(" ... Very big database, this will take a while ..."),
                            false);
  else if (info.size() > 250'000)
    m_notices.smallMsgBoxOn(kThinking, false);

  // Read, with the bare-LF repair and the quote check.
  std::optional<QStringList> read = textfile::readLines(file);
  QStringList lines;
  if (read) {
    // The split lines are written back to the file at once, so the repair holds even if the load
    // fails later.
    if (textfile::usesBareLineFeeds(*read)) {
      *read = textfile::splitAtLineFeeds(*read);
      textfile::writeLines(file, *read);
    }
    // Runs on the split lines. When every line passes, the list is taken whole; otherwise only
    // lines with exactly 12 quotes are kept, in file order.
    QStringList bad;
    for (const QString& line : *read)
      if (dance_line::countQuotes(line) != 12) bad << line;
    if (bad.isEmpty()) {
      lines = *read;
    } else {
      for (const QString& line : *read)
        if (dance_line::countQuotes(line) == 12) lines << line;
    }
    if (!bad.isEmpty()) {
      QStringList report = {ProblemReport::headerLine(now),
                            QStringLiteral("The following lines have been removed from the database"),
                            QStringLiteral("   as the number of double quotes is not 12.")};
      for (const QString& line : bad)
        report << QString() << line + QStringLiteral(" should have 12 double quotes.");
      reportProblems(report);
      m_dialogs.inform(QStringLiteral("Some dance records had invalid quotes--see db_probs.txt.") +
                       QLatin1Char('"') +
                       QStringLiteral("The line has been removed from the database.") +
                       QLatin1Char('"') +
                       QStringLiteral("The corrupt file has been saved as dance_data.txt"));
      // The original is copied aside before the file is replaced, so that
      // a failed write leaves one of the two whole.
      const QString keptName = QStringLiteral("dance_data.txt");
      // If the copy fails, the file is not rewritten, but the bad lines are still left out of this
      // load.
      if (textfile::copyFile(file, path(keptName)))
        textfile::writeLines(file, lines);
      else
        m_dialogs.inform(WriteFailures::cannotWriteMessage(keptName));
    }
  }

  // The limit is checked on the lines that survived the quote check.
  if (lines.size() > kMaxRecords) {
    m_dialogs.inform(tooManyMessage());
    return Status::TooManyRecords;
  }

  bool fromBackup = false;
  // There is nothing to load when the file could not be read, when it has no lines and no dances
  // are being added, or when its last line holds no comma. For example, a file whose last line is
  // a stray word counts as empty even if the earlier lines are good.
  const bool nothingToLoad = !read || (lines.isEmpty() && !options.adding) ||
                             (!lines.isEmpty() && !lines.last().contains(QLatin1Char(',')));
  if (nothingToLoad) {
    // A file that exists but gave nothing may have a permissions problem, so the backup is
    // offered. A No yields nullopt below and so an empty table.
    if (QFileInfo::exists(file)) {
      const bool tryBackup = m_dialogs.askYesNo(
          QStringLiteral("It looks like your database has no dances in it.") + kTwoBreaks +
          QStringLiteral("(If you think that's not the case, the db file may have a permissions "
                         "problem.  Exit the Player, then check and FIX permissions on ") +
          QDir::toNativeSeparators(file) +
          QStringLiteral("  Go to Properties, Permissions tab, then set permissions.") +
          kTwoBreaks +
          QStringLiteral("Otherwise, would you like to try loading the database from the backup "
                         "file?  (Answer yes or no) ") +
          kTwoBreaks +
          QStringLiteral("If that backup turns out to ALSO be bad, you might find a recent "
                         "database copy in dance_data_int--backout_bu.txt. (Mark that filename "
                         "down)"));
      const auto backupLines = tryBackup ? textfile::readLines(backup) : std::nullopt;
      if (!backupLines) return finishEmpty(db, options);
      // The backup's lines skip the quote check and the bare-line-feed repair and go straight to
      // the parse.
      if (backupLines->size() > kMaxRecords) {
        m_dialogs.inform(tooManyMessage());
        return Status::TooManyRecords;
      }
      lines = *backupLines;
      fromBackup = true;
    } else {
      // With no file at all, the hint shows only once per loader, but the table is emptied every
      // time.
      if (!m_noDancesShown)
        m_dialogs.inform(QStringLiteral("It appears you have no dances in the database. Use the "
                                        "Add Dances menu options or add via drag and drop"));
      m_noDancesShown = true;
      return finishEmpty(db, options);
    }
  }

  bool outOfOrder = false;
  QStringList dropped;
  // On a parse error the table has not been touched. The backup is offered only once: if the lines
  // already came from the backup, an error empties the table without asking.
  if (parseInto(db, lists, lines, crossed, options, outOfOrder, dropped) == Parse::Error) {
    const bool tryBackup =
        !fromBackup &&
        m_dialogs.askYesNo(QStringLiteral("It looks like your database is corrupt.  Would you "
                                          "like to try loading the database from the backup "
                                          "file?"));
    const auto backupLines = tryBackup ? textfile::readLines(backup) : std::nullopt;
    if (!backupLines) return finishEmpty(db, options);
    if (backupLines->size() > kMaxRecords) {
      m_dialogs.inform(tooManyMessage());
      return Status::TooManyRecords;
    }
    fromBackup = true;
    dropped.clear();
    // A failure on the backup's lines too ends with an empty table.
    if (parseInto(db, lists, *backupLines, crossed, options, outOfOrder, dropped) == Parse::Error)
      return finishEmpty(db, options);
  }

  // Dropped rows are appended to the problem report as quoted name lines, each preceded by a blank
  // line.
  if (!dropped.isEmpty()) {
    QStringList report;
    for (const QString& name : dropped)
      report << QString()
             << QLatin1Char('"') + name + QStringLiteral("\",\" no file given\"");
    reportProblems(report);
  }
  m_notices.smallMsgBoxOff();

  // Sorting is offered only on a plain load; a reload after adding dances never asks.
  const bool sortNow =
      outOfOrder && !options.adding &&
      m_dialogs.askYesNo(QStringLiteral(
          "Database is not in alphabetic order.  Would you like to fix that now?  If you have a "
          "large db, may take a while to start [you could fix it later via the "
          "Cntl-R/Recheck Database]"));
  // A load that came from the backup is saved here, before names are rebuilt or sorted; the save
  // at the end writes again.
  if (fromBackup) m_saver.save(db);
  if (!dropped.isEmpty())
    m_dialogs.inform(droppedMessage(static_cast<int>(dropped.size()), m_dataDir));

  // When a sort follows, the rebuild receives `keys` so that sortByDisplayName can take them;
  // otherwise it receives null.
  SortKeys keys;  // worked out by the rebuild, if it had to
  rebuildMissingNames(
      db.records(), m_order, [this](const QString& notice) { m_notices.showNotice(notice); },
      sortNow ? &keys : nullptr);
  db.bumpRevision();  // names rebuilt

  if (sortNow) {
    m_notices.smallMsgBoxOn(kThinking, false);
    sortByDisplayName(db.records(), m_order, &keys);
    db.bumpRevision();
    m_notices.smallMsgBoxOff();
  }
  // Every Loaded result passes through this save.
  m_saver.save(db);
  return Status::Loaded;
}

}  // namespace kestra
