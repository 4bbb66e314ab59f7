/*
 * Keeps the chosen CD device and the tracks read from its disc. useSetting and chooseDevice set
 * m_device and pass it to the player. open and chooseDevice then read the tracks through
 * readTracks, which informs the user on failure and emits changed whether or not the read worked.
 * clickTrack writes a CD-track entry into the row below the last filled Program row, then writes
 * the state files.
 */
#include "playback/QueueCd.h"

#include <cmath>

#include "app/Session.h"
#include "core/Dialogs.h"
#include "playback/DancePlayer.h"

namespace kestra {

QueueCd::QueueCd(Session& session, QObject* parent) : QObject(parent), m_session(session) {}

QStringList QueueCd::drives() const {
  const CdDrive* drive = m_session.cdDrive();
  QStringList list = drive ? drive->devices() : QStringList();
  // A chosen device missing from the system list, such as an image, is put first so the list still
  // shows it.
  if (!m_device.isEmpty() && !list.contains(m_device)) list.prepend(m_device);
  return list;
}

void QueueCd::useSetting() {
  const CdDrive* drive = m_session.cdDrive();
  if (!drive) return;
  m_device = drive->deviceForSetting(m_session.settings().cdDrive);
  if (DancePlayer* player = m_session.player()) player->disk_drive(m_device);
}

bool QueueCd::readTracks(const QString& device) {
  m_tracks.clear();
  const CdDrive* drive = m_session.cdDrive();
  const CdDrive::Contents contents = drive ? drive->read(device) : CdDrive::Contents{};
  // A disc that reads fine but has no tracks is handled like a read failure. The list is then left
  // empty and the window is told through changed.
  if (contents.status != CdDrive::Status::Ok || contents.tracks.empty()) {
    m_session.dialogs().inform(CdDrive::problemText(contents.status, device));
    Q_EMIT changed();
    return false;
  }
  m_tracks = contents.tracks;
  Q_EMIT changed();
  return true;
}

bool QueueCd::open() {
  useSetting();
  return readTracks(m_device);
}

bool QueueCd::chooseDevice(const QString& device) {
  m_device = device;
  if (DancePlayer* player = m_session.player()) player->disk_drive(device);
  return readTracks(device);
}

QStringList QueueCd::trackTexts() const {
  QStringList texts;
  for (const CdDrive::Track& t : m_tracks)
    texts << QStringLiteral("Track %1    %2")
                 .arg(t.number, 2, 10, QLatin1Char('0'))
                 .arg(Sequencer::minutesSeconds(std::llround(t.seconds())));
  return texts;
}

bool QueueCd::clickTrack(int k) {
  if (k < 0 || k >= static_cast<int>(m_tracks.size())) return false;
  ProgramQueue& queue = m_session.queue();
  int last = ProgramQueue::kLastRow;
  while (last >= 0 && queue.row(last).isEmpty()) --last;
  // The last visible row is filled, so there is no row below it to take the track.
  if (last == ProgramQueue::kLastRow) {
    m_session.notices().showNotice(
        QStringLiteral("\n\n The visible part of the \nProgram queue is full. \nPlease wait "
                       "until there \nis free space  or use the  \ndrag and drop method to "
                       "\nqueue more dances."));
    m_session.notices().startTimer();
    return false;
  }
  // The row keeps its colour; the text takes black or white on it.
  queue.setRowText(last + 1, queue_text::kCdPrefix + QLatin1Char(' ') +
                                 QString::number(m_tracks[static_cast<std::size_t>(k)].number));
  m_session.stateFiles().write();
  return true;
}

}  // namespace kestra
