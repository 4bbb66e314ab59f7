/*
 * Stores the Holder's entries in a fixed array of kSlots, with m_size filled slots packed from 0
 * and the rest empty. The 29 visible rows map onto the slots from m_offset. Row 0 becomes a scroll
 * marker while m_offset > 0, and the last row does while entries lie below the view, so slotOfRow
 * skips those rows. Inserts, removals and loads call normaliseOffset to keep the offset in range,
 * and each change emits changed(). Bold marks the selection; struck comes from the slot or, when
 * the duplicate warning is on, from the dance's crossedOut flag.
 */
#include "programming/Holder.h"

#include "core/WheelStep.h"
#include "db/DanceDatabase.h"
#include "db/Settings.h"
#include "programming/DanceColors.h"

namespace kestra {

Holder::Holder(const Settings& settings, const DanceDatabase& database, QObject* parent)
    : QObject(parent), m_settings(settings), m_database(database) {}

// Example: size 40 and offset 39 pass the first two steps. Row 3 would be slot 42, past the end,
// so the offset drops to 38.
void Holder::normaliseOffset() {
  // Fewer entries than rows fit on one screen, so the view does not scroll.
  if (m_size < kRows) m_offset = 0;
  if (m_offset > m_size - 1) m_offset = std::max(0, m_size - 1);
  m_offset = std::clamp(m_offset, 0, kMaxSlot);
  // A marker in row 0 over a nearly empty view goes back one row.
  if (m_offset > 0 && slotOfRow(3) < 0 && !rowIsScrollMarker(3)) --m_offset;
}

// Example: offset 0 and size 40: row 0 is a slot, while row 28 is a marker since 0 + 29 < 40.
bool Holder::rowIsScrollMarker(int r) const {
  if (r == 0) return m_offset > 0;
  if (r == kLastRow) return m_offset + kRows < m_size;
  return false;
}

int Holder::slotOfRow(int r) const {
  if (r < 0 || r >= kRows || rowIsScrollMarker(r)) return -1;
  const int k = m_offset + r;
  return k < m_size ? k : -1;
}

// A row past the end shows an empty entry. A shown entry has its struck flag replaced by
// slotStruck's answer.
QueueEntry Holder::visibleRow(int r) const {
  if (rowIsScrollMarker(r)) return {queue_text::kScrollMarker, 0, false, false};
  const int k = slotOfRow(r);
  if (k < 0) return {};
  QueueEntry e = slot(k);
  e.struck = slotStruck(k);
  return e;
}

// Renames every matching slot and returns the count. An empty name or a rename to itself changes
// nothing and emits nothing.
int Holder::renameEntries(const QString& from, const QString& to) {
  if (from.isEmpty() || from == to) return 0;
  int n = 0;
  for (int k = 0; k < m_size; ++k)
    if (m_slots[static_cast<std::size_t>(k)].text == from) m_slots[static_cast<std::size_t>(k)].text = to, ++n;
  if (n > 0) Q_EMIT changed();
  return n;
}

int Holder::removeEntries(const QString& name) {
  if (name.isEmpty()) return 0;
  int n = 0;
  // Walks backwards so closing the gap at k never moves an unchecked slot under the loop. The
  // vacated last slot is reset so slots past m_size stay empty.
  for (int k = m_size - 1; k >= 0; --k) {
    if (slot(k).text != name) continue;
    for (int i = k; i < m_size - 1; ++i) m_slots[static_cast<std::size_t>(i)] = slot(i + 1);
    --m_size;
    m_slots[static_cast<std::size_t>(m_size)] = {};
    ++n;
  }
  if (n == 0) return 0;
  normaliseOffset();
  Q_EMIT changed();
  return n;
}

// Example: size 100 gives 96, and size 10 gives 30.
int Holder::scrollMaximum() const { return std::min(kMaxSlot, std::max(30, m_size - 4)); }

bool Holder::insertSlot(int k, const QueueEntry& entry) {
  // Refuses once kSlots - 1 entries are held, a higher limit than appendSlot's isFull (more than
  // kFullAbove). Any k is clamped, so a large value means the end, and the stored copy starts
  // unselected but keeps its struck flag.
  if (m_size >= kSlots - 1) return false;
  k = std::clamp(k, 0, m_size);
  for (int i = m_size; i > k; --i) m_slots[static_cast<std::size_t>(i)] = slot(i - 1);
  m_slots[static_cast<std::size_t>(k)] = {entry.text, entry.color, false, entry.struck};
  ++m_size;
  normaliseOffset();
  Q_EMIT changed();
  return true;
}

// Stores the entry as given, bold included, and leaves the offset untouched.
bool Holder::appendSlot(const QueueEntry& entry) {
  if (isFull()) return false;
  m_slots[static_cast<std::size_t>(m_size)] = entry;
  ++m_size;
  Q_EMIT changed();
  return true;
}

void Holder::removeSlot(int k) {
  if (k < 0 || k >= m_size) return;
  for (int i = k; i < m_size - 1; ++i) m_slots[static_cast<std::size_t>(i)] = slot(i + 1);
  --m_size;
  m_slots[static_cast<std::size_t>(m_size)] = {};
  normaliseOffset();
  Q_EMIT changed();
}

// The target is clamped to the last filled slot, and the entries in between shift one place toward
// from. Example: moving slot 1 to slot 3 turns A B C D into A C D B, with B unselected.
void Holder::moveSlot(int from, int to) {
  if (from < 0 || from >= m_size) return;
  to = std::clamp(to, 0, m_size - 1);
  if (from == to) return;
  QueueEntry moved = slot(from);
  moved.bold = false;
  if (from > to) {
    for (int i = from; i > to; --i) m_slots[static_cast<std::size_t>(i)] = slot(i - 1);
  } else {
    for (int i = from; i < to; ++i) m_slots[static_cast<std::size_t>(i)] = slot(i + 1);
  }
  m_slots[static_cast<std::size_t>(to)] = moved;
  Q_EMIT changed();
}

void Holder::clear() {
  m_slots.fill({});
  m_size = 0;
  m_offset = 0;
  Q_EMIT changed();
}

// Any value is accepted; normaliseOffset pulls it into range before the change is announced.
void Holder::setOffset(int offset) {
  m_offset = offset;
  normaliseOffset();
  Q_EMIT changed();
}

void Holder::wheel(int upDown) { setOffset(wheelStep(m_offset, upDown, 5, 0, scrollMaximum())); }

void Holder::clickRow(int r, bool shift) {
  // A marker row only loses its bold.
  const int k = slotOfRow(r);
  if (k < 0) return;
  // Records the selection before the click so shift can fill a range. Example: with only slot 4
  // selected, a shift-click on slot 9 selects 4..9. With none or several selected, shift acts as a
  // plain click, and clicking a bold slot always just unselects it.
  QList<int> before;
  for (int i = 0; i < m_size; ++i)
    if (slot(i).bold) before << i;
  QueueEntry& e = m_slots[static_cast<std::size_t>(k)];
  if (e.bold) {
    e.bold = false;
  } else {
    e.bold = true;
    if (shift && before.size() == 1) {
      const int a = std::min(before.first(), k), b = std::max(before.first(), k);
      for (int i = a; i <= b; ++i) m_slots[static_cast<std::size_t>(i)].bold = true;
    }
  }
  Q_EMIT changed();
}

void Holder::unselectAll() {
  for (QueueEntry& e : m_slots) e.bold = false;
  Q_EMIT changed();
}

// Packs the unselected entries to the front in their order and blanks the freed tail.
void Holder::removeSelected() {
  int kept = 0;
  for (int i = 0; i < m_size; ++i)
    if (!slot(i).bold) m_slots[static_cast<std::size_t>(kept++)] = slot(i);
  for (int i = kept; i < m_size; ++i) m_slots[static_cast<std::size_t>(i)] = {};
  m_size = kept;
  normaliseOffset();
  Q_EMIT changed();
}

QStringList Holder::stateLines() const {
  QStringList lines;
  for (int i = 0; i < m_size; ++i) lines << slot(i).text;
  return lines;
}

// A name found at or past count() gets the colour of code 1. A found dance gets its own colour,
// which is nullopt when its code is 0.
std::optional<int> Holder::colorFor(const QString& text) const {
  const int i = m_database.findDance(text);
  if (i >= m_database.count()) return dance_colors::colorOfCode(1, m_settings, m_database.id());
  return dance_colors::colorOf(m_database.at(i), m_settings, m_database.id());
}

// Reads at most kMaxSlot lines into slots from 0. Each slot restarts unselected and unstruck, and
// keeps its previous colour where colorFor gives nullopt.
void Holder::loadStateLines(const QStringList& lines) {
  for (int i = 0; i < lines.size() && i < kMaxSlot; ++i) {
    QueueEntry& e = m_slots[static_cast<std::size_t>(i)];
    e = {lines[i], colorFor(lines[i]).value_or(e.color), false, false};
    m_size = i + 1;
  }
  normaliseOffset();
  Q_EMIT changed();
}

// With the database's duplicate warning at 0 the slot's own flag counts. Otherwise the dance's
// crossedOut flag decides, and a name not found is not struck.
bool Holder::slotStruck(int k) const {
  const QueueEntry& e = slot(k);
  if (e.isEmpty()) return false;
  const std::size_t db = static_cast<std::size_t>(database_id::index(m_database.id()));
  if (m_settings.duplicateWarning[db] == 0) return e.struck;
  const int i = m_database.findDance(e.text);
  return i < m_database.count() && m_database.at(i).crossedOut;
}

void Holder::setStruck(int k, bool struck) {
  if (k < 0 || k >= m_size) return;
  m_slots[static_cast<std::size_t>(k)].struck = struck;
  Q_EMIT changed();
}

}  // namespace kestra
