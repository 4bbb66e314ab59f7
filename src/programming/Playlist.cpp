/*
 * Keeps the playlist as a fixed array of slots filled from 0 up to the first empty one. m_count
 * and m_nonDance are recounted after each edit, and a scroll offset is bounded by m_maximum. Edits
 * shift slots in place or rebuild the array through assign, then call afterChange. afterChange
 * moves any show entry that follows a stop up in front of it, recounts and re-bounds the offset.
 * Bold marks selected rows, and a rename turns the mark red.
 */
#include "programming/Playlist.h"

#include <algorithm>

#include "core/WheelStep.h"

namespace kestra {

using namespace queue_text;

Playlist::Playlist(QObject* parent) : QObject(parent) {}

QList<QueueEntry> Playlist::entries() const {
  QList<QueueEntry> out;
  out.reserve(m_count);
  for (int k = 0; k < m_count; ++k) out << slot(k);
  return out;
}

// The list counts as full once its last slot holds text.
bool Playlist::isFull() const { return isFilled(slot(kLastSlot).text); }

QueueEntry Playlist::visibleRow(int r) const {
  const int k = slotOfRow(r);
  if (r < 0 || r >= kRows || k > kLastSlot) return {};
  return slot(k);
}

void Playlist::setMark(Mark mark) {
  if (mark == m_mark) return;
  m_mark = mark;
  Q_EMIT changed();
}

// Counting stops at the first empty slot. Markers count toward m_nonDance as well as m_count.
void Playlist::recount() {
  m_count = 0;
  m_nonDance = 0;
  while (m_count < kSlots && !slot(m_count).isEmpty()) {
    if (isMarker(slot(m_count).text)) ++m_nonDance;
    ++m_count;
  }
}

void Playlist::clampOffset() {
  // Example: m_count 50 and m_maximum 42 give a top of 42, while an empty list pins the offset at
  // 0.
  const int top = std::min(std::max(0, m_count - 1), m_maximum);
  m_offset = std::clamp(m_offset, 0, std::max(0, top));
}

void Playlist::afterChange() {
  // A message cannot follow a teaching stop: it goes up before it.
  bool moved = false;
  // After a swap k steps back so the moved show is checked against its new neighbour. Example:
  // STOP STOP SHOW becomes SHOW STOP STOP after two swaps.
  for (int k = 1; k < kSlots && !slot(k).isEmpty(); ++k) {
    if (isShow(slot(k).text) && isStop(slot(k - 1).text)) {
      std::swap(slotRef(k), slotRef(k - 1));
      moved = true;
      k = std::max(0, k - 2);
    }
  }
  recount();
  // Example: 100 entries give a maximum of 60; below 83 it stays at 42.
  m_maximum = m_count < 83 ? 42 : m_count - 40;
  clampOffset();
  if (moved) Q_EMIT showMovedBeforeStop();
}

void Playlist::setOffset(int offset) {
  m_offset = offset;
  clampOffset();
  Q_EMIT changed();
}

void Playlist::wheel(int upDown) { setOffset(wheelStep(m_offset, upDown, 5, 0, m_maximum, 5, 6)); }

bool Playlist::insertAt(int k, const QueueEntry& entry) {
  // Refused when full or for text that isFilled rejects. Slots from k shift down one toward the
  // end, and the stored copy starts unselected.
  if (isFull() || !isFilled(entry.text)) return false;
  k = std::clamp(k, 0, m_count);
  for (int i = kLastSlot; i > k; --i) slotRef(i) = slot(i - 1);
  slotRef(k) = {entry.text, entry.color, false, false};
  afterChange();
  Q_EMIT changed();
  return true;
}

bool Playlist::append(const QueueEntry& entry) {
  if (!insertAt(m_count, entry)) return false;
  // The view follows the end of the list, ten rows above it.
  if (m_offset < m_count - 40) {
    // Example: an append that brings m_count to 60 with offset 10: since 10 < 20, the maximum
    // grows to 50 and the offset becomes 50.
    m_maximum = std::max(m_maximum, m_count - 10);
    m_offset = std::min(m_count - 10, m_maximum);
    clampOffset();
    Q_EMIT changed();
  }
  return true;
}

bool Playlist::insertAtRow(int r, const QueueEntry& entry, bool lowerHalfOfLastRow) {
  // A drop on the lower half of the last row inserts after that row's slot, and the view scrolls
  // one row so the new entry stays visible.
  const bool below = lowerHalfOfLastRow && r == kLastRow;
  const int before = m_offset;
  if (!insertAt(slotOfRow(r) + (below ? 1 : 0), entry)) return false;
  if (below) {
    m_maximum = std::max(m_maximum, before + 2);
    m_offset = before + 1;
    clampOffset();
    Q_EMIT changed();
  }
  return true;
}

void Playlist::moveRow(int fromRow, int toRow) {
  const int from = slotOfRow(fromRow);
  // The moved entry loses its bold and the entries in between shift one place toward its old slot.
  if (fromRow < 0 || from >= m_count) return;
  const int to = std::clamp(slotOfRow(toRow), 0, m_count - 1);
  QueueEntry moved = slot(from);
  moved.bold = false;
  if (from > to) {
    for (int i = from; i > to; --i) slotRef(i) = slot(i - 1);
  } else {
    for (int i = from; i < to; ++i) slotRef(i) = slot(i + 1);
  }
  slotRef(to) = moved;
  afterChange();
  Q_EMIT changed();
}

void Playlist::removeSlot(int k) {
  if (k < 0 || k >= m_count) return;
  for (int i = k; i < kLastSlot; ++i) slotRef(i) = slot(i + 1);
  slotRef(kLastSlot) = {};
  // Removing a slot above the view lowers the offset so the same entries stay on screen.
  if (k < m_offset) --m_offset;
  afterChange();
  Q_EMIT changed();
}

void Playlist::clickRow(int r) {
  const int k = slotOfRow(r);
  if (r < 0 || k >= m_count) return;
  slotRef(k).bold = !slot(k).bold;
  Q_EMIT changed();
}

bool Playlist::hasSelection() const {
  for (int k = 0; k < m_count; ++k)
    if (slot(k).bold) return true;
  return false;
}

// Selected entries gather, in order, where the drop point falls among the unselected ones.
// Example: A B C D E with B and D selected, dropped at slot 4, gives A C B D E.
void Playlist::moveSelectedToRow(int r) {
  const int p = std::min(slotOfRow(r), m_count);
  QList<QueueEntry> kept, moved;
  int unselectedBefore = 0;
  for (int k = 0; k < m_count; ++k) {
    QueueEntry e = slot(k);
    if (e.bold) {
      e.bold = false;
      moved << e;
    } else {
      if (k < p) ++unselectedBefore;
      kept << e;
    }
  }
  if (moved.isEmpty()) return;
  for (int i = 0; i < moved.size(); ++i) kept.insert(unselectedBefore + i, moved[i]);
  assign(kept);
  afterChange();
  Q_EMIT changed();
}

// Renames across all slots and sets the mark red. Nothing is emitted when no slot matched.
int Playlist::renameEntries(const QString& from, const QString& to) {
  if (from.isEmpty() || from == to) return 0;
  int n = 0;
  for (QueueEntry& e : m_slots)
    if (e.text == from) e.text = to, ++n;
  if (n == 0) return 0;
  setMark(Mark::Red);
  Q_EMIT changed();
  return n;
}

void Playlist::unselectAll() {
  for (QueueEntry& e : m_slots) e.bold = false;
  Q_EMIT changed();
}

void Playlist::removeSelected() {
  QList<QueueEntry> kept;
  // Only selected entries above the view lower the offset, so the first visible remaining entry
  // stays in place.
  int aboveView = 0;
  for (int k = 0; k < m_count; ++k) {
    if (!slot(k).bold)
      kept << slot(k);
    else if (k < m_offset)
      ++aboveView;
  }
  assign(kept);
  m_offset -= aboveView;
  afterChange();
  Q_EMIT changed();
}

// Blanks every slot, then packs the entries with filled text from slot 0. Entries beyond the last
// slot are dropped.
void Playlist::assign(const QList<QueueEntry>& entries) {
  m_slots.fill({});
  int k = 0;
  for (const QueueEntry& e : entries) {
    if (k > kLastSlot) break;
    if (!isFilled(e.text)) continue;
    slotRef(k++) = e;
  }
}

void Playlist::clear() {
  m_slots.fill({});
  m_count = 0;
  m_nonDance = 0;
  m_offset = 0;
  // A cleared playlist restarts with the yellow mark and the default scroll maximum.
  m_maximum = kClearedMaximum;
  m_mark = Mark::Yellow;
  Q_EMIT changed();
}

void Playlist::setEntries(const QList<QueueEntry>& entries) {
  assign(entries);
  // Loaded entries start unselected, with the view at the top.
  for (QueueEntry& e : m_slots) e.bold = false;
  m_offset = 0;
  afterChange();
  Q_EMIT changed();
}

}  // namespace kestra
