#include "db/DatabaseSort.h"

#include <algorithm>
#include <functional>

#include <QCollatorSortKey>

#include "db/ListOrder.h"

namespace kestra {

void sortByDisplayName(std::vector<DanceRecord>& records, const ListOrder& order,
                       SortKeys* known) {
  const std::size_t n = records.size();
  if (n < 2) return;

  SortKeys keys;
  if (known && known->size() == n) {
    keys = std::move(*known);
  } else {
    keys.reserve(n);
    for (const DanceRecord& r : records) keys.push_back(order.sortKey(r.displayName));
  }
  if (known) known->clear();
  std::vector<std::size_t> sorted(n);
  for (std::size_t i = 0; i < n; ++i) sorted[i] = i;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });

  // Records with exactly the same name form a group. Equal names have equal
  // keys, so a group lies within one run of equal keys of the sorted order.
  std::vector<std::size_t> group(n);       // by position in the table
  std::vector<std::size_t> wantedGroup(n);  // by position in the sorted order
  std::size_t groups = 0;
  for (std::size_t runStart = 0; runStart < n;) {
    std::size_t runEnd = runStart + 1;
    while (runEnd < n && keys[sorted[runEnd]].compare(keys[sorted[runStart]]) == 0) ++runEnd;
    for (std::size_t k = runStart; k < runEnd; ++k) {
      const QString& name = records[sorted[k]].displayName;
      std::size_t same = k;
      for (std::size_t j = runStart; j < k; ++j) {
        if (records[sorted[j]].displayName == name) {
          same = j;
          break;
        }
      }
      wantedGroup[k] = same == k ? groups++ : wantedGroup[same];
      group[sorted[k]] = wantedGroup[k];
    }
    runStart = runEnd;
  }

  // Positions not yet final, per group, each group a min-heap in its own
  // slice of one array; all of them are >= i at step i, so the smallest is
  // "the first record at or after i" with that name.
  std::vector<std::size_t> start(groups + 1, 0);
  for (std::size_t p = 0; p < n; ++p) ++start[group[p] + 1];
  for (std::size_t g = 0; g < groups; ++g) start[g + 1] += start[g];
  std::vector<std::size_t> size(groups, 0);
  std::vector<std::size_t> heaps(n);
  for (std::size_t p = 0; p < n; ++p) heaps[start[group[p]] + size[group[p]]++] = p;  // ascending
  const auto heapOf = [&](std::size_t g) { return heaps.begin() + static_cast<std::ptrdiff_t>(start[g]); };
  const std::greater<> later;

  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t g = wantedGroup[i];
    const auto wanted = heapOf(g);
    const std::size_t p = wanted[0];
    std::pop_heap(wanted, wanted + static_cast<std::ptrdiff_t>(size[g]--), later);
    if (p == i) continue;
    // The record at i moves to p; i was the smallest of its own group.
    const std::size_t d = group[i];
    const auto displaced = heapOf(d);
    const auto end = displaced + static_cast<std::ptrdiff_t>(size[d]);
    std::pop_heap(displaced, end, later);
    *(end - 1) = p;
    std::push_heap(displaced, end, later);
    std::swap(records[i], records[p]);
    std::swap(group[i], group[p]);
  }
}

}  // namespace kestra
