#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace kestra {

// One running player per data directory: a lock file there, released when
// the process ends (also by a crash: a lock whose process is gone is stale).
class SingleInstance {
 public:
  explicit SingleInstance(const QString& dataDir);
  // True when this process now holds the lock.
  bool acquire();
  void release();

  static inline const QString kLockName = QStringLiteral("kestra_player.lock");
  static QString alreadyRunningMessage();

 private:
  QLockFile m_lock;
};

}  // namespace kestra
