#pragma once

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace kestra::test {

// The day ageFile gives a file.
inline QDate agedDate() { return QDate(2001, 1, 1); }

// Moves the time a file was last written far into the past, so that any
// rewrite of it shows in writtenOn.
inline bool ageFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadWrite) &&
         f.setFileTime(QDateTime(agedDate(), QTime(0, 0)), QFileDevice::FileModificationTime);
}

inline QDate writtenOn(const QString& path) { return QFileInfo(path).lastModified().date(); }

}  // namespace kestra::test
