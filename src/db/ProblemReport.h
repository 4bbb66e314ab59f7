#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kestra {

// "db_probs.txt" in the data directory: problems with dances, appended in
// batches, each batch headed by the date, the time and 50 hyphens.
class ProblemReport {
 public:
  static inline const QString kFileName = QStringLiteral("db_probs.txt");

  explicit ProblemReport(const QString& dataDir);

  QString path() const { return m_path; }
  static QString headerLine(const QDateTime& when);
  // Appends lines; false when the file cannot be opened or written.
  bool append(const QStringList& lines) const;

 private:
  QString m_path;
};

}  // namespace kestra
