// A jump to a tab within the dance that plays.
#include <algorithm>

#include "app/Session.h"
#include "playback/DancePlayer.h"
#include "playback/Sequencer.h"

namespace kestra {

// The dance counts as loaded when the player holds the Now Playing dance's file with a known
// length. If it is not loaded, Play starts it. If it is paused or stopped, Un-Pause resumes it.
// The position is then set as a fraction of the length, capped at 1: 30 s into a 120 s dance gives
// 0.25, and 0 s leaves the position unchanged.
void Sequencer::playFromTab(double seconds) {
  DancePlayer& player = *m_session.player();
  const DanceDatabase& db = m_session.database();
  const int i = db.findDance(nowPlaying());
  const bool loaded = i < db.count() && player.get_file_name() == db.at(i).fullPath() &&
                      player.dance_duration() > 0;
  if (!loaded) {
    playPressed();
  } else if (isPaused() || m_view.stoppedShown) {
    pausePressed();
  } else if (player.is_playing() != DancePlayer::Playing) {
    player.play();
    m_sessionRunning = true;
  }
  const double length = player.dance_duration();
  if (length > 0 && seconds > 0) player.dance_positionfine(std::min(1.0, seconds / length));
  m_progressTimer.start();
  changed();
}

}  // namespace kestra
