/*
 * Keeps the live program queue as kRows visible rows followed by kOverflowSlots overflow slots,
 * filled from the top with no holes between entries. Edits shift rows up or down. When rows are
 * pushed down, the last row's entry goes to the front of the overflow, and after a removal refill
 * pulls overflow entries back into the rows. Most edits then run applyRules, which removes
 * deletion marks and moves a show message above a teaching stop, and then emit changed and
 * displayRefreshNeeded; some also emit saveStateRequested. Bold marks a row as selected and is
 * kept only in the visible rows.
 */
#include "programming/ProgramQueue.h"

#include <QSet>
#include <cmath>

#include "core/Dialogs.h"
#include "db/DanceDatabase.h"
#include "db/Settings.h"
#include "programming/DanceColors.h"
#include "programming/NoticeBoard.h"

namespace kestra {

using namespace queue_text;

ProgramQueue::ProgramQueue(const Settings& settings, const DanceDatabase& database,
                           Dialogs& dialogs, NoticeBoard& notices, QObject* parent)
    : QObject(parent),
      m_settings(settings),
      m_database(database),
      m_dialogs(dialogs),
      m_notices(notices) {}

// Counts filled rows from the top up to the first empty one; with no holes, that is every filled
// row.
int ProgramQueue::visibleCount() const {
  int n = 0;
  while (n < kRows && !m_rows[static_cast<std::size_t>(n)].isEmpty()) ++n;
  return n;
}

int ProgramQueue::overflowCount() const {
  int n = 0;
  while (n < kOverflowSlots && !m_overflow[static_cast<std::size_t>(n)].isEmpty()) ++n;
  return n;
}

// Rows come first, then the overflow, in queue order.
QStringList ProgramQueue::texts() const {
  QStringList out;
  for (const QueueEntry& e : m_rows)
    if (!e.isEmpty()) out << e.text;
  for (const QueueEntry& e : m_overflow)
    if (!e.isEmpty()) out << e.text;
  return out;
}

QList<QueueEntry> ProgramQueue::entries() const {
  QList<QueueEntry> out;
  for (const QueueEntry& e : m_rows)
    if (!e.isEmpty()) out << QueueEntry{e.text, e.color, e.bold, false};
  for (const QueueEntry& e : m_overflow)
    if (!e.isEmpty()) out << QueueEntry{e.text, e.color, false, false};
  return out;
}

bool ProgramQueue::hasRoomFor(int n) {
  // A request for n more entries fails, with the limit message, when it would pass kMaxEntries.
  if (count() + n <= kMaxEntries) return true;
  limitMessage();
  return false;
}

int ProgramQueue::fill(const QList<QueueEntry>& entries, Fill mode, bool dropRepeatedDances) {
  if (mode == Fill::Replace) {
    // Replace clears texts and bold but leaves each row's colour, which the next text written
    // there overwrites.
    for (QueueEntry& e : m_rows) {
      e.text.clear();
      e.bold = false;
    }
    m_overflow.fill({});
  }
  int at = count();
  int placed = 0;
  for (const QueueEntry& e : entries) {
    if (at >= kMaxEntries) break;
    if (e.isEmpty()) continue;
    // Entries continue from the current end: positions below kRows are rows and the rest are
    // overflow slots. Empty entries and those past kMaxEntries are skipped and not counted in
    // placed.
    if (at < kRows)
      rowRef(at) = {e.text, e.color, e.bold, false};
    else
      m_overflow[static_cast<std::size_t>(at - kRows)] = {e.text, e.color, false, false};
    ++at;
    ++placed;
  }
  if (dropRepeatedDances) dropLaterRepeatedDances();
  applyRules();
  Q_EMIT changed();
  Q_EMIT displayRefreshNeeded();
  Q_EMIT saveStateRequested();
  return placed;
}

void ProgramQueue::shiftRowsUp(int r) {
  // Copies field by field; the emptied last row keeps its old colour, and callers refill it from
  // the overflow.
  for (int i = r; i < kLastRow; ++i) {
    QueueEntry& to = rowRef(i);
    const QueueEntry& from = row(i + 1);
    to.text = from.text;
    to.color = from.color;
    to.bold = from.bold;
  }
  rowRef(kLastRow).text.clear();
  rowRef(kLastRow).bold = false;
}

void ProgramQueue::shiftOverflowUp(int k) {
  for (; k < kOverflowSlots - 1; ++k) {
    // The walk stops at the first empty slot after k, since everything past it is already empty.
    if (m_overflow[static_cast<std::size_t>(k + 1)].isEmpty()) {
      m_overflow[static_cast<std::size_t>(k)] = {};
      break;
    }
    m_overflow[static_cast<std::size_t>(k)] = m_overflow[static_cast<std::size_t>(k + 1)];
  }
  m_overflow[kOverflowSlots - 1] = {};
}

void ProgramQueue::dropLaterRepeatedDances() {
  // Walking from the top, a dance already seen goes; the rows close up and
  // refill from the overflow as after any removal. Markers and CD tracks
  // are no dances: a second teaching stop is meant.
  QSet<QString> seen;
  int pos = 0;
  // pos advances only past kept entries, because after a removal the next entry has moved into pos
  // and count() has dropped by one. For A, B, A, A the walk keeps A and B and removes the later
  // two.
  while (pos < count()) {
    const QString text = pos < kRows ? row(pos).text : overflowSlot(pos - kRows).text;
    const bool dance = !isMarker(text) && !isCdTrack(text);
    if (!dance || !seen.contains(text)) {
      if (dance) seen.insert(text);
      ++pos;
      continue;
    }
    if (pos < kRows) {
      shiftRowsUp(pos);
      refill();
    } else {
      shiftOverflowUp(pos - kRows);
    }
  }
}

int ProgramQueue::markerColor() const {
  return dance_colors::markerColor(m_settings, m_database.id());
}

std::optional<int> ProgramQueue::colorFor(const QString& text) const {
  // An index at count() or beyond means the name is unknown, and a default record supplies its
  // colour.
  const int i = m_database.findDance(text);
  DanceRecord unknown;  // a name not in the database: type 0, complexity 0
  return dance_colors::colorOf(i < m_database.count() ? m_database.at(i) : unknown, m_settings,
                               m_database.id());
}

void ProgramQueue::limitMessage() {
  m_dialogs.inform(QStringLiteral("You have hit the maximum of 229 dances in the queue.  Please "
                                  "wait for some dances to be played before queuing any more"));
}

void ProgramQueue::pushToOverflowFront(const QueueEntry& e) {
  // Every overflow slot moves down one, so the entry in the last slot is overwritten; the new
  // front entry loses its bold.
  for (int k = kOverflowSlots - 1; k > 0; --k)
    m_overflow[static_cast<std::size_t>(k)] = m_overflow[static_cast<std::size_t>(k - 1)];
  m_overflow[0] = {e.text, e.color, false, false};
}

QueueEntry ProgramQueue::takeOverflowFront() {
  // Returns the front entry and closes the gap, leaving the last slot empty.
  const QueueEntry front = m_overflow[0];
  for (int k = 0; k < kOverflowSlots - 1; ++k)
    m_overflow[static_cast<std::size_t>(k)] = m_overflow[static_cast<std::size_t>(k + 1)];
  m_overflow[kOverflowSlots - 1] = {};
  return front;
}

bool ProgramQueue::insertAt(int r, const QString& text, int color) {
  if (full()) {
    limitMessage();
    return false;
  }
  r = qBound(0, r, kLastRow);
  // The last row's entry is pushed to the overflow front before the rows move down, so nothing
  // drops off the bottom.
  if (!m_rows[kLastRow].isEmpty()) pushToOverflowFront(m_rows[kLastRow]);
  for (int i = kLastRow; i > r; --i) {
    QueueEntry& to = rowRef(i);
    const QueueEntry& from = row(i - 1);
    to.text = from.text;
    to.color = from.color;
    to.bold = from.bold;
  }
  // With rows 0 to 2 filled and r = 10, the text lands in row 10 and compact moves it up to row 3.
  rowRef(r) = {text, color, false, false};
  compact(r);  // the queue never has holes, whatever row was aimed at
  applyRules();
  Q_EMIT changed();
  Q_EMIT displayRefreshNeeded();
  Q_EMIT saveStateRequested();
  return true;
}

void ProgramQueue::refill() {
  // Each pass fills the first empty row, so one call closes a gap of several rows, until the last
  // row is filled or the overflow is empty.
  while (m_rows[kLastRow].isEmpty() && !m_overflow[0].isEmpty()) {
    const QueueEntry slot = m_overflow[0];
    if (isTeaser(slot.text) || isStop(slot.text) || isShow(slot.text) ||
        isAnnouncements(slot.text)) {
      // Markers come back as their buttons would put them.
      takeOverflowFront();
      const int last = visibleCount() - 1;
      QueueEntry& target = rowRef(last + 1);
      // Any text that isStop accepts comes back as kStop in the marker colour; teasers and
      // messages keep their text and the row's current colour.
      target.text = isStop(slot.text) ? kStop : slot.text;
      target.bold = false;
      if (isStop(slot.text)) target.color = markerColor();
      continue;
    }
    const int at = visibleCount();
    QueueEntry& target = rowRef(at);
    target.text = slot.text;
    target.bold = false;
    // A dance keeps the row's old colour when its own colour is not positive.
    if (slot.color > 0) target.color = slot.color;
    takeOverflowFront();
  }
}

void ProgramQueue::removeRow(int r) {
  if (r < 0 || r > kLastRow) return;
  shiftRowsUp(r);
  refill();
  applyRules();
  Q_EMIT changed();
  Q_EMIT displayRefreshNeeded();
  Q_EMIT saveStateRequested();
}

void ProgramQueue::move_up_queue(int startingAt) {
  // The state files are written after the refill, so that a crash at this
  // moment cannot lose the overflow.
  removeRow(startingAt);
}

void ProgramQueue::up_em_overflow(int fromWhere) {
  // Removes one overflow slot without touching the rows; no saveStateRequested is emitted here.
  if (fromWhere < 0 || fromWhere >= kOverflowSlots) return;
  shiftOverflowUp(fromWhere);
  Q_EMIT changed();
  Q_EMIT displayRefreshNeeded();
}

bool ProgramQueue::append(const QString& text, std::optional<int> color) {
  if (full()) {
    limitMessage();
    return false;
  }
  // m is the last filled row, or -1 when no row is filled.
  int m = kLastRow;
  while (m >= 0 && row(m).isEmpty()) --m;
  int target = 0;
  // With every row filled, the last row's entry moves to the overflow front and the new text takes
  // the last row.
  if (m == kLastRow) {
    pushToOverflowFront(m_rows[kLastRow]);
    target = kLastRow;
  } else {
    target = m + 1;
  }
  QueueEntry& e = rowRef(target);
  e.text = text;
  e.bold = false;
  // Without a colour (the teaser), the row keeps whatever colour it had.
  if (color) e.color = *color;
  applyRules();
  Q_EMIT changed();
  Q_EMIT displayRefreshNeeded();
  return true;
}

bool ProgramQueue::appendStop() { return append(kStop, markerColor()); }

bool ProgramQueue::appendAnnouncements() {
  return append(kShowPrefix + kAnnouncements, markerColor());
}

bool ProgramQueue::appendTeaser() { return append(kTeaser, std::nullopt); }

int ProgramQueue::renameEntries(const QString& from, const QString& to) {
  // An empty name, or a rename to the same name, changes nothing; signals go out only when an
  // entry matched.
  if (from.isEmpty() || from == to) return 0;
  int n = 0;
  for (QueueEntry& e : m_rows)
    if (e.text == from) e.text = to, ++n;
  for (QueueEntry& e : m_overflow)
    if (e.text == from) e.text = to, ++n;
  if (n == 0) return 0;
  Q_EMIT changed();
  Q_EMIT displayRefreshNeeded();
  Q_EMIT saveStateRequested();
  return n;
}

int ProgramQueue::removeEntries(const QString& name) {
  if (name.isEmpty()) return 0;
  int n = 0;
  // Both walks run from the end, so a shift moves only entries already checked; the overflow goes
  // first, then refill brings overflow entries up into the freed rows.
  for (int k = kOverflowSlots - 1; k >= 0; --k)
    if (overflowSlot(k).text == name) shiftOverflowUp(k), ++n;
  for (int r = kLastRow; r >= 0; --r)
    if (row(r).text == name) shiftRowsUp(r), ++n;
  if (n == 0) return 0;
  refill();
  applyRules();
  Q_EMIT changed();
  Q_EMIT displayRefreshNeeded();
  Q_EMIT saveStateRequested();
  return n;
}

void ProgramQueue::clear() {
  for (QueueEntry& e : m_rows) {
    e.text.clear();
    e.bold = false;
  }
  m_overflow.fill({});
  Q_EMIT changed();
  Q_EMIT displayRefreshNeeded();  // "Clr Prog": no Up Next left on the display
}

void ProgramQueue::moveRow(int from, int to) {
  // Only visible rows move; the rows between shift one place toward from, and the moved entry
  // loses its bold.
  if (from < 0 || from > kLastRow || to < 0 || to > kLastRow || from == to) return;
  const QueueEntry moved = row(from);
  if (from > to) {
    for (int i = from; i > to; --i) rowRef(i) = row(i - 1);
  } else {
    for (int i = from; i < to; ++i) rowRef(i) = row(i + 1);
  }
  rowRef(to) = {moved.text, moved.color, false, false};
  applyRules();
  Q_EMIT changed();
  Q_EMIT displayRefreshNeeded();
}

int ProgramQueue::compact(int r) {
  if (r < 0 || r > kLastRow || row(r).isEmpty()) return r;
  // The entry moves up through empty rows above it, and row 0 is handled after the loop. Each
  // vacated row keeps its colour but loses its text and bold. Returns the row the entry ends in.
  while (r > 1 && row(r - 1).isEmpty()) {
    rowRef(r - 1) = row(r);
    rowRef(r) = {QString(), row(r).color, false, false};
    --r;
  }
  if (r == 1 && row(0).isEmpty()) {
    rowRef(0) = row(1);
    rowRef(1) = {QString(), row(1).color, false, false};
    r = 0;
  }
  return r;
}

void ProgramQueue::setRowText(int r, const QString& text, std::optional<int> color) {
  if (r < 0 || r > kLastRow) return;
  rowRef(r).text = text;
  if (color) rowRef(r).color = *color;
  applyRules();
  Q_EMIT changed();
  Q_EMIT displayRefreshNeeded();
}

void ProgramQueue::applyRules() {
  bool swapped = false;
  for (int i = 0; i < kRows; ++i) {
    // A deletion mark takes its row away.
    if (isDeletionMark(row(i).text)) {
      for (int k = i; k < kLastRow; ++k) rowRef(k) = row(k + 1);
      rowRef(kLastRow).text.clear();
      rowRef(kLastRow).bold = false;
      refill();
      // --i checks the same index again, which now holds the row that was below.
      --i;
      continue;
    }
    if (isShow(row(i).text)) rowRef(i).color = markerColor();
    // A message cannot follow a teaching stop: it goes up before it.
    if (i > 0 && isShow(row(i).text) && isStop(row(i - 1).text)) {
      std::swap(rowRef(i), rowRef(i - 1));
      swapped = true;
      // After a swap the scan resumes two rows above, so a chain of stops is checked again: a swap
      // at i = 5 sets i = 2, the loop goes on at 3, and row 4 is checked once more.
      i = std::max(-1, i - 3);
    }
  }
  if (swapped) {
    // One notice covers however many swaps were made.
    m_notices.showNotice(QStringLiteral("SHOW msg can't follow STOP; ") + QStringLiteral("\n") +
                         QStringLiteral("moved your SHOW msg up"));
    m_notices.startTimer();
  }
}

void ProgramQueue::clickRow(int r, bool shift) {
  if (r < 0 || r > kLastRow || row(r).isEmpty()) return;
  const QList<int> before = selectedRows();
  if (row(r).bold) {
    rowRef(r).bold = false;
  } else {
    rowRef(r).bold = true;
    // Shift extends only from a single bold row, turning every filled row between it and r bold;
    // with none or several bold rows, Shift acts as a plain click.
    if (shift && before.size() == 1) {
      const int a = std::min(before.first(), r), b = std::max(before.first(), r);
      for (int i = a; i <= b; ++i)
        if (!row(i).isEmpty()) rowRef(i).bold = true;
    }
  }
  Q_EMIT changed();
}

void ProgramQueue::unselectAll() {
  for (QueueEntry& e : m_rows) e.bold = false;
  Q_EMIT changed();
}

QList<int> ProgramQueue::selectedRows() const {
  QList<int> rows;
  for (int i = 0; i < kRows; ++i)
    if (row(i).bold && !row(i).isEmpty()) rows << i;
  return rows;
}

void ProgramQueue::removeSelected() {
  // Works bottom-up so that a shift never moves a row not yet visited; refill runs once after all
  // the removals.
  for (int i = kLastRow; i >= 0; --i) {
    if (!row(i).bold || row(i).isEmpty()) continue;
    for (int k = i; k < kLastRow; ++k) rowRef(k) = row(k + 1);
    rowRef(kLastRow).text.clear();
    rowRef(kLastRow).bold = false;
  }
  refill();
  applyRules();
  Q_EMIT changed();
  Q_EMIT displayRefreshNeeded();
}

QStringList ProgramQueue::stateLines() const {
  QStringList lines;
  for (const QueueEntry& e : m_rows)
    if (isFilled(e.text)) lines << e.text;
  // Overflow lines follow only when the last row is filled, and only up to the first blank slot.
  if (isFilled(m_rows[kLastRow].text)) {
    for (const QueueEntry& e : m_overflow) {
      if (!isFilled(e.text)) break;
      lines << e.text;
    }
  }
  return lines;
}

void ProgramQueue::loadStateLines(const QStringList& lines) {
  for (int i = 0; i < lines.size() && i < kMaxEntries; ++i) {
    // Lines fill rows and then overflow slots from the start, up to kMaxEntries; when colorFor
    // gives no colour, the slot keeps its old one.
    const std::optional<int> color = colorFor(lines[i]);
    QueueEntry& e = i < kRows ? rowRef(i) : m_overflow[static_cast<std::size_t>(i - kRows)];
    e.text = lines[i];
    e.bold = false;
    if (color) e.color = *color;
    // A marker is no dance: it takes the colour its button gives it.
    if (isShow(e.text) || isStop(e.text)) e.color = markerColor();
  }
  Q_EMIT changed();
  Q_EMIT displayRefreshNeeded();
}

bool ProgramQueue::rowStruck(int r) const {
  const QString& text = row(r).text;
  // Empty rows and markers are never struck, and nothing is struck when the duplicate warning for
  // this database is 0.
  if (text.isEmpty() || isStop(text) || isShow(text)) return false;
  const std::size_t db = static_cast<std::size_t>(database_id::index(m_database.id()));
  if (m_settings.duplicateWarning[db] == 0) return false;
  const int i = m_database.findDance(text);
  return i < m_database.count() && m_database.at(i).crossedOut;
}

long long ProgramQueue::accumulatedSeconds(int r, double pauseSeconds, double teaserPlay,
                                           double teaserHoldoff) const {
  // Halves round to even, as the original's rounding did.
  const auto round = [](double v) { return std::nearbyint(v); };
  // Each addition is rounded. A CD track counts 180 s plus the pause, and a teaser counts its play
  // and holdoff without the pause. A dance counts its duration divided by the square of its speed
  // factor (0 read as 1), plus the pause, while other markers add nothing. For example, 200 s at
  // speed 1.25 adds 200 / 1.5625 = 128 s.
  double a = 0;
  for (int i = 0; i <= r && i < kRows; ++i) {
    const QString& text = row(i).text;
    if (text.isEmpty()) continue;
    if (isCdTrack(text)) {
      a = round(a + 180 + pauseSeconds);
    } else if (isTeaser(text)) {
      a = round(a + teaserPlay);
      a = round(a + teaserHoldoff);
    } else if (!isMarker(text)) {
      const DanceRecord& d = m_database.at(m_database.findDance(text));
      const double speed = d.speedFactor == 0 ? 1.0 : d.speedFactor;
      a = round(a + d.durationSeconds / (speed * speed));
      a = round(a + pauseSeconds);
    }
  }
  return static_cast<long long>(a);
}

}  // namespace kestra
