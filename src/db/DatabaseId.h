#pragma once

#include <QString>

namespace kestra {

// The two databases the program keeps side by side. The numbering is the
// user's: Database 1 is "international", Database 2 is "israeli".
enum class DatabaseId { International = 0, Israeli = 1 };

namespace database_id {

// The current-database key; an empty or unknown key means "international".
QString key(DatabaseId id);
DatabaseId fromKey(const QString& key);

QString fileName(DatabaseId id);         // "dance_data_int.txt"
QString backupFileName(DatabaseId id);   // "dance_data_int_bu.txt"
QString backoutFileName(DatabaseId id);  // "dance_data_int--backout_bu.txt"

inline int index(DatabaseId id) { return static_cast<int>(id); }
inline DatabaseId other(DatabaseId id) {
  return id == DatabaseId::International ? DatabaseId::Israeli : DatabaseId::International;
}

}  // namespace database_id
}  // namespace kestra
