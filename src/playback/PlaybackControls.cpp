/*
 * Holds the main window's shared playing values. Each setter clamps its value to the allowed
 * range, returns early when nothing changes, and emits the matching signal only on a real change.
 * That keeps listeners such as MediaControls::refresh from reacting to no-ops.
 */
#include "playback/PlaybackControls.h"

#include <QtGlobal>

namespace kestra {

PlaybackControls::PlaybackControls(QObject* parent) : QObject(parent) {}

int PlaybackControls::toneSlider(int band) const {
  // A band outside 0..3 reads as 10, the default of the first three bands.
  return band >= 0 && band < 4 ? m_tone[static_cast<std::size_t>(band)] : 10;
}

void PlaybackControls::setTempoSlider(int value) {
  // Out-of-range values are clamped first: 150 is stored and emitted as 100.
  value = qBound(kTempoMin, value, kTempoMax);
  if (value == m_tempo) return;
  m_tempo = value;
  Q_EMIT tempoSliderChanged(value);
}

void PlaybackControls::setVolumeSlider(int value) {
  value = qBound(kVolumeMin, value, kVolumeMax);
  if (value == m_volume) return;
  m_volume = value;
  Q_EMIT volumeSliderChanged(value);
}

void PlaybackControls::setProgressPosition(int value) {
  value = qBound(0, value, kProgressFull);
  if (value == m_progress) return;
  m_progress = value;
  Q_EMIT progressChanged(value);
}

void PlaybackControls::setToneSlider(int band, int value) {
  if (band < 0 || band > 3) return;
  // Tone values run 0..20; the band must be 0..3 or the call is ignored.
  value = qBound(0, value, 20);
  if (m_tone[static_cast<std::size_t>(band)] == value) return;
  m_tone[static_cast<std::size_t>(band)] = value;
  Q_EMIT toneSliderChanged(band, value);
}

void PlaybackControls::setNowPlaying(const QString& text) {
  if (text == m_nowPlaying) return;
  m_nowPlaying = text;
  Q_EMIT nowPlayingChanged(text);
}

QString PlaybackControls::tempoPercentText(int slider) {
  // 'g' with six significant digits drops trailing zeros: -99 gives "-19.8", 0 gives "0" and 100
  // gives "20".
  return QString::number(slider / 5.0, 'g', 6);
}

}  // namespace kestra
