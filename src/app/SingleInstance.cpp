/*
 * Holds a lock file in the data directory for the life of the process: acquire() takes it at
 * start-up, release() gives it back, and alreadyRunningMessage() is the text for when another
 * process holds it.
 */
#include "app/SingleInstance.h"

#include <QDir>

namespace kestra {

SingleInstance::SingleInstance(const QString& dataDir) : m_lock(QDir(dataDir).filePath(kLockName)) {
  // Only a dead owner makes the lock stale, however old it is.
  m_lock.setStaleLockTime(0);
}

// Holding the lock already counts as success, so a second call does not fail; tryLock(0) tries
// once and does not wait for another process to let go.
bool SingleInstance::acquire() { return m_lock.isLocked() || m_lock.tryLock(0); }

void SingleInstance::release() {
  if (m_lock.isLocked()) m_lock.unlock();
}

QString SingleInstance::alreadyRunningMessage() {
  return QStringLiteral("Already running ... ") + QStringLiteral("\n") +
         QStringLiteral("- If you forgot, X this window and use that one") +
         QStringLiteral("\n\n") +
         QStringLiteral(
             "- Or if you just started it, wait for that one to finish starting up; "
             "or kill old processes still lying around.") +
         QStringLiteral("\n\n") + QStringLiteral("To do the latter:") + QStringLiteral("\n") +
         QStringLiteral(
             "Go into System Monitor/Processes, R click on kestra-player entries, "
             "and select End Process");
}

}  // namespace kestra
