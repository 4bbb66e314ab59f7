#pragma once

#include <QString>
#include <vector>

namespace kestra {

class DanceDatabase;

// "_FileMoved??": the mark a recheck puts on the name of a dance whose
// music file is missing, so that it stands out in the Selector, and which
// goes again once the search for lost music finds the file.
namespace moved_marker {

inline const QString kMarker = QStringLiteral("_FileMoved??");

bool isMarked(const QString& name);

// Marks the records at `indices` (in that order; a name is never marked
// twice). A marked name the table already has gets the next duplicate tag,
// so names stay unique. The names are looked up in a count made once and
// the table's revision moves once: a drive not mounted marks every dance.
// Returns how many names changed.
int markAll(DanceDatabase& db, const std::vector<int>& indices);
// Takes the mark off the names of the records at `indices` whose bare name
// is free. Returns how many names changed.
int unmarkAll(DanceDatabase& db, const std::vector<int>& indices);

}  // namespace moved_marker
}  // namespace kestra
