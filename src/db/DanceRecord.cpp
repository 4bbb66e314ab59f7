/*
 * Builds a dance's music-file path from its stored folder and file name.
 */
#include "db/DanceRecord.h"

#include <QDir>

namespace kestra {

QString DanceRecord::fullPath() const { return folder + QDir::separator() + fileName; }

}  // namespace kestra
