#pragma once

#include <vector>

#include "db/DanceRecord.h"

namespace kestra {

class ListOrder;

// Puts the records in list order the way the program always has: the names
// are sorted as a sorted list would hold them (equal names in table order),
// then for each position i in turn the first record at or after i with the
// i-th name is swapped into place. O(n log n).
void sortByDisplayName(std::vector<DanceRecord>& records, const ListOrder& order);

}  // namespace kestra
