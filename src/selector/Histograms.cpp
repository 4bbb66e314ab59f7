/*
 * Counts dances into four groups of three bins. Played counts accumulate in m_played across
 * countPlayed calls. Queue counts are rebuilt from the row texts on each bars() call, and
 * heights() scales each group on its own.
 */
#include "selector/Histograms.h"

#include <algorithm>

#include "db/DanceDatabase.h"
#include "programming/QueueEntry.h"

namespace kestra {
namespace {

// Type 1 is bar 0, type 2 is bar 1, and every other value is bar 2.
int typeBin(const DanceRecord& d) { return d.danceType == 1 ? 0 : d.danceType == 2 ? 1 : 2; }

int energyBin(const DanceRecord& d) {
  // Energy 1 and 4 share bar 0, and 3 and 5 share bar 2; other values count nowhere.
  if (d.energy == 1 || d.energy == 4) return 0;
  if (d.energy == 2) return 1;
  if (d.energy == 3 || d.energy == 5) return 2;
  return -1;
}

int complexityBin(const DanceRecord& d) {
  return d.complexity >= 1 && d.complexity <= 3 ? d.complexity - 1 : -1;
}

int ageBin(int year, bool queue) {
  if (year >= 1994) return 2;
  if (year >= 1980) return 1;
  // Before 1980, a queued dance of year 0 or 1 counts nowhere, while a played one always falls in
  // bar 0.
  if (queue) return year > 1 ? 0 : -1;
  return 0;
}

void add(Histograms::Counts& c, const DanceRecord& d, bool queue) {
  const int bins[4] = {typeBin(d), energyBin(d), complexityBin(d), ageBin(d.yearReleased, queue)};
  for (int g = 0; g < 4; ++g)
    if (bins[g] >= 0) ++c[static_cast<std::size_t>(g)][static_cast<std::size_t>(bins[g])];
}

}  // namespace

void Histograms::countPlayed(const DanceRecord& dance) { add(m_played, dance, false); }

Histograms::Counts Histograms::queueCounts(const QStringList& rows, const DanceDatabase& db) {
  Counts c{};
  if (rows.isEmpty() || rows.first().isEmpty()) return c;
  for (const QString& text : rows) {
    if (text.isEmpty() || queue_text::isMarker(text) || text.left(2).toUpper() == QLatin1String("CD"))
      continue;
    const int i = db.findDance(text);
    // findDance gives count() or more for an unknown name; one such row discards the counts made
    // so far.
    if (i >= db.count()) return {};
    add(c, db.at(i), true);
  }
  return c;
}

void Histograms::setShowQueue(bool on) {
  showQueue = on;
  if (!on && !showPlayed) showPlayed = true;
}

void Histograms::setShowPlayed(bool on) {
  showPlayed = on;
  if (!on && !showQueue) showQueue = true;
}

Histograms::Counts Histograms::bars(const QStringList& rows, const DanceDatabase& db) const {
  Counts out{};
  const Counts queue = showQueue ? queueCounts(rows, db) : Counts{};
  for (int g = 0; g < kGroups; ++g)
    for (int b = 0; b < kBars; ++b)
      out[g][b] = (showPlayed ? m_played[g][b] : 0) + queue[g][b];
  return out;
}

std::array<std::array<int, Histograms::kBars>, Histograms::kGroups> Histograms::heights(
    const Counts& counts) {
  std::array<std::array<int, kBars>, kGroups> h{};
  for (int g = 0; g < kGroups; ++g) {
    const int top = *std::max_element(counts[g].begin(), counts[g].end());
    // Integer scaling: counts 3, 6, 0 give 540, 1080, 0. An all-zero group stays zero instead of
    // dividing by zero.
    for (int b = 0; b < kBars; ++b) h[g][b] = top > 0 ? counts[g][b] * kFullHeight / top : 0;
  }
  return h;
}

}  // namespace kestra
