/*
 * Owns the history parts and wires them together. A database load reaches each part's
 * followDatabase, and a saved frequency count reopens an idle Magic Programmer. It also writes the
 * exit log, one block per database played, and collects the status lines.
 */
#include "history/History.h"

#include <QDir>

#include "app/Session.h"
#include "core/TextFile.h"
#include "history/PastLogFiles.h"
#include "history/PastProgramLog.h"

namespace kestra {

History::History(Session& session, QObject* parent)
    : QObject(parent),
      m_session(session),
      m_pastPrograms(*this),
      m_frequencyCount(*this),
      m_magic(*this) {
  connect(&session.selection(), &DatabaseSelection::databaseLoaded, this, &History::followDatabase);
  // A new count reaches a Magic Programmer that is open but not running.
  connect(&m_frequencyCount, &FrequencyCount::saved, this, [this] {
    // open() rereads the count and resets the end time, sliders and pool; a running or stopped
    // programmer is left as it is.
    if (m_magic.state() == MagicProgrammer::State::Idle) m_magic.open();
  });
}

QString History::logFolder(DatabaseId db) const {
  return past_logs::folderFor(m_session.settings(), db, m_session.dataDir());
}

QString History::currentLogFolder() const { return logFolder(m_session.currentDatabase()); }

QString History::ensureLogFolder(DatabaseId db) const {
  const QString folder = logFolder(db);
  // mkpath also succeeds when the folder already exists, so the folder name comes back whenever
  // the folder is there.
  return QDir().mkpath(folder) ? folder : QString();
}

void History::followDatabase() {
  m_pastPrograms.followDatabase();
  m_frequencyCount.followDatabase();
  m_magic.followDatabase();
}

bool History::writePastProgramLog() {
  const QTime started = m_session.sessionStartTime();
  // Nothing played and no session start means there is nothing to log, and that counts as success.
  if (m_session.sequencer().playHistoryCount() == 0 && !started.isValid()) return true;
  const QDateTime at = now();
  bool written = true;
  // Each block is written on its own. A failed folder or append makes the result false, but the
  // remaining blocks are still written.
  for (const past_program_log::Block& block : past_program_log::blocksOf(m_session.playedLog())) {
    const QString folder = ensureLogFolder(block.db);
    const QStringList lines = past_program_log::blockLines(
        started.isValid() ? started : at.time(), block.db, block.entries, at.time());
    if (folder.isEmpty() ||
        !textfile::appendLines(QDir(folder).filePath(past_logs::fileNameFor(at.date())), lines))
      written = false;
  }
  return written;
}

QStringList History::statusLines() const {
  const MagicProgrammer& magic = m_magic;
  // Indexed by the state's integer value.
  static const char* const kStates[] = {"closed", "idle", "running", "stopped"};
  return {QStringLiteral("past programs: ") +
              (m_pastPrograms.isOpen() ? m_pastPrograms.caption() : QStringLiteral("closed")),
          QStringLiteral("frequency count: ") +
              (m_frequencyCount.hasCount()
                   ? QStringLiteral("%1 files, %2 dances")
                         .arg(m_frequencyCount.filesEvaluated())
                         .arg(m_frequencyCount.totalDances())
                   : QStringLiteral("none")),
          QStringLiteral("magic: ") + QLatin1String(kStates[static_cast<int>(magic.state())]),
          QStringLiteral("magic added: ") + magic.added().join(QStringLiteral(" | "))};
}

}  // namespace kestra
