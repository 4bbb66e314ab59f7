/*
 * Keeps two parallel lists, the played texts and the database each entry was stored under, capped
 * at kSlots entries. Every edit keeps the two lists the same length and emits changed(). append
 * filters the sequencer's texts before handing them to storeDirect. setEntry, removeEntry and
 * insertEmptyAfter serve editing in the panel.
 */
#include "programming/PlayedLog.h"

namespace kestra {

PlayedLog::PlayedLog(QObject* parent) : QObject(parent) {}

// Example: appending the same text twice in a row stores it once, and a blank or "SHOW:" text is
// dropped.
void PlayedLog::append(const QString& text) {
  if (text.trimmed().isEmpty() || text.startsWith(QLatin1String("SHOW:")) ||
      text.endsWith(QLatin1String("     .")))
    return;
  if (!m_entries.isEmpty() && m_entries.last() == text) return;
  // The flag is set even if storeDirect then refuses a full log.
  m_appended = true;
  storeDirect(text);
}

void PlayedLog::storeDirect(const QString& text) {
  if (count() >= kSlots) return;
  m_entries.append(text);
  m_databases.append(m_database);
  Q_EMIT changed();
}

void PlayedLog::setEntry(int slot, const QString& text) {
  if (slot < 0 || slot >= kSlots) return;
  // Writing past the end pads with empty entries under the current database. Example: with count
  // 3, setEntry(5, t) adds empty slots 3 and 4, then stores t in slot 5.
  while (count() <= slot) {
    m_entries.append(QString());
    m_databases.append(m_database);
  }
  m_entries[slot] = text;
  Q_EMIT changed();
}

void PlayedLog::removeEntry(int slot) {
  if (slot < 0 || slot >= count()) return;
  m_entries.removeAt(slot);
  m_databases.removeAt(slot);
  Q_EMIT changed();
}

void PlayedLog::insertEmptyAfter(int slot) {
  if (count() >= kSlots) return;
  // Clamped so that slot -1 inserts at the front and a slot past the end appends.
  const int at = qBound(0, slot + 1, count());
  m_entries.insert(at, QString());
  m_databases.insert(at, m_database);
  Q_EMIT changed();
}

int PlayedLog::renameEntries(const QString& from, const QString& to) {
  if (from.isEmpty() || from == to) return 0;
  int n = 0;
  for (QString& e : m_entries)
    if (e == from) e = to, ++n;
  if (n > 0) Q_EMIT changed();
  return n;
}

void PlayedLog::clear() {
  m_entries.clear();
  m_databases.clear();
  Q_EMIT changed();
}

QStringList PlayedLog::nonBlankEntries() const {
  QStringList out;
  for (const QString& e : m_entries)
    if (!e.trimmed().isEmpty()) out << e;
  return out;
}

}  // namespace kestra
