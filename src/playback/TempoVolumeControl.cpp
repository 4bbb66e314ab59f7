/*
 * Connects the playback sliders to the player and the database. Tempo and volume changes reach the
 * player once setPlayer() has given one, and a volume change is also stored in the database row of
 * the Now Playing dance. The key handlers only set slider values on PlaybackControls. A change
 * made past the dance's first second asks for the search box's focus.
 */
#include "playback/TempoVolumeControl.h"

#include "db/DanceDatabase.h"
#include "playback/DancePlayer.h"
#include "playback/PlaybackControls.h"

namespace kestra {

TempoVolumeControl::TempoVolumeControl(PlaybackControls& controls, DanceDatabase& database,
                                       QObject* parent)
    : QObject(parent), m_controls(controls), m_database(database) {
  connect(&controls, &PlaybackControls::tempoSliderChanged, this, &TempoVolumeControl::onTempo);
  connect(&controls, &PlaybackControls::volumeSliderChanged, this, &TempoVolumeControl::onVolume);
  connect(&controls, &PlaybackControls::toneSliderChanged, this, [this](int band, int) {
    if (m_player) m_player->UpdateFX(band);
  });
}

bool TempoVolumeControl::pastFirstSecond() const {
  return m_player && m_player->dance_position() > 1;
}

void TempoVolumeControl::onTempo(int slider) {
  // Maps the slider to a tempo of 1 + slider/500: 50 gives 1.1 and the keys' floor of -99 gives
  // 0.802.
  if (m_player) m_player->dance_tempo(1.0 + slider / 500.0);
  if (pastFirstSecond()) Q_EMIT focusSearchRequested();
}

void TempoVolumeControl::onVolume(int slider) {
  if (m_player) m_player->dance_volume(slider);
  const int i = m_database.findDance(m_controls.nowPlaying());
  // An index not below count() means no matching dance, and then nothing is stored.
  if (i < m_database.count()) m_database[i].volume = static_cast<std::int16_t>(slider);
  if (pastFirstSecond()) Q_EMIT focusSearchRequested();
}

void TempoVolumeControl::resetTempo() {
  if (m_player) m_player->dance_tempo(1.0);
  m_controls.setTempoSlider(0);
  Q_EMIT focusSearchRequested();
}

void TempoVolumeControl::slowDown() {
  const int t = m_controls.tempoSlider();
  // Steps of 5 with a floor of -99, so -96 goes to -99 rather than -101.
  m_controls.setTempoSlider(t < -94 ? -99 : t - 5);
}

void TempoVolumeControl::speedUp() {
  const int t = m_controls.tempoSlider();
  m_controls.setTempoSlider(t > 94 ? 100 : t + 5);
}

void TempoVolumeControl::lowerVolume() {
  const int v = m_controls.volumeSlider();
  // Steps of 500 with a floor of -4000, so -3600 goes to -4000 rather than -4100; raiseVolume caps
  // at 0 the same way.
  m_controls.setVolumeSlider(v < -3499 ? -4000 : v - 500);
}

void TempoVolumeControl::raiseVolume() {
  const int v = m_controls.volumeSlider();
  m_controls.setVolumeSlider(v >= -500 ? 0 : v + 500);
}

void TempoVolumeControl::saveTempo() {
  const int i = m_database.findDance(m_controls.nowPlaying());
  if (i >= m_database.count()) return;
  // The factor comes from the percentage text shown, not from the raw slider, so the saved tempo
  // matches the display.
  m_database[i].speedFactor =
      1 + PlaybackControls::tempoPercentText(m_controls.tempoSlider()).toDouble() / 100.0;
}

}  // namespace kestra
