/*
 * Drives the playlist editor. It turns the user's gestures (selector actions, Enter in the search
 * box, drops, clicks and marker buttons) into edits of the Playlist it owns. It also keeps that
 * Playlist's mark in step: red after most edits, green after a save or open, and yellow after a
 * clear or a quit without saving. Saving, opening and deleting work from the name box and the
 * current folder: checkedName trims and vets the name, pathFor reuses a file whose name differs
 * only in case, and playlist_file reads and writes the lines. Questions and messages go to Dialogs
 * and NoticeBoard. The times shown add each entry's duration from DanceLookup to the pause that
 * setPauseProvider supplies.
 */
#include "programming/PlaylistEditor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "core/Dialogs.h"
#include "core/Trash.h"
#include "db/DanceDatabase.h"
#include "db/Settings.h"
#include "programming/DanceColors.h"
#include "programming/DanceLookup.h"
#include "programming/NoticeBoard.h"
#include "programming/PlaylistFile.h"

namespace kestra {

using namespace queue_text;

namespace {

// Shown in the small message box while the folder is sorted by date and while bold entries are
// removed.
const QString kThinking = QStringLiteral("... Thinking ... thinking ...");

// Texts that may not stand first in a saved playlist; save removes one found in slot 0.
bool stopperText(const QString& text) {
  return isStop(text) || isAnnouncements(text) || isShow(text);
}

// Characters no playlist name may hold: those file names cannot carry on
// the systems playlists travel between, and control characters.
bool illegalInName(QChar c) {
  static const QString kIllegal = QStringLiteral("/:*<>|?\\\"");
  return kIllegal.contains(c) || c.category() == QChar::Other_Control;
}

// Every trailing ".ppl" goes, in any case, with trimming between, so "  Waltz.PPL.ppl " becomes
// "Waltz".
QString withoutExtension(QString name) {
  name = name.trimmed();
  while (name.endsWith(playlist_file::kExtension, Qt::CaseInsensitive)) {
    name.chop(playlist_file::kExtension.size());
    name = name.trimmed();
  }
  return name;
}

}  // namespace

PlaylistEditor::PlaylistEditor(QString dataDir, const Settings& settings,
                               const DanceDatabase& database, const DanceLookup& lookup,
                               NoticeBoard& notices, Dialogs& dialogs, AutoPlay& autoPlay,
                               QObject* parent)
    : QObject(parent),
      m_dir(std::move(dataDir)),
      m_settings(settings),
      m_database(database),
      m_lookup(lookup),
      m_notices(notices),
      m_dialogs(dialogs),
      m_autoPlay(autoPlay),
      m_folder(m_dir) {
  // Playlist reports that a message was moved above a teaching stop; the notice shows this and
  // then starts the notice timer.
  connect(&m_playlist, &Playlist::showMovedBeforeStop, this, [this] {
    m_notices.showNotice(QStringLiteral("SHOW msg can't follow STOP; ") + QStringLiteral("\n") +
                         QStringLiteral("moved your SHOW msg up"));
    m_notices.startTimer();
  });
}

int PlaylistEditor::markerColor() const {
  return dance_colors::markerColor(m_settings, m_database.id());
}

void PlaylistEditor::toggle() {
  if (m_open)
    quit();
  else
    open();
}

void PlaylistEditor::open() {
  // Each opening starts in the data folder again, whatever folder was chosen the last time.
  m_folder = m_dir;
  m_open = true;
  Q_EMIT openChanged(true);
  Q_EMIT fileListChanged();
}

bool PlaylistEditor::quit() {
  // Yes to the unsaved-edits question means the user wants to save, so the editor stays open; No
  // gives the edits up and marks the playlist yellow.
  if (hasUnsavedEdits()) {
    if (m_dialogs.askYesNo(kUnsavedQuestion)) return false;
    m_playlist.setMark(Playlist::Mark::Yellow);
  }
  m_open = false;
  Q_EMIT openChanged(false);
  Q_EMIT focusSearchRequested();
  return true;
}

void PlaylistEditor::setName(const QString& name) {
  m_name = name;
  // Any typing counts as a new name, so save asks before it overwrites an existing file under that
  // name.
  m_nameChanged = true;
  Q_EMIT nameEdited(m_name);
}

void PlaylistEditor::setFolder(const QString& folder) {
  m_folder = folder;
  Q_EMIT fileListChanged();
}

QStringList PlaylistEditor::fileNames() const {
  // The pattern takes "X.PPL" as well as "x.ppl".
  return QDir(m_folder).entryList({QStringLiteral("*") + playlist_file::kExtension},
                                  QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

QStringList PlaylistEditor::recentFileNames() {
  // Each name gets its modification time as a fixed-width 20-character prefix (the trailing space
  // included), so a plain text sort orders by time; walking the sorted list backwards gives newest
  // first, and mid(20) drops the prefix.
  m_notices.smallMsgBoxOn(kThinking, false);
  QStringList keyed;
  const QDir dir(m_folder);
  for (const QString& name : fileNames()) {
    const QDateTime at = QFileInfo(dir.filePath(name)).lastModified();
    keyed << at.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss ")) + name;
  }
  keyed.sort(Qt::CaseInsensitive);
  QStringList out;
  for (auto it = keyed.crbegin(); it != keyed.crend(); ++it) out << it->mid(20);
  m_notices.smallMsgBoxOff();
  return out;
}

QString PlaylistEditor::pathFor(const QString& baseName) const {
  const QString wanted = baseName + playlist_file::kExtension;
  // A case-insensitive match on disk wins, so saving "waltz" over "Waltz.PPL" rewrites that file
  // instead of adding a second one that differs only in case.
  for (const QString& name : fileNames())
    if (name.compare(wanted, Qt::CaseInsensitive) == 0) return QDir(m_folder).filePath(name);
  return QDir(m_folder).filePath(wanted);
}

std::optional<QString> PlaylistEditor::checkedName() {
  const QString base = withoutExtension(m_name);
  // Empty after trimming and stripping the extension, as for a name of just ".ppl".
  if (base.isEmpty()) {
    m_dialogs.inform(QStringLiteral("Please specify a file name"));
    return std::nullopt;
  }
  if (std::any_of(base.cbegin(), base.cend(), illegalInName)) {
    m_dialogs.inform(
        QStringLiteral("Error: Playlist name contains illegal character(s) for filenames"));
    // An illegal name is refused and also wiped from the name box.
    m_name.clear();
    Q_EMIT nameEdited(m_name);
    return std::nullopt;
  }
  return base;
}

bool PlaylistEditor::save() {
  const std::optional<QString> base = checkedName();
  if (!base) {
    Q_EMIT focusSearchRequested();
    return false;
  }
  // An empty playlist can still be saved, but only after a Yes to wiping out the file's contents.
  if (m_playlist.count() == 0 &&
      !m_dialogs.askYesNo(
          QStringLiteral("There are no dances in the playlist. Do you wish to proceed "
                         "to save the file and wipe out what's in ") +
              *base + QStringLiteral(".ppl?"),
          false))
    return false;
  const QString path = pathFor(*base);
  // Only a name typed since the last save or open asks about an existing file; saving again the
  // file just opened goes straight through.
  if (m_nameChanged && QFileInfo::exists(path) &&
      !m_dialogs.askYesNo(*base + QStringLiteral(".ppl already exists; do you still want to save?"),
                          false))
    return false;
  // Only slot 0 is checked. A stop, show or announcement there is removed, and the shortened
  // playlist is what gets written.
  if (m_playlist.count() > 0 && stopperText(m_playlist.slot(0).text)) {
    m_playlist.removeSlot(0);
    m_dialogs.inform(
        QStringLiteral("STOP or ANNOUNCEMENT removed from first postion before the save, "
                       "as this can't be the first position in queue"));
  }
  // The header names the current database, so openFile can warn when a file came from the other
  // one.
  const bool written =
      playlist_file::write(path, database_id::key(m_database.id()), m_playlist.entries());
  if (written) {
    m_playlist.setMark(Playlist::Mark::Green);
    m_nameChanged = false;
  } else {
    // OK gives the changes up and turns the mark green, so quitting no longer asks; Cancel leaves
    // the mark red.
    const bool giveUp = m_dialogs.askOkCancel(
        QStringLiteral("Cannot save. File locked, read-only, or another program is accessing this "
                       "file. ") +
        QStringLiteral("\n\n") +
        QStringLiteral(
            "Is it OK to discard these changes (you can save them under a different name "
            "if you like), or do you wish to Cancel saving until you can fix the problem?"));
    m_playlist.setMark(giveUp ? Playlist::Mark::Green : Playlist::Mark::Red);
  }
  Q_EMIT fileListChanged();
  Q_EMIT focusSearchRequested();
  return written;
}

bool PlaylistEditor::openFile(const QString& fileName) {
  const QString path = QDir(m_folder).filePath(fileName);
  // An empty name, or a file gone since the list was drawn, is refused before anything is cleared.
  if (fileName.isEmpty() || !QFileInfo(path).isFile()) {
    m_dialogs.inform(QStringLiteral("That file no longer exists.") + QStringLiteral("\n") +
                     QStringLiteral("Was it renamed? Hit Refresh button"));
    return false;
  }
  // Yes keeps the current edits and abandons the open.
  if (hasUnsavedEdits() && m_dialogs.askYesNo(kUnsavedQuestion)) return false;
  // The old entries go and the name box takes the file name before the read, so a file that cannot
  // be loaded leaves an empty, green playlist under its name.
  m_playlist.setEntries({});
  m_playlist.setMark(Playlist::Mark::Green);
  // chopped(4) drops the four characters of the ".ppl" that endsWith has just matched.
  m_name = fileName.endsWith(playlist_file::kExtension, Qt::CaseInsensitive) ? fileName.chopped(4)
                                                                             : fileName;
  m_nameChanged = false;
  Q_EMIT nameEdited(m_name);

  const playlist_file::Contents contents = playlist_file::read(path);
  if (!contents.opened) {
    m_dialogs.inform(
        QStringLiteral("Cannot load. File locked or another program is accessing this file"));
    return false;
  }
  // A file without a header line names no database and loads without the warning.
  if (!contents.database.isEmpty() && contents.database != database_id::key(m_database.id()))
    m_dialogs.inform(QStringLiteral("Warning, you are currently using database ") +
                     m_settings.nickname(m_database.id()) + QStringLiteral("\n") +
                     QStringLiteral(". However you saved this program from your other database.") +
                     QStringLiteral("\n") +
                     QStringLiteral("Only dances that overlap both databases will be playable"));
  // Entries read before an error are still loaded; only the return value and the message report
  // the error.
  m_playlist.setEntries(contents.entries);
  if (contents.readError)
    m_dialogs.inform(
        QStringLiteral("There was an error loading the playlist file. Please check it"));
  // A file with no entries is handled as "Clear Playlist", which turns the mark yellow.
  if (contents.entries.isEmpty()) clearPlaylist();
  Q_EMIT focusSearchRequested();
  return !contents.readError;
}

bool PlaylistEditor::deleteNamed() {
  // A blank name box does nothing silently; a bad name gets checkedName's message.
  if (m_name.trimmed().isEmpty()) return false;
  const std::optional<QString> base = checkedName();
  if (!base) return false;
  const QString path = pathFor(*base);
  if (!QFileInfo(path).isFile()) return false;
  if (!m_dialogs.askYesNo(QStringLiteral("Do you wish to delete ") + m_name + QStringLiteral("?")))
    return false;
  bool gone = false;
  // Opening the file for reading serves as the test for a lock, and it is closed again before the
  // move to the trash.
  if (QFile test(path); !test.open(QIODevice::ReadOnly)) {
    m_dialogs.inform(
        QStringLiteral("Cannot delete. File locked, read-only, or another program is "
                       "accessing this file"));
  } else {
    test.close();
    // Into the trash, where it can be taken back; never deleted for good.
    const trash::Result moved = trash::moveToTrash(path);
    gone = moved.trashed;
    if (!gone)
      m_dialogs.inform(QStringLiteral("Could not move ") + QFileInfo(path).fileName() +
                       QStringLiteral(" to the trash, so it was not deleted.") +
                       (moved.strayPath.isEmpty()
                            ? QString()
                            : QStringLiteral(" It is now ") + moved.strayPath));
  }
  // Once the user has said Yes, the list is refreshed and the name box emptied whether or not the
  // file went.
  Q_EMIT fileListChanged();
  m_name.clear();
  Q_EMIT nameEdited(m_name);
  return gone;
}

void PlaylistEditor::clearPlaylist() { m_playlist.clear(); }

void PlaylistEditor::changedByUser() {
  m_playlist.setMark(Playlist::Mark::Red);
  Q_EMIT focusSearchRequested();
}

void PlaylistEditor::full() {
  m_notices.smallMsgBoxOn(QStringLiteral("Playlist is full.  Sorry, can't add another dance"),
                          true);
  m_notices.startTimer(2);
}

void PlaylistEditor::addFromSelector(const QString& name, int color, bool shift) {
  const QueueEntry entry{name, color, false, false};
  // A full playlist or a failed insert shows the full notice instead of marking the playlist
  // changed. With Shift the entry goes in before the one shown in row 0 rather than at the end.
  if (m_playlist.isFull() ||
      !(shift ? m_playlist.insertAtRow(0, entry, false) : m_playlist.append(entry))) {
    full();
    return;
  }
  changedByUser();
}

void PlaylistEditor::enterFromSearch(const QString& name, int color, bool shift) {
  const int n = m_playlist.count();
  // From 228 entries on, the search box adds nothing and shows its own message instead of the full
  // notice.
  if (n >= 228) {
    m_notices.smallMsgBoxOn(QStringLiteral("\n\n") + QStringLiteral(" The playlist is full with ") +
                                QStringLiteral("the maximum number of entries."),
                            true);
    m_notices.startTimer();
    return;
  }
  // Enter a third time on the same dance adds nothing.
  if (n >= 2 && m_playlist.slot(n - 1).text == name && m_playlist.slot(n - 2).text == name) return;
  addFromSelector(name, color, shift);
}

void PlaylistEditor::addMessage(const QString& message, bool shift) {
  addFromSelector(message, markerColor(), shift);
}

void PlaylistEditor::dropOnRow(int row, const DragPayload& payload, bool lowerHalfOfLastRow) {
  // Blank texts and the scroll marker are not entries and are ignored.
  if (!isFilled(payload.text) || payload.text == kScrollMarker) return;
  if (isCdTrack(payload.text)) {
    m_dialogs.inform(QStringLiteral("Sorry you can not add CDs to a future playlist"));
    return;
  }
  // Rows past the last visible one land on the last row.
  row = std::clamp(row, 0, Playlist::kLastRow);
  switch (payload.source) {
    // A drag within the playlist only reorders its rows.
    case DragPayload::Source::Playlist:
      m_playlist.moveRow(payload.row, row);
      break;
    case DragPayload::Source::Selector:
    case DragPayload::Source::Tabular:
    case DragPayload::Source::Program:
    case DragPayload::Source::Holder:
      if (!m_playlist.insertAtRow(row, {payload.text, payload.color, false, false},
                                  lowerHalfOfLastRow)) {
        full();
        return;
      }
      break;
    // Drags from anywhere else change nothing and leave the mark as it is.
    case DragPayload::Source::Other:
      return;
  }
  changedByUser();
}

void PlaylistEditor::removeDraggedRow(int row) {
  // The row is mapped to a slot through the scroll offset; a row past the last entry is blank and
  // is ignored.
  const int k = m_playlist.slotOfRow(row);
  if (row < 0 || k >= m_playlist.count()) return;
  m_playlist.removeSlot(k);
  changedByUser();
}

void PlaylistEditor::clickRow(int row, bool moveSelected) {
  if (!moveSelected) {
    // A plain click only changes bold, which the file does not store, so the mark stays as it is.
    m_playlist.clickRow(row);
    return;
  }
  // Shift or Ctrl with nothing bold does nothing.
  if (!m_playlist.hasSelection()) return;
  m_playlist.moveSelectedToRow(row);
  m_playlist.setMark(Playlist::Mark::Red);  // a moved entry is an edit to save
}

void PlaylistEditor::deleteSelected() {
  m_notices.smallMsgBoxOn(kThinking, false);
  m_playlist.setMark(Playlist::Mark::Red);
  m_playlist.removeSelected();
  m_notices.smallMsgBoxOff();
}

bool PlaylistEditor::appendMarker(const QString& text, int color) {
  if (!m_playlist.append({text, color, false, false})) {
    full();
    return false;
  }
  changedByUser();
  return true;
}

void PlaylistEditor::teachingStop(bool rightButton) {
  // The left button appends a teaching stop and the right button a show-announcements message;
  // both take the database's marker colour.
  appendMarker(rightButton ? kShowPrefix + kAnnouncements : kStop, markerColor());
}

void PlaylistEditor::insertAnnouncements() {
  appendMarker(kShowPrefix + kAnnouncements, markerColor());
}

// The teaser is always green, not the marker colour.
void PlaylistEditor::insertTeaser() { appendMarker(kTeaser, dance_colors::kGreen); }

double PlaylistEditor::secondsOf(const QueueEntry& e, bool teaserIntervals) const {
  // With teaserIntervals (the accumulated box) a teaser counts its play and holdoff time plus the
  // pause; otherwise it counts as a marker.
  if (teaserIntervals && isTeaser(e.text))
    return m_settings.teaserPlaySeconds + m_settings.teaserHoldoffSeconds + pauseSeconds();
  // Markers and names the lookup cannot find count only the pause, so a stop between dances adds
  // one pause to the total.
  const DanceRecord* d = isMarker(e.text) ? nullptr : m_lookup.find(e.text);
  return (d ? d->durationSeconds : 0) + pauseSeconds();
}

double PlaylistEditor::totalSeconds() const {
  double t = 0;
  for (int k = 0; k < m_playlist.count(); ++k) t += secondsOf(m_playlist.slot(k), false);
  return t;
}

namespace {

QString hoursMinutes(double seconds) {
  // Seconds are floored and minutes truncated: 3725.9 gives 3725, then 3725 / 3600 = 1 hour and
  // 3725 / 60 % 60 = 2 minutes, shown as "1:02"; hours are not padded.
  const auto whole = static_cast<long long>(std::floor(seconds));
  return QString::number(whole / 3600) + QLatin1Char(':') +
         QStringLiteral("%1").arg((whole / 60) % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString PlaylistEditor::totalTimeText() const { return hoursMinutes(totalSeconds()); }

QString PlaylistEditor::accumulatedText(int row) const {
  // The sum runs over slots 0 through the one shown in this row, not over the visible rows alone;
  // a row beyond the last entry gets an empty text.
  const int last = m_playlist.slotOfRow(row);
  if (row < 0 || last >= m_playlist.count()) return {};
  double a = 0;
  int dances = 0;
  for (int k = 0; k <= last; ++k) {
    const QueueEntry& e = m_playlist.slot(k);
    a += secondsOf(e, true);
    // Teasers add time but are not counted as dances.
    if (!isMarker(e.text)) ++dances;
  }
  return QStringLiteral(" Accumulated Time = ") + hoursMinutes(a) +
         QStringLiteral("   |   # Dances: ") + QString::number(dances);
}

bool PlaylistEditor::autoPlay(std::optional<AutoPlay::Mode> mode) {
  // When AutoPlay declines, the editor stays open; on success it closes and asks for playback.
  if (!m_autoPlay.run(m_playlist, mode)) return false;
  m_open = false;
  Q_EMIT openChanged(false);
  Q_EMIT playRequested();
  return true;
}

}  // namespace kestra
