#pragma once

#include <QString>

namespace kestra {

class Holder;
class ProgramQueue;
class WriteFailures;

// "queue.txt" and "holder.txt": the Program queue and the Holder as they
// stand, rewritten after the changes that matter, so that a session that
// ends abnormally comes back with them. A file whose content is unchanged
// is left alone; one that cannot be written is reported.
class StateFiles {
 public:
  static inline const QString kQueueFile = QStringLiteral("queue.txt");
  static inline const QString kHolderFile = QStringLiteral("holder.txt");

  StateFiles(QString dataDir, ProgramQueue& queue, Holder& holder, WriteFailures& failures);

  // Set while the files are read back at a resumed start (and while the
  // journal is replayed): nothing is written then.
  bool suspended() const { return m_suspended; }
  void setSuspended(bool suspended) { m_suspended = suspended; }

  // Writes both files, unless suspended.
  void write();
  // Reads both files back; a missing or unreadable one leaves its list.
  void readBack();

 private:
  QString path(const QString& name) const;

  QString m_dir;
  ProgramQueue& m_queue;
  Holder& m_holder;
  WriteFailures& m_failures;
  bool m_suspended = false;
};

}  // namespace kestra
