#pragma once

#include <QSet>
#include <QString>
#include <functional>

namespace kestra {

// Reports the files that cannot be written ("Cannot write queue.txt. File
// locked, ..."). Each file is reported once until a write of it succeeds
// again, so that a full disk does not bring the same report up at every
// change of the queue.
class WriteFailures {
 public:
  using Report = std::function<void(const QString& message)>;

  explicit WriteFailures(Report report) : m_report(std::move(report)) {}

  // Passes `written` on; the first failure of a file is reported.
  bool check(bool written, const QString& fileName);

  static QString cannotWriteMessage(const QString& fileName);

 private:
  Report m_report;
  QSet<QString> m_failing;
};

}  // namespace kestra
