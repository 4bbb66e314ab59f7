/*
 * Writes the block that a session appends to a database's day log, and splits the Played Earlier
 * list into one such block per database.
 */
#include "history/PastProgramLog.h"

#include <QLocale>

#include "playback/Sequencer.h"
#include "programming/PlayedLog.h"

namespace kestra::past_program_log {

QString startTimeText(const QTime& time) {
  // The C locale keeps AM/PM in English whatever the desktop language is.
  return QLocale::c().toString(time, QStringLiteral("h:mm:ss AP"));
}

QStringList blockLines(const QTime& start, DatabaseId db, const QStringList& entries,
                       const QTime& finish) {
  QStringList lines{kStartPrefix + startTimeText(start), kDatabasePrefix + database_id::key(db)};
  lines += entries;
  lines << QString() << kFinishPrefix + Sequencer::clockText(finish) << QString();
  return lines;
}

std::vector<Block> blocksOf(const PlayedLog& played) {
  // This works in two passes. The first records each database in the order of its first non-blank,
  // non-programmer entry. The second copies, in list order, every non-blank entry of that database
  // and every programmer line, so programmer lines repeat in each block.
  std::vector<Block> blocks;
  const auto blockFor = [&blocks](DatabaseId db) -> Block* {
    for (Block& b : blocks)
      if (b.db == db) return &b;
    return nullptr;
  };
  const QStringList& entries = played.entries();
  for (int i = 0; i < entries.size(); ++i) {
    const QString& e = entries[i];
    if (e.trimmed().isEmpty() || e.startsWith(kProgrammerPrefix)) continue;
    if (!blockFor(played.databaseOf(i))) blocks.push_back({played.databaseOf(i), {}});
  }
  for (Block& b : blocks) {
    for (int i = 0; i < entries.size(); ++i) {
      const QString& e = entries[i];
      if (e.trimmed().isEmpty()) continue;
      if (e.startsWith(kProgrammerPrefix) || played.databaseOf(i) == b.db) b.entries << e;
    }
  }
  return blocks;
}

}  // namespace kestra::past_program_log
