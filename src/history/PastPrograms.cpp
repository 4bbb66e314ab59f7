/*
 * Browses the past program logs in the open database's folder and queues dances from them. open
 * gives both folders their placeholder, lists the current folder's .txt files by name and by
 * modification time, and views the newest log of today's weekday. view loads a file's lines into
 * m_content and marks those whose dance is crossed out. appendLine queues one viewed line, and
 * autoPlay replaces the queue with every playable line and starts playing; both match lines to
 * dances through danceOfLine. Programmer names are cached per file name until the next open or
 * close.
 */
#include "history/PastPrograms.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/Session.h"
#include "core/Dialogs.h"
#include "core/TextFile.h"
#include "history/History.h"
#include "history/PastLogFiles.h"
#include "history/PastProgramLog.h"
#include "programming/AutoPlay.h"
#include "programming/DanceColors.h"

namespace kestra {

namespace {

// This prefix goes before a viewed line whose dance is crossed out; appendLine strips it again.
const QString kCrossed = QStringLiteral("*** ");

}  // namespace

PastPrograms::PastPrograms(History& history, QObject* parent)
    : QObject(parent), m_history(history) {}

void PastPrograms::open() {
  Session& session = m_history.session();
  // Each database's folder keeps its placeholder, as it always has.
  for (DatabaseId db : {DatabaseId::International, DatabaseId::Israeli}) {
    const QString folder = m_history.ensureLogFolder(db);
    // An empty folder path leaves that database without a placeholder.
    if (folder.isEmpty()) continue;
    const QString dummy = QDir(folder).filePath(past_logs::kDummyFile);
    if (!QFileInfo::exists(dummy)) textfile::writeLines(dummy, {});
  }
  m_open = true;
  m_folder = m_history.logFolder(session.currentDatabase());
  // The programmer cache is keyed by bare file name, so it is cleared whenever the folder may have
  // changed.
  m_programmers.clear();
  m_viewed.clear();
  m_content.clear();
  m_caption = QStringLiteral("Past Programs");
  listFiles();
  // The newest log of today's weekday: the last of its names in name order.
  const QString today = past_logs::weekdayAbbreviation(m_history.now().date());
  m_alphaSelected = -1;
  for (int i = 0; i < m_alphabetical.size(); ++i)
    if (m_alphabetical[i].startsWith(today)) m_alphaSelected = i;
  if (m_alphaSelected >= 0) view(m_alphabetical[m_alphaSelected]);
  Q_EMIT changed();
}

void PastPrograms::close() {
  if (!m_open) return;
  m_open = false;
  m_programmers.clear();
  Q_EMIT closeRequested();
}

void PastPrograms::followDatabase() {
  // Reopening after a database switch points the window at that database's folder.
  if (m_open) open();
}

void PastPrograms::listFiles() {
  const QFileInfoList files = QDir(m_folder).entryInfoList(
      {QStringLiteral("*.txt")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
  m_alphabetical.clear();
  std::vector<std::pair<QDateTime, QString>> dated;
  dated.reserve(static_cast<std::size_t>(files.size()));
  for (const QFileInfo& f : files) {
    m_alphabetical << f.fileName();
    // The placeholder appears in the name list but never in the date list.
    if (f.fileName() != past_logs::kDummyFile) dated.emplace_back(f.lastModified(), f.fileName());
  }
  // Newest first; logs of the same moment in reverse name order, as the
  // old date-and-name keys sorted them.
  std::sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a > b; });
  m_byDate.clear();
  m_byDate.reserve(static_cast<qsizetype>(dated.size()));
  for (const auto& d : dated) m_byDate << d.second;
  ++m_listing;
}

void PastPrograms::setShowingByDate(bool byDate) {
  m_showingByDate = byDate;
  Q_EMIT changed();
}

QString PastPrograms::checkCaption() const {
  return m_showingByDate ? QStringLiteral("Now showing by date       (click to change to alpha)")
                         : QStringLiteral("Now showing by alpha     (click to change to date)");
}

int PastPrograms::danceOfLine(const QString& line) const {
  const DanceDatabase& db = m_history.session().database();
  // Only trailing space is cut before the lookup. A findDance result at or past count means no
  // match.
  const QString name = queue_text::rightTrimmed(line);
  if (name.isEmpty()) return -1;
  const int i = db.findDance(name);
  return i < db.count() ? i : -1;
}

void PastPrograms::clickAlphabetical(int row) {
  if (row < 0 || row >= m_alphabetical.size()) return;
  m_alphaSelected = row;
  view(m_alphabetical[row]);
}

void PastPrograms::view(const QString& fileName) {
  Session& session = m_history.session();
  if (fileName.isEmpty()) {
    session.dialogs().inform(QStringLiteral("That file no longer exists"));
    return;
  }
  m_content.clear();
  m_viewed = fileName;
  const QString path = QDir(m_folder).filePath(fileName);
  // One line more than is shown is read, so that a longer file can be detected.
  const auto lines = textfile::readLinesAnyEnding(path, kMaxLines + 1);
  if (!lines) {
    // A log that went away meanwhile shows nothing.
    m_caption = QStringLiteral("Past Programs");
    Q_EMIT changed();
    return;
  }
  {
    const QString key = database_id::key(session.currentDatabase());
    const DanceDatabase& db = session.database();
    const QString& prefix = past_program_log::kDatabasePrefix;
    for (int n = 0; n < std::min<qsizetype>(lines->size(), kMaxLines); ++n) {
      const QString& line = lines->at(n);
      // Each line that names the other database raises its own warning.
      if (line.startsWith(prefix, Qt::CaseInsensitive) &&
          line.mid(prefix.size()).trimmed() != key)
        session.dialogs().inform(
            QStringLiteral("Warning, you are using database ") + key +
            QStringLiteral(".  However you played this program from your other database.   Only "
                           "dances that overlap both databases will be selectable"));
      const int i = danceOfLine(line);
      m_content << (i >= 0 && db.at(i).crossedOut ? kCrossed + line : line);
    }
    if (lines->size() > kMaxLines)
      session.notices().showNotice(
          QStringLiteral("Only the first %1 lines of %2 are shown").arg(kMaxLines).arg(fileName));
  }
  // The last four characters, the ".txt" of a listed file, are dropped; a shorter name leaves
  // nothing.
  m_caption = kCaption + fileName.chopped(std::min<qsizetype>(4, fileName.size()));
  Q_EMIT changed();
}

QString PastPrograms::programmerOf(const QString& fileName) {
  // Results are cached, empty ones too, so a file is read at most once between opens.
  if (const auto known = m_programmers.constFind(fileName); known != m_programmers.constEnd())
    return *known;
  QString programmer;
  if (const auto lines = textfile::readLinesAnyEnding(QDir(m_folder).filePath(fileName), 3)) {
    for (const QString& line : *lines) {
      // Only the first three lines are searched, and the first line starting with "Programmer"
      // decides. The name is whatever follows the 12 characters of "Programmer: ", and a shorter
      // line gives an empty name.
      if (!line.startsWith(QLatin1String("Programmer"))) continue;
      if (line.size() >= 13) programmer = line.mid(12);
      break;
    }
  }
  m_programmers.insert(fileName, programmer);
  return programmer;
}

bool PastPrograms::appendLine(int row) {
  if (row < 0 || row >= m_content.size()) return false;
  Session& session = m_history.session();
  ProgramQueue& queue = session.queue();
  // A filled last row means the visible queue has no room, so the notice is shown and its timer
  // started instead.
  if (!queue.row(ProgramQueue::kLastRow).isEmpty()) {
    session.notices().showNotice(QStringLiteral(
        "The visible part of the Program queue is full. Please wait until there is free space  or "
        "use the drag and drop method to queue more dances."));
    session.notices().startTimer();
    return false;
  }
  QString line = m_content[row];
  // Crossed-out lines lose their mark here, so they can still be queued one at a time.
  if (line.startsWith(kCrossed)) line = line.mid(kCrossed.size());
  const int i = danceOfLine(line);
  if (i < 0) return false;
  const DanceRecord& dance = session.database().at(i);
  const int color = dance_colors::colorOf(dance, session.settings(), session.currentDatabase())
                        .value_or(dance_colors::kWhite);
  // This succeeds only when exactly one entry was placed. A dance without a colour is queued
  // white.
  return queue.fill({QueueEntry{dance.displayName, color}}, ProgramQueue::Fill::Append) == 1;
}

bool PastPrograms::autoPlay() {
  if (m_content.isEmpty()) return false;
  Session& session = m_history.session();
  if (!session.dialogs().askYesNo(QStringLiteral("Using Autoplay will over write any dances you "
                                                 "currently have in the queue.  Do you want to "
                                                 "continue?")))
    return false;
  // The lines of this session's dances carry "*** " and name no dance.
  QList<QueueEntry> dances;
  for (const QString& line : std::as_const(m_content)) {
    // This skips the start, database, finish and "Programmer" lines, which all begin with
    // "Program".
    if (line.isEmpty() || line.startsWith(QLatin1String("Program"))) continue;
    const int i = danceOfLine(line);
    if (i < 0) continue;
    const DanceRecord& dance = session.database().at(i);
    dances << QueueEntry{dance.displayName,
                         dance_colors::colorOf(dance, session.settings(), session.currentDatabase())
                             .value_or(dance_colors::kWhite)};
  }
  if (dances.isEmpty()) {
    // The queue stays as it was: there is nothing to put in its place.
    session.dialogs().inform(QStringLiteral(
        "None of the dances of this program can be played: they were played this session or are "
        "not in the current database"));
    return false;
  }
  // Fill may place fewer dances than it was given. The shortfall is reported, and the program
  // still starts and the window closes.
  const int placed = session.queue().fill(dances, ProgramQueue::Fill::Replace);
  if (placed < dances.size())
    session.notices().showNotice(AutoPlay::limitNotice(
        QStringLiteral("The last %1 dances of the program were not added").arg(dances.size() - placed)));
  session.playLoadedProgram();
  close();
  return true;
}

}  // namespace kestra
