// The manual controls of the sequence: Play, Stop, Pause, Next, Previous,
// Play after delay, seeking, drops on Now Playing and the remote codes.
#include <cmath>

#include <QDir>

#include "app/Session.h"
#include "playback/DancePlayer.h"
#include "playback/Sequencer.h"
#include "programming/DanceColors.h"

namespace kestra {

using namespace queue_text;

void Sequencer::unpauseIfPaused() {
  if (isPaused()) pausePressed();
}

void Sequencer::stopTeaserAndDelayTimers() {
  m_teaserTimer1.stop();
  m_teaserTimer2.stop();
  m_delayStartTimer.stop();
}

// Only a database dance is counted and recorded (a CD track has index -1), but the top row leaves
// the queue either way.
void Sequencer::takeQueuedUp(const QString& text, int index) {
  if (index >= 0 && index < m_session.database().count()) {
    countPlayedOnce(text);
    recordStarted(nowPlaying(), true);
  }
  m_session.queue().move_up_queue(0);
}

void Sequencer::playPressed(bool giveFocus) {
  if (m_halted) return;
  m_nowPlayingIsMarker = false;
  m_stopEntry = {};
  // Play during the pause countdown logs the current entry in Played Earlier first, unless it
  // belongs to the other database.
  if (m_nextDanceTimer.isActive() && !namesNoDanceHere(nowPlaying()))
    m_session.playedLog().append(nowPlaying());

  const QString top = topRow();
  const bool markerOnTop = top == kStop || top == kAnnouncements || isShow(top);
  const PlayedLog& log = m_session.playedLog();
  const bool untouched = !log.hasAppended() && !m_playedLogTouched;
  const bool earlyBoxBlank = log.entry(0).trimmed().isEmpty() || log.entry(1).trimmed().isEmpty();
  // A marker on top is refused only before anything has been logged, while the Played Earlier Edit
  // box is unchecked and one of its first two boxes is blank.
  if (markerOnTop && untouched && earlyBoxBlank) {
    inform(QStringLiteral("STOPs and SHOW messages can't be first entry in program queue") +
           QStringLiteral("\n") + QStringLiteral("Please remove or put lower in the queue"));
    return;
  }

  unpauseIfPaused();
  const QString np = nowPlaying();
  // Play on a STOP or ANNOUNCEMENTS entry acts as Next.
  if (np == kStop || np == kAnnouncements) {
    nextPressed();
    Q_EMIT displayRefreshNeeded();
    Q_EMIT histogramsNeedUpdate();
    return;
  }

  m_view.stoppedShown = false;
  m_view.teaserShown = false;
  m_showMessageText.clear();
  m_nextDanceTimer.stop();
  m_teaserTimer1.stop();
  m_teaserTimer2.stop();

  // The journal header is written once, at the first start of a session that is not a replay and
  // has no history or journal yet.
  if (!replaying() && m_historyCount == 0 && !m_session.journal().exists()) {
    m_session.setSessionStartTime(now().time());
    m_session.journal().writeHeader(m_session.programmer(),
                                    database_id::key(m_session.currentDatabase()),
                                    m_session.sessionStartTime());
  }

  // Play during the pause starts the queued-up entry: it is taken off the
  // queue and recorded like any dance the sequence starts.
  const bool takesQueuedUp =
      !np.isEmpty() && m_view.heading == QLatin1String("Queuing up:") && topRow() == np;
  m_view.from = QStringLiteral("Queuing Dance");
  if (!np.isEmpty()) {
    int index = -1;
    bool found = true;
    // A CD track is not looked up: it starts with index -1 and counts as found.
    if (!isCdTrack(np)) {
      index = m_session.database().findDance(np);
      found = index < m_session.database().count();
    }
    if (found) {
      // A false result means the user chose to quit, so nothing more is touched.
      if (!startDance(index)) return;
      Q_EMIT loadTabsRequested(index);
      if (takesQueuedUp) takeQueuedUp(np, index);
    } else if (namesNoDanceHere(np)) {
      // Nothing plays: the notice says why, and a queued-up entry leaves
      // the queue once, reported.
      if (!replaying()) noticeNotInDatabase(np);
      if (takesQueuedUp) m_session.queue().move_up_queue(0);
    }
  } else {
    // An empty Now Playing goes to stuff_for_timer4, which can halt the sequencer.
    stuff_for_timer4();
    if (m_halted) return;
  }

  m_sessionRunning = true;
  m_progressTimer.start();
  Q_EMIT displayRefreshNeeded();
  Q_EMIT histogramsNeedUpdate();
  if (giveFocus) Q_EMIT focusSearchRequested();
  // The next-dance timer waits one pause: 5 s gives 5000 ms and 2.5 s gives 2500 ms.
  m_nextDanceTimer.setInterval(static_cast<int>(std::lround(m_pauseSeconds * 1000)));
  // The guard on takesQueuedUp keeps the queued-up entry from leaving the queue a second time.
  if (!takesQueuedUp && !topRow().isEmpty() && topRow() == nowPlaying() && m_countdownShowing)
    m_session.queue().move_up_queue(0);
  changed();
}

// Stop first resumes a paused dance, so that every path then stops one running state. It acts only
// while the session runs or a teaser timer is active.
void Sequencer::stopPressed(bool giveFocus) {
  if (m_halted) return;
  unpauseIfPaused();
  const bool teaserRunning = m_teaserTimer1.isActive() || m_teaserTimer2.isActive();
  if (!isPaused() && (m_sessionRunning || teaserRunning)) {
    if (nowPlaying() == kStop) setNowPlaying(rowText(1));
    m_nextDanceTimer.stop();
    DancePlayer& player = *m_session.player();
    if (!DancePlayer::sounding(player.is_playing())) {
      // In the pause before the next entry: it counts as started.
      const QString np = nowPlaying();
      addToHistory(np);
      const DanceDatabase& db = m_session.database();
      if (db.findDance(np) < db.count()) {
        Q_EMIT countPlayed(np);
        // Remembered so that the start that follows does not count this entry in the histograms a
        // second time.
        m_countedQueuedUp = np;
      }
      m_session.playedLog().append(np);
    }
    stopTeaserAndDelayTimers();
    m_view.stoppedShown = false;
    m_view.teaserShown = false;
    m_showMessageText.clear();
    m_view.playEnabled = true;
    m_view.pauseEnabled = true;
    m_sessionRunning = false;
    player.stopdance(m_view.heading == QLatin1String("Queuing up:"));
    if (!m_teaserTimer1.isActive() && !m_teaserTimer2.isActive()) m_view.stoppedShown = true;
    m_view.pauseCyan = true;
    // With this caption, isPaused() is true after Stop, so a later Pause press resumes through the
    // Un-Pause branch.
    m_view.pauseCaption = QStringLiteral("Un- Pause");
  }
  if (giveFocus) Q_EMIT focusSearchRequested();
  changed();
}

// Pause has three cases. During the teaser holdoff it does nothing. When the button reads
// Un-Pause, playing resumes and the dance is started first if the player holds another file. After
// a stop it plays again. While sound plays it pauses.
void Sequencer::pausePressed() {
  if (m_halted) return;
  if (m_teaserTimer2.isActive()) return;
  DancePlayer& player = *m_session.player();
  if (isPaused()) {
    m_view.pauseCyan = false;
    const QString last = player.lastLoadedPath();
    const QString file = last.mid(last.lastIndexOf(QDir::separator()) + 1);
    DanceDatabase& db = m_session.database();
    const int i = db.findDance(nowPlaying());
    // A CD track is reloaded by its entry, a dance by its file.
    const bool cd = isCdTrack(nowPlaying());
    // A CD track is compared by its whole entry, and a dance only by the file name after the last
    // separator.
    if (cd ? last != nowPlaying() : file != db.at(i).fileName) {
      // After Stop during the pause: the queued-up entry starts now.
      const bool takesQueuedUp = m_view.heading == QLatin1String("Queuing up:") &&
                                 topRow() == nowPlaying() && !topRow().isEmpty();
      const QString np = nowPlaying();
      if (!startDance(cd ? -1 : i)) return;
      if (takesQueuedUp) takeQueuedUp(np, cd ? -1 : i);
    }
    player.play();
    m_nowPlayingIsMarker = false;
    m_stopEntry = {};
    m_sessionRunning = true;
    m_view.stoppedShown = false;
    m_view.pauseCaption = QStringLiteral("Pause");
    m_clockTimer.start();
    m_pauseTimer.stop();
  } else if (m_view.stoppedShown) {
    m_view.pauseCyan = false;
    m_view.stoppedShown = false;
    player.play();
    m_nowPlayingIsMarker = false;
    m_stopEntry = {};
    m_clockTimer.start();
    m_pauseTimer.stop();
    m_sessionRunning = true;
  } else if (DancePlayer::sounding(player.is_playing())) {
    m_view.pauseCyan = true;
    player.pause(true);
    m_view.pauseCaption = QStringLiteral("Un- Pause");
    m_clockTimer.stop();
    m_pauseTimer.start();
    // The bar position at the pause is kept.
    m_prevFract = m_session.playbackControls().progressPosition();
  }
  Q_EMIT focusSearchRequested();
  changed();
}

void Sequencer::nextPressed() {
  if (m_halted) return;
  Q_EMIT displayRefreshNeeded();
  // While a message fills the display, Next only starts Play.
  if (displayBigText() != nowPlaying()) {
    playPressed();
    Q_EMIT displayRefreshNeeded();
    return;
  }
  unpauseIfPaused();
  ProgramQueue& queue = m_session.queue();
  DancePlayer& player = *m_session.player();
  if (isShow(topRow())) {
    // The playing dance ends at once so that the message comes up.
    player.dance_positionfine(3898.0 / 3900.0);
    if (m_view.stoppedShown) playPressed();
    changed();
    return;
  }
  if (!topRow().isEmpty()) {
    stopTeaserAndDelayTimers();
    m_view.teaserShown = false;
    m_view.pauseEnabled = true;
    const bool stopper = topRow() == kStop || topRow() == kAnnouncements;
    // A stopper with entries below it leaves the queue. Play then loads the next entry and Stop
    // leaves it waiting.
    if (stopper && !rowText(1).isEmpty()) {
      queue.move_up_queue(0);
      setNowPlaying(QString());
      playPressed();
      stopPressed(true);
      changed();
      return;
    }
    if (stopper) {
      queue.move_up_queue(0);
      setNowPlaying(QString());
      m_view.from.clear();
      stopPressed();
      changed();
      return;
    }
    // A TEASER with nothing after it does nothing.
    if (topRow() == kTeaser && rowText(1).isEmpty()) return;
    setNowPlaying(QString());
    playPressed();
  }
  Q_EMIT focusSearchRequested();
  Q_EMIT displayPositionCheckRequested();
  changed();
}

void Sequencer::previousPressed() {
  if (m_halted) return;
  unpauseIfPaused();
  stopTeaserAndDelayTimers();
  if (m_historyCount == 0) {
    Q_EMIT focusSearchRequested();
    return;
  }
  ProgramQueue& queue = m_session.queue();
  DancePlayer& player = *m_session.player();
  const auto isBad = [](const QString& text) {
    return text.contains(QLatin1String(" ----Bad File"));
  };
  const QString current = m_history.value(m_historyCount - 1);
  const bool stopped = player.is_playing() == DancePlayer::Stopped;
  // A dance loaded behind a STOP, ANNOUNCEMENTS or SHOW: entry and waiting
  // for Play has not been heard yet.
  const bool waiting = stopped && m_nowPlayingIsMarker && m_view.stoppedShown &&
                       m_view.heading == QLatin1String("Now Playing:");
  bool earlier = false;
  // True if any entry before the current one is not a bad file.
  for (int k = 0; k < m_historyCount - 1; ++k) earlier = earlier || !isBad(m_history.value(k));

  // A dance playing, or waiting behind a stop, goes back to the top of the
  // queue (with its stop) and the dance before it starts. Otherwise (the
  // pause between dances, after Stop, the end of the program, or nothing
  // before it) the last dance started plays again from its beginning and
  // the queue stays as it is: nothing is lost and nothing plays twice.
  if ((!stopped || waiting) && earlier) {
    if (!stopped) player.stopdance(false);
    const DanceDatabase& db = m_session.database();
    const int i = db.findDance(current);
    const auto color = i < db.count()
                           ? dance_colors::colorOf(db.at(i), m_session.settings(), db.id())
                           : std::nullopt;
    // A dance not in the database is queued with color 0.
    queue.insertAt(0, current, color.value_or(0));
    // The stop entry is inserted after the dance, so it ends up above it, as it was.
    if (waiting && !m_stopEntry.isEmpty()) queue.insertAt(0, m_stopEntry.text, m_stopEntry.color);
    --m_historyCount;
  }
  // A dance that would not play is passed over.
  while (m_historyCount > 1 && isBad(m_history.value(m_historyCount - 1))) --m_historyCount;
  setNowPlaying(m_history.value(m_historyCount - 1));
  playPressed();
}

// A running teaser first starts its dance. The dance is then stopped, and the delay timer waits
// one pause before Play.
void Sequencer::playAfterDelay() {
  if (m_halted) return;
  m_view.stoppedShown = false;
  m_showMessageText.clear();
  if (m_teaserTimer1.isActive() || m_teaserTimer2.isActive()) {
    m_teaserTimer1.stop();
    m_teaserTimer2.stop();
    m_view.teaserShown = false;
    playPressed();
  }
  m_view.playEnabled = false;
  m_view.pauseEnabled = false;
  stopPressed(true);
  m_view.markerGreen = true;
  m_delayStartTimer.setInterval(static_cast<int>(std::lround(m_pauseSeconds * 1000)));
  m_delayStartTimer.start();
  m_progressTimer.start();
  const QString seconds = QString::number(m_pauseSeconds);
  // Equal labels make onProgressTimer start the pause countdown from the full pause.
  m_view.total = m_view.elapsed = seconds;
  Q_EMIT focusSearchRequested();
  changed();
}

void Sequencer::onDelayStartTimer() {
  if (tickIgnored()) return;
  m_view.pauseEnabled = true;
  m_view.playEnabled = true;
  playPressed();
  // The timer stops after Play, so each delayed start fires only once.
  m_delayStartTimer.stop();
  changed();
}

void Sequencer::onTeaserTimer1() {
  if (tickIgnored()) return;
  m_teaserTimer1.stop();
  stopPressed(false);
  // A holdoff of 0 or less in the settings falls back to 10 s, which shows as "10".
  m_teaserTimer2.setInterval(m_session.settings().teaserHoldoffSeconds > 0
                                 ? m_session.settings().teaserHoldoffSeconds * 1000
                                 : 10000);
  m_teaserTimer2.start();
  m_progressTimer.start();
  m_view.pauseCaption = QStringLiteral("Pause");
  m_view.pauseCyan = false;
  m_view.total = m_view.elapsed = QString::number(m_teaserTimer2.interval() / 1000);
  changed();
}

void Sequencer::onTeaserTimer2() {
  if (tickIgnored()) return;
  m_teaserTimer2.stop();
  playPressed();
  m_view.teaserShown = false;
  changed();
}

void Sequencer::seekTo(int x) {
  if (m_halted) return;
  DancePlayer& player = *m_session.player();
  // The player gets x clamped to 0..3900, but the bar receives x as given.
  player.dance_positionfine(qBound(0, x, 3900) / 3900.0);
  m_session.playbackControls().setProgressPosition(x);
}

void Sequencer::seekArrow(bool forward) {
  if (m_halted) return;
  DancePlayer& player = *m_session.player();
  const int state = player.is_playing();
  // Acts only while sound plays or the dance is paused.
  if (!DancePlayer::sounding(state) && state != DancePlayer::Paused && !isPaused()) return;
  const double length = player.dance_duration();
  if (length <= 0) return;
  const double marker = m_session.playbackControls().progressPosition();
  // Steps 15 s: a 200 s dance with the marker at 1950 goes to 115 s, so x = 2242.5 and the seek
  // goes to 2242.
  const double at = length * marker / 3900 + (forward ? 15 : -15);
  const double x = 3900 * at / length;
  if (forward) {
    // A step forward past the end is ignored; a step back stops at 0.
    if (x < 3900) seekTo(static_cast<int>(x));
  } else {
    seekTo(x > 0 ? static_cast<int>(x) : 0);
  }
}

void Sequencer::dropOnNowPlaying(const QString& text) {
  if (m_halted) return;
  m_view.stoppedShown = false;
  m_showMessageText.clear();
  stopPressed(true);
  setNowPlaying(text);
  // The queued-up entry dropped during the pause is started, taken off the
  // queue and recorded by Play; any other dance is recorded here.
  const bool queuedUp = m_view.heading == QLatin1String("Queuing up:") && topRow() == text;
  playPressed();
  if (!queuedUp) {
    const DanceDatabase& db = m_session.database();
    if (db.findDance(text) < db.count()) Q_EMIT countPlayed(text);
    recordStarted(text, true);
  }
  m_progressTimer.start();
  changed();
}

QString Sequencer::videoZoneCaption(const QString& text) const {
  const DanceDatabase& db = m_session.database();
  const int i = db.findDance(text);
  if (i < db.count() && !db.at(i).videoPath.isEmpty()) return QStringLiteral(" Drag Dance Here to Play Video");
  return QStringLiteral("No Video to Play!");
}

void Sequencer::remoteCommand(const QString& code) {
  if (m_halted) return;
  TempoVolumeControl& tv = m_session.tempoVolume();
  if (code == QLatin1String("1")) playPressed();
  else if (code == QLatin1String("2")) stopPressed();
  else if (code == QLatin1String("3")) previousPressed();
  else if (code == QLatin1String("4")) nextPressed();
  else if (code == QLatin1String("5")) tv.resetTempo();
  else if (code == QLatin1String("6")) tv.slowDown();
  else if (code == QLatin1String("7")) tv.speedUp();
  else if (code == QLatin1String("8")) pausePressed();
  else if (code == QLatin1String("11")) Q_EMIT toggleDisplayRequested();
  else if (code == QLatin1String("12")) Q_EMIT nextTabRequested();
  else if (code == QLatin1String("12a")) Q_EMIT firstTabRequested();
  else return;
  // Unknown codes return above, so they do not take focus to the display.
  if (m_session.settings().screenSaverMode == QLatin1String("ON")) Q_EMIT focusDisplayRequested();
}

}  // namespace kestra
