// The progress bar, the countdown between dances, the clocks and the
// predicted program finish time.
#include <cmath>

#include "app/Session.h"
#include "playback/DancePlayer.h"
#include "playback/Sequencer.h"

namespace kestra {

using namespace queue_text;

// Gives a 12-hour clock with the minutes padded to two digits, and hours 0 and 12 both shown as
// 12: 13:05 gives "1:05" and 0:07 gives "12:07".
QString Sequencer::clockText(const QTime& time) {
  const int h = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
  return QStringLiteral("%1:%2").arg(h).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString Sequencer::amPm(const QTime& time) {
  return time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
}

// Whole minutes, then seconds padded to two digits: 125 gives "2:05" and 59 gives "0:59".
QString Sequencer::minutesSeconds(long long seconds) {
  return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Each tick shows one of three things. During the teaser holdoff it shows a countdown. When the
// dance has ended, has no position, or a delayed start is pending, it shows the countdown of the
// pause. Otherwise it shows the dance's elapsed and total time. The bar uses a 0..3900 scale in
// every mode.
void Sequencer::onProgressTimer() {
  if (tickIgnored()) return;
  DancePlayer& player = *m_session.player();
  PlaybackControls& controls = m_session.playbackControls();
  const long long length = std::llround(player.dance_duration());
  const long long position = std::llround(player.dance_position());
  // Each tick takes 0.09 s off the countdown, shows its whole seconds never below 0, and shrinks
  // the bar in proportion: with a 5 s total, 2.5 s left puts the bar at 1950.
  const auto countDown = [this, &controls](double total) {
    m_countdown -= 0.09;
    const long long shown = static_cast<long long>(std::trunc(m_countdown));
    m_view.elapsed = QString::number(shown < 0 ? 0 : shown);
    controls.setProgressPosition(total > 0 ? static_cast<int>(std::trunc(3900 * m_countdown / total)) : 0);
  };

  if (m_teaserTimer2.isActive()) {
    // onTeaserTimer1 sets both labels to the holdoff seconds, so equal labels mark the first tick
    // and reload the countdown.
    if (m_view.total == m_view.elapsed) m_countdown = m_view.total.toDouble();
    countDown(m_view.total.toDouble());
    m_countdownShowing = false;
  } else if (position < 0 || position == length || m_delayStartTimer.isActive()) {
    // The countdown begins when the labels agree (a delayed start sets them
    // so) or when the dance has just ended.
    if (m_view.total == m_view.elapsed || !m_countdownShowing) {
      m_view.elapsed = QString::number(m_pauseSeconds);
      if (m_delayStartTimer.isActive()) {
        m_view.markerGreen = true;
        m_view.stoppedShown = false;
        m_showMessageText.clear();
      }
      m_countdown = m_view.elapsed.toDouble();
    }
    m_view.total = QString::number(m_pauseSeconds);
    countDown(m_pauseSeconds);
    const double remaining = m_view.elapsed.toDouble();
    // With nothing left in the queue, the next-dance timer's interval follows the seconds still
    // shown.
    if (m_session.queue().isEmpty() && remaining > 0)
      m_nextDanceTimer.setInterval(static_cast<int>(remaining * 1000));
    m_countdownShowing = true;
  } else {
    m_view.elapsed = minutesSeconds(position);
    m_view.total = minutesSeconds(length);
    // The +1 in the divisor keeps a zero length from dividing by zero, and the +3900 lets the end
    // fill the bar: for a 199 s dance, position 0 gives 19 and position 199 gives 3900.
    controls.setProgressPosition(static_cast<int>((position * 3900 + 3900) / (length + 1)));
    m_countdownShowing = false;
  }
  changed();
}

// Adds up the time the program still needs. Each queued dance counts as its duration at its speed,
// each CD entry as 180 s, and each entry also adds one pause. Overflow slots count up to the first
// empty one, and the rest of the loaded dance counts at the player's speed.
void Sequencer::updateClocks() {
  DanceDatabase& db = m_session.database();
  const ProgramQueue& queue = m_session.queue();
  const auto danceSeconds = [&db](const QString& text) {
    const int i = db.findDance(text);
    if (i >= db.count()) return 0.0;
    DanceRecord& d = db[i];
    // A zero speed factor is stored back as 1, so this lambda changes the record and avoids
    // dividing by zero.
    if (d.speedFactor == 0) d.speedFactor = 1;
    // Divides by the square of the speed factor: a 180 s dance at 1.2 counts as 180/1.44 = 125 s.
    return d.durationSeconds / (d.speedFactor * d.speedFactor);
  };
  double remaining = 0;
  for (int r = 0; r < ProgramQueue::kRows; ++r) {
    const QString& text = queue.row(r).text;
    if (text.isEmpty() || isMarker(text)) continue;
    if (text.left(2).toUpper() == QLatin1String("CD")) {
      remaining += 180;
    } else {
      const int i = db.findDance(text);
      // A dance not found or with no duration adds no playing time, but the pause after it still
      // counts.
      if (i < db.count() && db.at(i).durationSeconds != 0) remaining += danceSeconds(text);
    }
    remaining += m_pauseSeconds;
  }
  for (int k = 0; k < ProgramQueue::kOverflowSlots; ++k) {
    const QString& text = queue.overflowSlot(k).text;
    if (text.isEmpty()) break;
    if (isMarker(text)) continue;
    remaining += danceSeconds(text) + m_pauseSeconds;
  }
  DancePlayer& player = *m_session.player();
  const double speed = player.get_dance_speed();
  if (player.dance_duration() > 0)
    remaining += (player.dance_duration() - player.dance_position()) / (speed * speed);
  m_remainingSeconds = remaining;

  const QDateTime t = now();
  m_view.clock = clockText(t.time());
  m_view.clockAmPm = amPm(t.time());
  // The finish time is updated only while something is paused, queued or sounding, and keeps its
  // last value otherwise.
  if (isPaused() || !topRow().isEmpty() || DancePlayer::sounding(player.is_playing())) {
    const QTime finish = t.addSecs(static_cast<qint64>(std::llround(remaining))).time();
    m_view.finish = clockText(finish);
    m_view.finishAmPm = amPm(finish);
  }
}

}  // namespace kestra
