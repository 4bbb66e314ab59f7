#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "db/DanceLine.h"

namespace kestra::test {

// A database record with plain defaults; tests change what they need.
inline DanceRecord dance(const QString& name, const QString& file = QString(),
                         const QString& folder = QStringLiteral("/music")) {
  DanceRecord r;
  r.fileName = file.isNull() ? name + QStringLiteral(".mp3") : file;
  r.folder = folder;
  r.speedFactor = 1;
  r.volume = -1200;
  r.durationSeconds = 180;
  r.country = QStringLiteral("Bulgaria");
  r.complexity = 1;
  r.danceType = 1;
  r.energy = 1;
  r.lastPlayed = DateStamp(QDate(2020, 1, 1));
  r.lastTaught = DateStamp::never();
  r.displayName = name;
  return r;
}

inline QString lineOf(const DanceRecord& r) { return dance_line::format(r); }

// A whole database file: each line in Windows-1252 with CR LF.
inline QByteArray fileOf(const QStringList& lines) {
  QByteArray b;
  for (const QString& l : lines) b += l.toLatin1() + "\r\n";
  return b;
}

inline QStringList linesOfNames(const QStringList& names) {
  QStringList lines;
  for (const QString& n : names) lines << lineOf(dance(n));
  return lines;
}

inline QByteArray fileOfNames(const QStringList& names) { return fileOf(linesOfNames(names)); }

// A database file of `count` dances named by their numbers.
inline QByteArray fileOfNumberedDances(int count) {
  QStringList lines;
  for (int i = 0; i < count; ++i) lines << lineOf(dance(QString::number(i)));
  return fileOf(lines);
}

}  // namespace kestra::test
