/*
 * Presents the player's state and commands in MPRIS terms, read live from a Session. Each command
 * becomes one of the sequencer's remote codes and does nothing while the session waits for an
 * answer. The constructor connects changes of the sequence view, the queue and the tempo slider to
 * refresh. refresh rebuilds the full property snapshot, compares it with the last one stored in
 * m_last, and emits only the properties that differ.
 */
#include "playback/MediaControls.h"

#include <QDBusObjectPath>

#include "app/Session.h"
#include "playback/DancePlayer.h"
#include "playback/PlaybackControls.h"
#include "playback/Sequencer.h"
#include "programming/ProgramQueue.h"

namespace kestra {

namespace {
// The remote codes of the display's function keys.
const QString kPlay = QStringLiteral("1");
const QString kStop = QStringLiteral("2");
const QString kPrevious = QStringLiteral("3");
const QString kNext = QStringLiteral("4");
// One code both pauses and resumes, so callers check playbackStatus before sending it; otherwise
// it could toggle the wrong way.
const QString kPause = QStringLiteral("8");  // Pause and Un-Pause

const QString kPlaying = QStringLiteral("Playing");
const QString kPaused = QStringLiteral("Paused");
const QString kStopped = QStringLiteral("Stopped");
}  // namespace

MediaControls::MediaControls(Session& session, QObject* parent)
    : QObject(parent), m_session(session) {
  connect(&session.sequencer(), &Sequencer::viewChanged, this, &MediaControls::refresh);
  connect(&session.queue(), &ProgramQueue::changed, this, &MediaControls::refresh);
  connect(&session.playbackControls(), &PlaybackControls::tempoSliderChanged, this,
          &MediaControls::refresh);
  // Seeding m_last here means the first refresh announces only properties that really changed, not
  // the whole set.
  m_last = snapshot();
}

bool MediaControls::busy() const {
  return m_session.waitingForAnswer();
}

void MediaControls::playPause() {
  if (busy()) return;
  // From Stopped, kPlay starts the sequence; from Playing or Paused, kPause flips between the two.
  m_session.sequencer().remoteCommand(playbackStatus() == kStopped ? kPlay : kPause);
}

void MediaControls::play() {
  if (busy()) return;
  const QString status = playbackStatus();
  // Playing sends nothing, because kPause would pause the dance instead.
  if (status == kPaused) m_session.sequencer().remoteCommand(kPause);
  else if (status == kStopped) m_session.sequencer().remoteCommand(kPlay);
}

void MediaControls::pause() {
  // Only from Playing, since the same code sent while Paused would resume the dance.
  if (!busy() && playbackStatus() == kPlaying) m_session.sequencer().remoteCommand(kPause);
}

void MediaControls::stop() {
  if (!busy()) m_session.sequencer().remoteCommand(kStop);
}
void MediaControls::next() {
  if (!busy()) m_session.sequencer().remoteCommand(kNext);
}
void MediaControls::previous() {
  if (!busy()) m_session.sequencer().remoteCommand(kPrevious);
}

QString MediaControls::playbackStatus() const { return playbackStatusOf(m_session); }

QString MediaControls::playbackStatusOf(Session& session) {
  // Stop leaves the Pause button reading "Un- Pause" as well (Un-Pause goes
  // on from where Stop left the dance); "STOPPED" on show tells them apart.
  const Sequencer& seq = session.sequencer();
  // Checked before isPaused, so a stop is never reported as Paused.
  if (seq.view().stoppedShown) return kStopped;
  if (seq.isPaused()) return kPaused;
  // The countdown between two dances belongs to the running sequence.
  const DancePlayer* player = session.player();
  // Playing covers both a running session and a player that DancePlayer::sounding counts as
  // audible outside one; a missing player counts as silent.
  if (seq.sessionRunning() || (player && DancePlayer::sounding(player->is_playing()))) return kPlaying;
  return kStopped;
}

QVariantMap MediaControls::metadata() const {
  QVariantMap map;
  const QString name = m_session.sequencer().nowPlaying();
  // With no entry shown, the track id is the NoTrack path that MPRIS reserves for "no current
  // track".
  if (name.isEmpty()) {
    map.insert(QStringLiteral("mpris:trackid"),
               QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"))));
    return map;
  }
  // The track id only has to change when the dance does: its place in the
  // database, or the history position for a CD track or a message.
  const DanceDatabase& db = m_session.database();
  const int i = db.findDance(name);
  // findDance returns count() for an unknown name. A CD track or a message therefore gets 100000
  // plus the history count: with 7 history entries, the id is 100007.
  const int id = i < db.count() ? i : 100000 + m_session.sequencer().playHistoryCount();
  map.insert(QStringLiteral("mpris:trackid"),
             QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/kestraplayer/track/%1").arg(id))));
  map.insert(QStringLiteral("xesam:title"), name);
  const DancePlayer* player = m_session.player();
  // mpris:length is in microseconds: 185.5 s becomes 185500000. It is left out while the duration
  // is zero or negative.
  if (player && player->dance_duration() > 0)
    map.insert(QStringLiteral("mpris:length"),
               static_cast<qlonglong>(player->dance_duration() * 1e6));
  // The album field carries the settings' nickname for the open database.
  if (m_session.databaseOpened())
    map.insert(QStringLiteral("xesam:album"), m_session.settings().nickname(m_session.currentDatabase()));
  return map;
}

qlonglong MediaControls::position() const {
  const DancePlayer* player = m_session.player();
  // A missing player or a negative position reads as 0.
  if (!player || player->dance_position() < 0) return 0;
  return static_cast<qlonglong>(player->dance_position() * 1e6);
}

// Worked values: slider 100 gives rate 1.3, slider 0 gives 1.0, and slider -99 gives 0.703.
double MediaControls::rate() const {
  // The slider gives the player the ratio 1 + slider / 500, of which the
  // engine plays (ratio - 1) x 150 percent faster.
  return 1.0 + m_session.playbackControls().tempoSlider() * 0.003;
}

bool MediaControls::canGoNext() const { return m_session.queue().count() > 0; }

bool MediaControls::canGoPrevious() const { return m_session.sequencer().playHistoryCount() > 0; }

bool MediaControls::canPlay() const {
  // Play is offered with something queued, or whenever there is a paused or playing dance to
  // resume.
  return m_session.queue().count() > 0 || playbackStatus() != kStopped;
}

bool MediaControls::canPause() const { return playbackStatus() != kStopped; }

QVariantMap MediaControls::snapshot() const {
  return {
      {QStringLiteral("PlaybackStatus"), playbackStatus()},
      {QStringLiteral("Metadata"), metadata()},
      {QStringLiteral("Rate"), rate()},
      {QStringLiteral("CanGoNext"), canGoNext()},
      {QStringLiteral("CanGoPrevious"), canGoPrevious()},
      {QStringLiteral("CanPlay"), canPlay()},
      {QStringLiteral("CanPause"), canPause()},
  };
}

void MediaControls::refresh() {
  const QVariantMap now = snapshot();
  QVariantMap changed;
  // A key missing from m_last reads as an invalid QVariant, so it always counts as changed.
  // Metadata compares as a whole map, so any field change resends all of it.
  for (auto it = now.cbegin(); it != now.cend(); ++it)
    if (m_last.value(it.key()) != it.value()) changed.insert(it.key(), it.value());
  // m_last is updated before the emit, so a refresh triggered from a connected slot compares
  // against the new state.
  m_last = now;
  if (!changed.isEmpty()) Q_EMIT propertiesChanged(changed);
}

}  // namespace kestra
