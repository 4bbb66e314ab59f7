#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "db/DanceRecord.h"
#include "db/DatabaseSort.h"

namespace kestra {

class ListOrder;

// Gives every record whose name is blank (or a lone "#") a name made from
// its file name, tagged until unique (Kolo, Kolo#01, Kolo#02 ...), and moves
// it before the first record whose name sorts after the new one. A file
// name that already has tag 99 is skipped with a notice. O(n log n): the
// moves run on an implicit treap that knows the largest name of each subtree.
// When it works out the sort keys of the names, it hands them over in the
// final table order through `keys` (for a sort that follows).
void rebuildMissingNames(std::vector<DanceRecord>& records, const ListOrder& order,
                         const std::function<void(const QString& notice)>& notify,
                         SortKeys* keys = nullptr);

// True for the names that are rebuilt.
bool isBlankName(const QString& name);

// The file name without trailing blanks and without its extension.
QString nameFromFileName(const QString& fileName);

}  // namespace kestra
