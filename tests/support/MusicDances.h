#pragma once

#include <QStringList>

#include "support/DanceLines.h"
#include "support/TempDir.h"

namespace kestra::test {

// Database lines for dances whose music files are there (a few bytes in
// the data directory), so that they play.
inline QStringList linesWithMusic(const TempDir& dir, const QStringList& names,
                                  double seconds = 180) {
  QStringList lines;
  for (const QString& n : names) {
    DanceRecord d = dance(n, QString(), dir.path());
    d.durationSeconds = seconds;
    lines << lineOf(d);
    dir.write(d.fileName, "mp3");
  }
  return lines;
}

}  // namespace kestra::test
