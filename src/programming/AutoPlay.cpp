/*
 * Copies a playlist's entries into the Program queue. run picks a mode: Clear when the queue is
 * empty, otherwise the caller's mode or the answer askMode gets from a three-button dialog. It may
 * then drop a stop, announcement or show entry from the front, filters every entry through
 * checkDanceInDb and passes the copies to ProgramQueue::fill. Names that fail the check gather in
 * m_missing, which run empties first and missingNotice writes to kMissingFile in the data
 * directory. That text, plus limitNotice's text when the queue reaches kMaxEntries, is shown as
 * one notice.
 */
#include "programming/AutoPlay.h"

#include <QDir>

#include "core/Dialogs.h"
#include "core/TextFile.h"
#include "programming/DanceLookup.h"
#include "programming/NoticeBoard.h"
#include "programming/PlayedLog.h"
#include "programming/Playlist.h"
#include "programming/ProgramQueue.h"

namespace kestra {

using namespace queue_text;

namespace {

// Opening words of the missing-dances notice; missingNotice puts a tab after it so it becomes the
// first line of the written file.
const QString kMissingHead = QStringLiteral(
    "The following dance(s) in the playlist are missing, had bad format, are from the other "
    "database, or were moved or renamed: ");

// Texts that may not open a freshly cleared queue: a stop, announcements or a show entry.
bool stopperText(const QString& text) {
  return isStop(text) || isAnnouncements(text) || isShow(text);
}

}  // namespace

AutoPlay::AutoPlay(QString dataDir, ProgramQueue& queue, const PlayedLog& played,
                   const DanceLookup& lookup, NoticeBoard& notices, Dialogs& dialogs)
    : m_dir(std::move(dataDir)),
      m_queue(queue),
      m_played(played),
      m_lookup(lookup),
      m_notices(notices),
      m_dialogs(dialogs) {}

// Returns Clear for the first button and Append for the second; Cancel or any other answer gives
// nullopt, which makes run stop without changes.
std::optional<AutoPlay::Mode> AutoPlay::askMode() {
  const QString text =
      QStringLiteral("Autoplay adds dances to queue.  Do you want to:") + QStringLiteral("\n") +
      QStringLiteral("-  Clear the queue before adding (overwrite what's currently there)") +
      QStringLiteral("\n") + QStringLiteral("          [This was ORIGINAL DEFAULT ACTION]") +
      QStringLiteral("\n") +
      QStringLiteral(
          "-  Add to bottom (retain what's currently there - this removes duplicates)     or") +
      QStringLiteral("\n") + QStringLiteral("-  Cancel and go back?");
  // Each button's background is packed as red + 256 × green + 65536 × blue, the same packing as
  // the dance_colors constants.
  const std::array<Dialogs::Button, 3> buttons{{
      {QStringLiteral("&Clear Queue before Add"), 200 + 256 * 255 + 65536 * 255},
      {QStringLiteral("&Put at end of existing Queue") + QStringLiteral("\n") +
           QStringLiteral("(without dups)"),
       255 + 256 * 255 + 65536 * 200},
      {QStringLiteral("Cancel"), 220 + 256 * 220 + 65536 * 220},
  }};
  switch (m_dialogs.askThreeWay(text, buttons, 2)) {
    case 0:
      return Mode::Clear;
    case 1:
      return Mode::Append;
    default:
      return std::nullopt;
  }
}

// Empty names are skipped without a report and markers pass without a lookup. Only a non-empty
// name the lookup cannot find is added to m_missing, once per occurrence, so a missing dance
// listed twice is reported twice.
bool AutoPlay::checkDanceInDb(const QString& name) {
  if (name.isEmpty()) return false;
  if (isMarker(name) || m_lookup.indexOf(name) >= 0) return true;
  m_missing << name;
  return false;
}

bool AutoPlay::run(Playlist& playlist, std::optional<Mode> mode) {
  // Reset on every call so missing() reflects only this run, including one that ends early.
  m_missing.clear();
  // An empty playlist shows a compact notice with OK, starts the notice timer for its default
  // length and loads nothing.
  if (playlist.count() == 0) {
    m_notices.smallMsgBoxOn(
        QStringLiteral("Nothing to play:  Select an existing playlist or create a new one"), true);
    m_notices.startTimer();
    return false;
  }
  // An empty queue needs no question, since clearing and appending give the same result. A mode
  // passed in skips the dialog; Cancel returns false before anything changes.
  if (m_queue.isEmpty()) {
    mode = Mode::Clear;
  } else if (!mode) {
    mode = askMode();
    if (!mode) return false;
  }

  // Only when clearing and fewer than two non-blank entries have been played. The entry is removed
  // from the playlist itself, not just left out of the copy, so it is gone from the list too.
  if (*mode == Mode::Clear && stopperText(playlist.slot(0).text) &&
      m_played.nonBlankEntries().size() < 2) {
    playlist.removeSlot(0);
    m_dialogs.inform(
        QStringLiteral("STOP or ANNOUNCEMENT removed from first postion before playing, "
                       "as this is not allowed in the first position"));
  }

  // Copies keep text and colour but start unselected and unstruck. Example: a playlist A, X, B
  // where X is not loaded gives copies A, B and m_missing {X}.
  QList<QueueEntry> copies;
  for (const QueueEntry& e : playlist.entries())
    if (checkDanceInDb(e.text)) copies << QueueEntry{e.text, e.color, false, false};
  // The entries already held count toward the limit test only when appending; Clear replaces them,
  // so it starts from 0.
  const int before = *mode == Mode::Clear ? 0 : m_queue.count();
  const int placed = m_queue.fill(
      copies, *mode == Mode::Clear ? ProgramQueue::Fill::Replace : ProgramQueue::Fill::Append,
      *mode == Mode::Append);

  QString notice;
  if (!m_missing.isEmpty()) notice = missingNotice();
  // If fill placed fewer than were copied, the shortfall is named. Example: 50 copies with 45
  // placed adds "The last 5 entries of the playlist were not added".
  if (before + placed >= ProgramQueue::kMaxEntries) {
    if (!notice.isEmpty()) notice += QStringLiteral("\n");
    // Entries that did not fit are said, not dropped without a word.
    notice += QStringLiteral("\n\n") +
              limitNotice(placed < copies.size()
                              ? QStringLiteral("The last %1 entries of the playlist were not added")
                                    .arg(copies.size() - placed)
                              : QString());
  }
  // The missing list and the limit text share one notice, shown in the large panel with OK.
  if (!notice.isEmpty()) m_notices.showNotice(notice);
  return true;
}

// With notAdded empty only the limit sentence is returned; otherwise notAdded follows on its own
// line.
QString AutoPlay::limitNotice(const QString& notAdded) {
  const QString limit = QStringLiteral(
      "You've reached the limit of how many dances can be added; you can add more after some "
      "dances play");
  return notAdded.isEmpty() ? limit : limit + QStringLiteral("\n") + notAdded;
}

// Joins the names with tabs, then splits on the tabs to get one file line per name. Example:
// m_missing {A, B} writes the lines heading, "A, " and "B". The returned text keeps the tabs.
QString AutoPlay::missingNotice() {
  QString text = kMissingHead + QLatin1Char('\t') + m_missing.join(QStringLiteral(", \t"));
  QStringList lines = text.split(QLatin1Char('\t'));
  // When the write fails the notice is still returned, only without the file reference, and a
  // dialog reports the failure.
  if (textfile::writeLines(QDir(m_dir).filePath(kMissingFile), lines)) {
    text += QStringLiteral("\n") +
            QStringLiteral("Missing dances shown in 'missing.playlist.dances.txt'");
  } else {
    m_dialogs.inform(
        QStringLiteral("Could not open file 'missing.playlist.dances.txt' for writing"));
  }
  return text;
}

}  // namespace kestra
