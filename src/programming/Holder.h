#pragma once

#include <array>
#include <optional>

#include <QList>
#include <QObject>
#include <QStringList>

#include "programming/QueueEntry.h"

namespace kestra {

class DanceDatabase;
struct Settings;

// The Holder: a parking list of 231 slots shown 29 rows at a time from a
// scroll offset, with a marker row at the top or bottom when there is more
// above or below.
class Holder : public QObject {
  Q_OBJECT
 public:
  static constexpr int kSlots = 231;
  static constexpr int kRows = 29;
  static constexpr int kLastRow = kRows - 1;
  static constexpr int kMaxSlot = 230;
  // More than this many entries and nothing more is taken.
  static constexpr int kFullAbove = 227;

  Holder(const Settings& settings, const DanceDatabase& database, QObject* parent = nullptr);

  int size() const { return m_size; }
  int offset() const { return m_offset; }
  const QueueEntry& slot(int k) const { return m_slots[static_cast<std::size_t>(k)]; }
  bool isFull() const { return m_size > kFullAbove; }

  // What visible row r shows (a scroll marker row shows kScrollMarker).
  QueueEntry visibleRow(int r) const;
  bool rowIsScrollMarker(int r) const;
  // The slot a visible row shows, or -1 (a marker row, or past the end).
  int slotOfRow(int r) const;

  // Inserts at a slot (clamped to the end); false when the slot limit is hit.
  bool insertSlot(int k, const QueueEntry& entry);
  void removeSlot(int k);
  // Moves an entry between slots (rows dragged inside the Holder).
  void moveSlot(int from, int to);
  void clear();
  void setOffset(int offset);
  // A mouse-wheel notch over the rows: five at a time, one near the ends.
  void wheel(int upDown);
  // The scroll bar's maximum: the larger of 30 and size - 4, at most 230.
  int scrollMaximum() const;
  // Adds at the end (Recently Taught); false when full.
  bool appendSlot(const QueueEntry& entry);

  // A dance renamed or removed: its slots take the new name, or go.
  int renameEntries(const QString& from, const QString& to);
  int removeEntries(const QString& name);

  void clickRow(int r, bool shift);
  void unselectAll();
  void removeSelected();

  // "holder.txt": exactly size() lines.
  QStringList stateLines() const;
  void loadStateLines(const QStringList& lines);

  bool slotStruck(int k) const;
  void setStruck(int k, bool struck);

 Q_SIGNALS:
  void changed();

 private:
  void normaliseOffset();
  std::optional<int> colorFor(const QString& text) const;

  const Settings& m_settings;
  const DanceDatabase& m_database;
  std::array<QueueEntry, kSlots> m_slots;
  int m_size = 0;
  int m_offset = 0;
};

}  // namespace kestra
