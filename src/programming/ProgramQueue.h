#pragma once

#include <array>
#include <optional>

#include <QList>
#include <QObject>
#include <QStringList>

#include "programming/QueueEntry.h"

namespace kestra {

class DanceDatabase;
class Dialogs;
class NoticeBoard;
struct Settings;

// The Program queue: 29 visible rows (row 0 plays next) and an overflow of
// 201 slots behind them, 230 entries at most, never with a gap. The rules
// that hold whenever a row's text changes are applied after each change.
class ProgramQueue : public QObject {
  Q_OBJECT
 public:
  static constexpr int kRows = 29;
  static constexpr int kOverflowSlots = 201;
  static constexpr int kMaxEntries = 230;
  static constexpr int kLastRow = kRows - 1;

  ProgramQueue(const Settings& settings, const DanceDatabase& database, Dialogs& dialogs,
               NoticeBoard& notices, QObject* parent = nullptr);

  const QueueEntry& row(int r) const { return m_rows[static_cast<std::size_t>(r)]; }
  const QueueEntry& overflowSlot(int k) const { return m_overflow[static_cast<std::size_t>(k)]; }
  int visibleCount() const;
  int overflowCount() const;
  int count() const { return visibleCount() + overflowCount(); }
  bool isEmpty() const { return m_rows[0].isEmpty(); }
  // Every entry in playing order: the rows, then the overflow.
  QStringList texts() const;
  // The same with colours (and the rows' bold).
  QList<QueueEntry> entries() const;

  // Whether n more entries fit; if not, the limit message is shown.
  bool hasRoomFor(int n);
  // Puts many entries into the queue in one go, in order, with their
  // colours: Replace empties the rows and the overflow first, Append puts
  // them after the last entry. Stops when the queue holds 230 entries and
  // returns how many went in. With dropRepeatedDances every dance whose
  // name stands earlier in the queue goes afterwards (markers stay). The
  // rules run once and the state files are written once.
  enum class Fill { Replace, Append };
  int fill(const QList<QueueEntry>& entries, Fill mode, bool dropRepeatedDances = false);

  // Insert at row r from outside the queue; false (after the limit
  // message) when the queue already holds 230 entries.
  bool insertAt(int r, const QString& text, int color);
  // Remove row r: the rows below move up, then the overflow refills.
  void removeRow(int r);
  // The sequencer takes the top entry with 0.
  void move_up_queue(int startingAt);
  void up_em_overflow(int fromWhere);
  // The Append rule of the marker buttons; a colour of nullopt leaves the
  // row's colour as it is. False (after the limit message) when full.
  bool append(const QString& text, std::optional<int> color);
  // "Teaching stop", "Announcements", "Teaser".
  bool appendStop();
  bool appendAnnouncements();
  bool appendTeaser();
  void clear();
  // A row dragged to another row of this panel; the overflow is not touched.
  void moveRow(int from, int to);
  // A dance renamed: every row and overflow entry that names it takes the
  // new name. Returns how many changed; the state files follow.
  int renameEntries(const QString& from, const QString& to);
  // Every entry that names a dance removed from the table goes (rows and
  // overflow alike); returns how many went.
  int removeEntries(const QString& name);
  // Writes a row's text (and colour when given), then applies the rules.
  void setRowText(int r, const QString& text, std::optional<int> color = std::nullopt);
  // The empty rows above a filled row close up.
  int compact(int r);

  // Selection: a click toggles a row's bold; with the Shift flag and one
  // row bold before, the rows between are bolded too.
  void clickRow(int r, bool shift);
  void unselectAll();
  QList<int> selectedRows() const;
  // The Delete key: every bold row goes.
  void removeSelected();

  // "queue.txt": the filled rows, then the overflow when row 28 is filled.
  QStringList stateLines() const;
  // Reads "queue.txt" lines back (colours by the colour rule).
  void loadStateLines(const QStringList& lines);

  // Drawn struck through: a played dance while "Duplicate Warning" is on.
  bool rowStruck(int r) const;
  // Accumulated seconds up to and including row r (the row tooltip).
  long long accumulatedSeconds(int r, double pauseSeconds, double teaserPlay,
                               double teaserHoldoff) const;

 Q_SIGNALS:
  void changed();
  void displayRefreshNeeded();
  void saveStateRequested();

 private:
  QueueEntry& rowRef(int r) { return m_rows[static_cast<std::size_t>(r)]; }
  bool full() const { return count() >= kMaxEntries; }
  void limitMessage();
  void pushToOverflowFront(const QueueEntry& e);
  // Row r leaves (rows below move up, row 28 empties) or overflow slot k
  // leaves (later slots move up), without a signal.
  void shiftRowsUp(int r);
  void shiftOverflowUp(int k);
  void dropLaterRepeatedDances();
  QueueEntry takeOverflowFront();
  void refill();
  // The rules after a change: SHOW before STOP, SHOW colour, deletion marks.
  void applyRules();
  int markerColor() const;
  std::optional<int> colorFor(const QString& text) const;

  const Settings& m_settings;
  const DanceDatabase& m_database;
  Dialogs& m_dialogs;
  NoticeBoard& m_notices;
  std::array<QueueEntry, kRows> m_rows;
  std::array<QueueEntry, kOverflowSlots> m_overflow;
};

}  // namespace kestra
