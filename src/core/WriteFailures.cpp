/*
 * Keeps the names whose last write failed; check reports only on entering that set, drops a name
 * at its next success, and reports nothing when no report was given.
 */
#include "core/WriteFailures.h"

namespace kestra {

QString WriteFailures::cannotWriteMessage(const QString& fileName) {
  return QStringLiteral("Cannot write ") + fileName +
         QStringLiteral(". File locked, read-only, or another program is accessing this file");
}

bool WriteFailures::check(bool written, const QString& fileName) {
  if (written) {
    m_failing.remove(fileName);
    return true;
  }
  if (!m_failing.contains(fileName)) {
    m_failing.insert(fileName);
    if (m_report) m_report(cannotWriteMessage(fileName));
  }
  return false;
}

}  // namespace kestra
