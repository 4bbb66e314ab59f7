/*
 * Keeps queue.txt and holder.txt in the data directory in step with the Program queue and the
 * Holder. write serialises both through stateLines and hands each file's result to WriteFailures;
 * readBack loads both through loadStateLines with writing suspended.
 */
#include "programming/StateFiles.h"

#include <QDir>

#include "core/TextFile.h"
#include "core/WriteFailures.h"
#include "programming/Holder.h"
#include "programming/ProgramQueue.h"

namespace kestra {

StateFiles::StateFiles(QString dataDir, ProgramQueue& queue, Holder& holder,
                       WriteFailures& failures)
    : m_dir(std::move(dataDir)), m_queue(queue), m_holder(holder), m_failures(failures) {}

QString StateFiles::path(const QString& name) const { return QDir(m_dir).filePath(name); }

void StateFiles::write() {
  if (m_suspended) return;
  m_failures.check(textfile::writeLinesIfChanged(path(kQueueFile), m_queue.stateLines()),
                   kQueueFile);
  m_failures.check(textfile::writeLinesIfChanged(path(kHolderFile), m_holder.stateLines()),
                   kHolderFile);
}

void StateFiles::readBack() {
  // The earlier suspension is restored afterwards, so a readBack made during a journal replay
  // stays suspended, and any write requested while loading is skipped.
  const bool was = m_suspended;
  m_suspended = true;
  // A file that cannot be read leaves that list as it was.
  if (const auto lines = textfile::readLines(path(kQueueFile))) m_queue.loadStateLines(*lines);
  if (const auto lines = textfile::readLines(path(kHolderFile))) m_holder.loadStateLines(*lines);
  m_suspended = was;
}

}  // namespace kestra
