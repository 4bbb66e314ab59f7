/*
 * Works out the report's path in the data directory once, then appends batches of lines to it.
 * headerLine gives a batch's first line: the date and time to the second, a space, and 50 hyphens.
 */
#include "db/ProblemReport.h"

#include <QDir>

#include "core/TextFile.h"

namespace kestra {

ProblemReport::ProblemReport(const QString& dataDir)
    : m_path(QDir(dataDir).filePath(kFileName)) {}

QString ProblemReport::headerLine(const QDateTime& when) {
  return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(' ') +
         QString(50, QLatin1Char('-'));
}

bool ProblemReport::append(const QStringList& lines) const {
  return textfile::appendLines(m_path, lines);
}

}  // namespace kestra
