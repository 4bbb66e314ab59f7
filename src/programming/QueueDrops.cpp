/*
 * Routes drops from the drag sources into the Program queue, the Holder, a trash can or the
 * playlist editor, and carries out the Delete key. Each drop handler ignores empty text and the
 * Holder's scroll marker, then switches on the payload's source. A drop that is refused (queue or
 * Holder full, failed dance check, Playlist or Other source) returns before any signal is emitted.
 * passesDanceCheck guards Program drops, and m_adding, while set, lets names that are not yet in
 * the database through.
 */
#include "programming/QueueDrops.h"

#include "core/Dialogs.h"
#include "db/DanceDatabase.h"
#include "programming/Holder.h"
#include "programming/NoticeBoard.h"
#include "programming/PlaylistEditor.h"
#include "programming/ProgramQueue.h"

namespace kestra {

using Source = DragPayload::Source;

QueueDrops::QueueDrops(ProgramQueue& queue, Holder& holder, PlaylistEditor& playlist,
                       const DanceDatabase& database, NoticeBoard& notices, Dialogs& dialogs,
                       QObject* parent)
    : QObject(parent),
      m_queue(queue),
      m_holder(holder),
      m_playlist(playlist),
      m_database(database),
      m_notices(notices),
      m_dialogs(dialogs) {}

// Markers and the adding run pass without a lookup. Otherwise the text passes only when findDance
// returns an index below count(); any other result shows the notice and refuses the drop.
bool QueueDrops::passesDanceCheck(const QString& text) {
  if (m_adding || queue_text::isMarker(text)) return true;
  if (m_database.findDance(text) < m_database.count()) return true;
  m_notices.showNotice(text + QStringLiteral(" not contained in database.") +
                       QStringLiteral("\n") + QStringLiteral("To play, add again to database."));
  return false;
}

void QueueDrops::dropOnProgram(int row, const DragPayload& payload) {
  if (payload.text.isEmpty() || payload.text == queue_text::kScrollMarker) return;
  if (!passesDanceCheck(payload.text)) return;
  // The row is clamped only after the checks, so a row past the panel (say 40) lands on row 28 and
  // a negative one lands on row 0.
  row = qBound(0, row, ProgramQueue::kLastRow);
  switch (payload.source) {
    case Source::Program:
      m_queue.moveRow(payload.row, row);
      // Moving a row below the filled rows leaves empty rows above it; compact closes them up so
      // the queue keeps no gap.
      m_queue.compact(row);
      break;
    case Source::Holder: {
      // The slot is looked up before the insert but removed only after insertAt succeeds, so when
      // the queue is full the Holder keeps the entry.
      const int slot = m_holder.slotOfRow(payload.row);
      if (!m_queue.insertAt(row, payload.text, payload.color)) return;
      if (slot >= 0) m_holder.removeSlot(slot);
      break;
    }
    case Source::Selector:
    case Source::Tabular:
      if (!m_queue.insertAt(row, payload.text, payload.color)) return;
      break;
    case Source::Playlist:
    case Source::Other:
      return;
  }
  // Emitted on the queue's behalf, since the queue's edits here do not emit it themselves.
  Q_EMIT m_queue.displayRefreshNeeded();
  Q_EMIT saveStateRequested();
  Q_EMIT focusSearchRequested();
  Q_EMIT histogramsNeedUpdate();
}

void QueueDrops::dropOnHolder(int row, const DragPayload& payload, bool lowerHalfOfLastRow) {
  if (payload.text.isEmpty() || payload.text == queue_text::kScrollMarker) return;
  // A scroll marker in row 0 is not a slot, so the drop lands on row 1 instead.
  if (row == 0 && m_holder.rowIsScrollMarker(0)) row = 1;
  row = qBound(0, row, Holder::kLastRow);
  // Fullness is checked only for sources that add a slot. A move within the Holder keeps the count
  // the same, so it still goes through when the Holder is full.
  const bool fromOutside = payload.source == Source::Program ||
                           payload.source == Source::Selector || payload.source == Source::Tabular;
  if (fromOutside && m_holder.isFull()) {
    m_dialogs.inform(QStringLiteral("Sorry the Holder is full"));
    return;
  }
  switch (payload.source) {
    case Source::Program:
      m_queue.removeRow(payload.row);
      // The slot index is the Holder's offset plus the visible row. A Program entry keeps its
      // struck flag, while Selector and Tabular entries start unstruck.
      m_holder.insertSlot(m_holder.offset() + row, {payload.text, payload.color, false, payload.struck});
      break;
    case Source::Selector:
    case Source::Tabular:
      // Scrolling first means the new slot goes in at offset+1+28, one below the slot that was
      // shown last.
      if (row == Holder::kLastRow && lowerHalfOfLastRow) m_holder.setOffset(m_holder.offset() + 1);
      m_holder.insertSlot(m_holder.offset() + row, {payload.text, payload.color, false, false});
      break;
    case Source::Holder: {
      const int from = m_holder.slotOfRow(payload.row);
      // A row with no slot behind it ends the drop without any signal.
      if (from < 0) return;
      m_holder.moveSlot(from, m_holder.offset() + row);
      break;
    }
    case Source::Playlist:
    case Source::Other:
      return;
  }
  Q_EMIT saveStateRequested();
  Q_EMIT focusSearchRequested();
  Q_EMIT histogramsNeedUpdate();  // a dance from the Program left the queue
}

void QueueDrops::deleteSelected() {
  // While the playlist is open, only its bold entries go. The queue and the Holder are left
  // untouched and no histogram update is emitted.
  if (m_playlist.isOpen()) {
    m_playlist.deleteSelected();
    return;
  }
  m_notices.smallMsgBoxOn(QStringLiteral("... Thinking ... thinking ..."), false);
  m_queue.removeSelected();
  m_holder.removeSelected();
  Q_EMIT histogramsNeedUpdate();
  m_notices.smallMsgBoxOff();
}

void QueueDrops::dropOnTrash(const DragPayload& payload) {
  switch (payload.source) {
    case Source::Program:
      // An empty Program row is skipped, but the signals below still go out.
      if (!m_queue.row(payload.row).isEmpty()) m_queue.removeRow(payload.row);
      break;
    case Source::Holder: {
      const int slot = m_holder.slotOfRow(payload.row);
      if (slot >= 0) m_holder.removeSlot(slot);
      break;
    }
    case Source::Playlist:
      m_playlist.removeDraggedRow(payload.row);
      break;
    // Selector, Tabular and other sources remove nothing, but still emit both signals.
    default:
      break;
  }
  Q_EMIT focusSearchRequested();
  Q_EMIT histogramsNeedUpdate();
}

}  // namespace kestra
