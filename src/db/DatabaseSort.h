#pragma once

#include <vector>

#include <QCollatorSortKey>

#include "db/DanceRecord.h"

namespace kestra {

class ListOrder;

// Puts the records in list order the way the program always has: the names
// are sorted as a sorted list would hold them (equal names in table order),
// then for each position i in turn the first record at or after i with the
// i-th name is swapped into place. O(n log n).
// `keys`, when it holds one key per record in table order, spares working
// them out again (it is used up).
using SortKeys = std::vector<QCollatorSortKey>;
void sortByDisplayName(std::vector<DanceRecord>& records, const ListOrder& order,
                       SortKeys* keys = nullptr);

}  // namespace kestra
