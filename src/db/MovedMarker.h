#pragma once

#include <QString>

namespace kestra {

class DanceDatabase;

// "_FileMoved??": the mark a recheck puts on the name of a dance whose
// music file is missing, so that it stands out in the Selector, and which
// goes again once the search for lost music finds the file.
namespace moved_marker {

inline const QString kMarker = QStringLiteral("_FileMoved??");

bool isMarked(const QString& name);
// Appends the mark to record i's name (never twice). A name the table
// already has gets the next duplicate tag, so names stay unique. False
// when the name was left as it is.
bool mark(DanceDatabase& db, int index);
// Takes the mark off record i's name when the bare name is free. False
// when the name was left as it is.
bool unmark(DanceDatabase& db, int index);

}  // namespace moved_marker
}  // namespace kestra
