#pragma once

#include <QList>
#include <QObject>
#include <array>

#include "programming/QueueEntry.h"

namespace kestra {

// The playlist editor's content: 301 slots without gaps, shown 41 rows at
// a time from a scroll offset, the counts of entries and of markers, and
// the change mark.
class Playlist : public QObject {
  Q_OBJECT
 public:
  static constexpr int kSlots = 301;
  static constexpr int kLastSlot = kSlots - 1;
  static constexpr int kRows = 41;
  static constexpr int kLastRow = kRows - 1;
  // The scroll bar's maximum after "Clear Playlist".
  static constexpr int kClearedMaximum = 50;

  // Red: changed since the last save or open; green: just saved or opened
  // (or the changes given up); yellow: cleared, or closed without saving.
  enum class Mark { Green, Red, Yellow };

  explicit Playlist(QObject* parent = nullptr);

  int count() const { return m_count; }             // entries
  int nonDanceCount() const { return m_nonDance; }  // markers among them
  int danceCount() const { return m_count - m_nonDance; }
  const QueueEntry& slot(int k) const { return m_slots[static_cast<std::size_t>(k)]; }
  QList<QueueEntry> entries() const;
  // The last slot is taken: nothing more goes in.
  bool isFull() const;

  int offset() const { return m_offset; }
  int scrollMaximum() const { return m_maximum; }
  void setOffset(int offset);
  // A mouse-wheel notch over the rows: five at a time, one near the ends.
  void wheel(int upDown);
  // What visible row r shows (blank past the last slot).
  QueueEntry visibleRow(int r) const;
  int slotOfRow(int r) const { return m_offset + r; }

  Mark mark() const { return m_mark; }
  void setMark(Mark mark);

  // At the end; the view follows so that the new entry shows. False when full.
  bool append(const QueueEntry& entry);
  // Before slot k (at most at the end). False when full.
  bool insertAt(int k, const QueueEntry& entry);
  // An entry from outside dropped on visible row r; over the lower half of
  // the last row it lands after the entry shown there, and the view moves
  // down one. False when full.
  bool insertAtRow(int r, const QueueEntry& entry, bool lowerHalfOfLastRow);
  // A row dragged to another row of the playlist.
  void moveRow(int fromRow, int toRow);
  void removeSlot(int k);
  // A plain click toggles a row's bold.
  void clickRow(int r);
  // A click with Shift or Ctrl: the bold entries, in their order, move to
  // before the entry shown in row r (or to the end) and lose their bold.
  void moveSelectedToRow(int r);
  bool hasSelection() const;
  void unselectAll();
  // The bold entries go; the view keeps its entries in place.
  void removeSelected();
  // A dance renamed: its entries take the new name (the mark turns red).
  int renameEntries(const QString& from, const QString& to);
  // "Clear Playlist": empty, mark yellow, view at the top.
  void clear();
  // The entries of an opened file (blank ones left out); view at the top.
  void setEntries(const QList<QueueEntry>& entries);

 Q_SIGNALS:
  void changed();
  // A message came to stand after a teaching stop and was moved up.
  void showMovedBeforeStop();

 private:
  QueueEntry& slotRef(int k) { return m_slots[static_cast<std::size_t>(k)]; }
  // After a change of the entries: the rules, the counts, the scroll range.
  void afterChange();
  void recount();
  void clampOffset();
  void assign(const QList<QueueEntry>& entries);

  std::array<QueueEntry, kSlots> m_slots;
  int m_count = 0;
  int m_nonDance = 0;
  int m_offset = 0;
  int m_maximum = 42;
  Mark m_mark = Mark::Green;
};

}  // namespace kestra
