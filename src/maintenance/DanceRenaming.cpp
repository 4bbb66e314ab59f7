/*
 * Carries a dance's rename or removal out to everything else that names it: the session's queue,
 * Holder, playlist, logs, sequencer, tabs and journal, and the tab file and favorites files on
 * disk. followRename and renameDerivedFiles do nothing for an empty old name or an unchanged name.
 * followRemoval likewise ignores an empty name. The file steps report their own failures through
 * the session's dialogs and carry on with the rest.
 */
#include "maintenance/DanceRenaming.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/Session.h"
#include "core/Dialogs.h"
#include "core/TextFile.h"
#include "playback/TabFile.h"

namespace kestra::dance_renaming {

void followRename(Session& session, const QString& from, const QString& to) {
  if (from.isEmpty() || from == to) return;
  session.queue().renameEntries(from, to);
  // The state files are written only when at least one Holder slot changed. A rename whose old
  // name sits in no slot costs no write.
  if (session.holder().renameEntries(from, to) > 0) session.stateFiles().write();
  session.playlist().renameEntries(from, to);
  session.playedLog().renameEntries(from, to);
  session.sequencer().renameDance(from, to);
  session.tabs().renameDance(from, to);
  session.writeFailures().check(session.journal().renameEvents(from, to),
                                SessionJournal::kFileName);
  session.secondMonitor().refreshDisplay();
}

namespace {

void renameTabFile(Session& session, const QString& from, const QString& to) {
  const QString oldPath = tab_file::pathFor(session.dataDir(), from);
  // An empty path, or no regular file at the old name's path, means there is nothing to rename and
  // nothing to report.
  if (oldPath.isEmpty() || !QFileInfo(oldPath).isFile()) return;
  const QString newPath = tab_file::pathFor(session.dataDir(), to);
  // QFile::rename never replaces an existing file; a name that is no file
  // name of the tabs folder ("a/b", "..") has no path at all.
  if (newPath.isEmpty() || !QFile::rename(oldPath, newPath))
    session.dialogs().inform(QStringLiteral("Permission problem writing tabs file with new name: (") +
                             to + QStringLiteral(")"));
}

void renameInFavorites(Session& session, const QString& from, const QString& to) {
  const QDir folder(session.dataPath(Favorites::kFolder));
  if (!folder.exists()) return;
  const QStringList files =
      folder.entryList({QStringLiteral("*.txt")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& file : files) {
    const QString path = folder.filePath(file);
    auto lines = textfile::readLines(path);
    // A favorites file that cannot be read is passed over without a message; only a failed write
    // is reported.
    if (!lines) continue;
    bool replaced = false;
    for (QString& line : *lines)
      if (queue_text::rightTrimmed(line) == from) line = to, replaced = true;
    // A file that does not name the dance is never rewritten.
    if (!replaced) continue;
    // The list stays sorted, as every writer of it keeps it.
    Favorites::sortNames(*lines);
    if (!textfile::writeLines(path, *lines))
      session.dialogs().inform(QStringLiteral("Note: Couldn't write ") + path +
                               QStringLiteral(" (Favorites file) while trying to update the dance "
                                              "name inside it"));
  }
}

}  // namespace

void renameDerivedFiles(Session& session, const QString& from, const QString& to) {
  if (from.isEmpty() || from == to) return;
  renameTabFile(session, from, to);
  renameInFavorites(session, from, to);
}

void followRemoval(Session& session, const QString& name) {
  if (name.isEmpty()) return;
  session.queue().removeEntries(name);
  // As with a rename, the state files are written only when the Holder actually lost a slot.
  if (session.holder().removeEntries(name) > 0) session.stateFiles().write();
}

}  // namespace kestra::dance_renaming
