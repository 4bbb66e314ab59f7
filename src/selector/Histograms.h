#pragma once

#include <array>

#include <QStringList>

namespace kestra {

class DanceDatabase;
struct DanceRecord;

// The four histograms beside the filters (type, energy, complexity, age),
// three bars each, for the dances played so far and those in the queue.
class Histograms {
 public:
  static constexpr int kGroups = 4;
  static constexpr int kBars = 3;
  static constexpr int kFullHeight = 1080;
  using Counts = std::array<std::array<int, kBars>, kGroups>;

  // A dance started: its bins count one more.
  void countPlayed(const DanceRecord& dance);
  const Counts& played() const { return m_played; }
  // The bins of the visible Program rows; nothing at all when row 0 is
  // empty or a row names no loaded dance.
  static Counts queueCounts(const QStringList& rows, const DanceDatabase& db);

  bool showQueue = true;
  bool showPlayed = true;
  // Unchecking one box while the other is unchecked checks the other.
  void setShowQueue(bool on);
  void setShowPlayed(bool on);

  Counts bars(const QStringList& rows, const DanceDatabase& db) const;
  // Bar heights: the largest of a group is full height, the others scaled.
  static std::array<std::array<int, kBars>, kGroups> heights(const Counts& counts);

 private:
  Counts m_played{};
};

}  // namespace kestra
