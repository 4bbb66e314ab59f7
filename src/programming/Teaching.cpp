#include "programming/Teaching.h"

#include "core/Dialogs.h"
#include "db/DanceDatabase.h"
#include "db/Settings.h"
#include "programming/DanceColors.h"
#include "programming/DanceLookup.h"
#include "programming/Holder.h"
#include "programming/NoticeBoard.h"
#include "programming/ProgramQueue.h"
#include "programming/QueueDrops.h"

namespace kestra {

using namespace queue_text;
using Source = DragPayload::Source;

Teaching::Teaching(ProgramQueue& queue, Holder& holder, QueueDrops& drops, DanceDatabase& database,
                   const DanceLookup& lookup, const Settings& settings, NoticeBoard& notices,
                   Dialogs& dialogs, QObject* parent)
    : QObject(parent),
      m_queue(queue),
      m_holder(holder),
      m_drops(drops),
      m_database(database),
      m_lookup(lookup),
      m_settings(settings),
      m_notices(notices),
      m_dialogs(dialogs) {}

void Teaching::afterButton() {
  // The queue's files follow at once: a marker added just before a crash
  // comes back with the rest.
  Q_EMIT saveStateRequested();
  Q_EMIT focusSearchRequested();
}

void Teaching::teachingStop() {
  m_queue.appendStop();
  afterButton();
}

void Teaching::teachingStopRightButton() {
  m_notices.smallMsgBoxOn(QStringLiteral("Did you want Announcements button?") +
                              QStringLiteral("\n") +
                              QStringLiteral("L click Teaching button for Teaching stops"),
                          false);
  m_notices.startTimer();
}

void Teaching::announcements() {
  m_queue.appendAnnouncements();
  afterButton();
}

void Teaching::teaser() {
  m_queue.appendTeaser();
  afterButton();
}

void Teaching::dropOnTeachingStop(const DragPayload& payload) { m_drops.dropOnProgram(0, payload); }

bool Teaching::dropOnZone(const DragPayload& payload, const QDate& today) {
  if (payload.text.isEmpty() || payload.text == kScrollMarker || isMarker(payload.text))
    return false;
  // Only a dance of the table is taught; a playlist entry is not queued
  // from here at all (as on the Program rows).
  if (payload.source == Source::Playlist || payload.source == Source::Other) return false;
  if (!m_drops.passesDanceCheck(payload.text)) return false;
  const int index = m_lookup.indexOf(payload.text);
  if (index < 0) return false;  // the adding run lets unknown names through

  QList<QueueEntry> entries = m_queue.entries();
  const bool fromProgram = payload.source == Source::Program;
  if (fromProgram && (payload.row < 0 || payload.row >= entries.size() ||
                      entries[payload.row].text != payload.text))
    return false;
  // Room first: pushing rows into a full overflow would lose its last
  // entry. A dance moved within the queue needs room for the stop only.
  if (!m_queue.hasRoomFor(fromProgram ? 1 : 2)) return false;
  int color = payload.color;
  if (fromProgram) color = entries.takeAt(payload.row).color;  // moved, not copied
  if (payload.source == Source::Holder) {
    const int slot = m_holder.slotOfRow(payload.row);
    if (slot >= 0) m_holder.removeSlot(slot);
  }
  // The last two visible entries make way: STOP and the dance stand in
  // rows 27 and 28 before them (or straight after a shorter queue).
  const int at =
      std::min(static_cast<int>(std::min<qsizetype>(entries.size(), ProgramQueue::kRows)),
               ProgramQueue::kLastRow - 1);
  entries.insert(
      at, QueueEntry{kStop, dance_colors::markerColor(m_settings, m_database.id()), false, false});
  entries.insert(at + 1, QueueEntry{payload.text, color, false, false});
  m_queue.fill(entries, ProgramQueue::Fill::Replace);

  m_database[index].lastTaught = DateStamp(today);
  Q_EMIT taughtChanged(index);
  Q_EMIT histogramsNeedUpdate();
  Q_EMIT focusSearchRequested();
  return true;
}

void Teaching::recentlyTaught(std::uint8_t repertoireBits, const QDate& today) {
  const int weeks = m_settings.recentlyTaughtWeeks;
  const int boldWeeks = static_cast<int>(weeks * 0.2);
  const int n = m_database.count();
  for (int i = 0; i < n; ++i) {
    const DanceRecord& d = m_database.at(i);
    // Whole days: a time of day stored with the date does not count.
    if (d.lastTaught.isNever() || !d.lastTaught.day.isValid() ||
        d.lastTaught.day.addDays(7LL * weeks) <= today)
      continue;
    if (repertoireBits != 0 && (d.repertoireMask & repertoireBits) == 0) continue;
    if (m_holder.isFull()) {
      m_dialogs.inform(QStringLiteral("Sorry the Holder is full"));
      Q_EMIT focusSearchRequested();
      return;
    }
    const int color = dance_colors::colorOf(d, m_settings, m_database.id()).value_or(0);
    const bool recent = d.lastTaught.day.addDays(7LL * boldWeeks) > today;
    m_holder.appendSlot({d.displayName, color, recent, false});
  }
  m_holder.setOffset(0);
  Q_EMIT saveStateRequested();
  Q_EMIT focusSearchRequested();
}

}  // namespace kestra
