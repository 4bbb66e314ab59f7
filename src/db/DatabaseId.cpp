/*
 * Maps a DatabaseId to its settings key and to its three file names, which share one stem per
 * database.
 */
#include "db/DatabaseId.h"

namespace kestra::database_id {

QString key(DatabaseId id) {
  return id == DatabaseId::Israeli ? QStringLiteral("israeli") : QStringLiteral("international");
}

DatabaseId fromKey(const QString& key) {
  return key == QLatin1String("israeli") ? DatabaseId::Israeli : DatabaseId::International;
}

// The stem alone tells the databases apart; the three suffixes are the same for both.
static QString stem(DatabaseId id) {
  return id == DatabaseId::Israeli ? QStringLiteral("dance_data_isr")
                                   : QStringLiteral("dance_data_int");
}

QString fileName(DatabaseId id) { return stem(id) + QStringLiteral(".txt"); }
QString backupFileName(DatabaseId id) { return stem(id) + QStringLiteral("_bu.txt"); }
// For Israeli this gives "dance_data_isr--backout_bu.txt".
QString backoutFileName(DatabaseId id) { return stem(id) + QStringLiteral("--backout_bu.txt"); }

}  // namespace kestra::database_id
