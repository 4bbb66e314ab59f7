#include "db/DatabaseSort.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <unordered_map>

#include <QCollatorSortKey>
#include <QHash>

#include "db/ListOrder.h"

namespace kestra {

void sortByDisplayName(std::vector<DanceRecord>& records, const ListOrder& order) {
  const std::size_t n = records.size();
  if (n < 2) return;

  std::vector<QCollatorSortKey> keys;
  keys.reserve(n);
  for (const DanceRecord& r : records) keys.push_back(order.sortKey(r.displayName));
  std::vector<std::size_t> sorted(n);
  for (std::size_t i = 0; i < n; ++i) sorted[i] = i;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
  std::vector<QString> names(n);
  for (std::size_t i = 0; i < n; ++i) names[i] = records[sorted[i]].displayName;

  // Positions not yet final, per exact name; all of them are >= i at step
  // i, so the smallest is "the first record at or after i" with that name.
  using MinHeap = std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<>>;
  QHash<QString, MinHeap> positions;
  for (std::size_t p = 0; p < n; ++p) positions[records[p].displayName].push(p);

  for (std::size_t i = 0; i < n; ++i) {
    MinHeap& wanted = positions[names[i]];
    const std::size_t p = wanted.top();
    wanted.pop();
    if (p == i) continue;
    // The record at i moves to p; i was the smallest of its own name.
    MinHeap& displaced = positions[records[i].displayName];
    displaced.pop();
    displaced.push(p);
    std::swap(records[i], records[p]);
  }
}

}  // namespace kestra
