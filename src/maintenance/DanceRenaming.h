#pragma once

#include <QString>

namespace kestra {

class Session;

// What follows a dance whose display name changed, done once per rename
// (from the name it had to the name it got), never per keystroke: a
// per-keystroke rename by text would also rename other dances' entries
// whose names the typed text passes through.
namespace dance_renaming {

// The session's lists and state: Program rows and overflow, Holder slots,
// playlist entries, Played Earlier, Now Playing and the sequencer's
// history, the tabs shown, the journal, the state files and the display.
void followRename(Session& session, const QString& from, const QString& to);

// The files named after a dance: its tab file is renamed (never over an
// existing file, never outside the tabs folder) and every favorites file
// naming it is rewritten once the new one is complete. Failures are
// reported and the rest goes on.
void renameDerivedFiles(Session& session, const QString& from, const QString& to);

// A dance removed from the table leaves the Program queue (rows and
// overflow) and the Holder (every slot).
void followRemoval(Session& session, const QString& name);

}  // namespace dance_renaming
}  // namespace kestra
