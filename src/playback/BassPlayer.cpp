/*
 * Plays dances through an AudioEngine. Each load builds a source from the SourceFactory, hands it
 * to the engine, and reapplies tempo, equalizer, reverb and volume from the PlayerControls
 * sliders. m_hasChannel records whether a source is loaded; calls that need one return early
 * without it, and play sets kInvalidHandle. Stop and pause reload the current dance at the
 * progress bar's position, so the next play starts there with the sliders' settings.
 */
#include "playback/BassPlayer.h"

#include <cmath>

#include "playback/engine/AudioEngine.h"
#include "playback/engine/AudioSource.h"
#include "programming/QueueEntry.h"
#include "playback/engine/SourceFactory.h"

namespace kestra {

BassPlayer::BassPlayer(audio::AudioEngine& engine, const audio::SourceFactory& sources,
                       const PlayerControls& controls)
    : m_engine(engine), m_sources(sources), m_controls(controls) {}

// Slider -4000..0 maps to 0..100 percent, rounded to the nearest: -2000 gives 2000 / 40 = 50.
int BassPlayer::volumePercent(int slider) {
  return static_cast<int>(std::nearbyint((4000.0 + slider) / 40.0));
}

double BassPlayer::wetMix(int reverbSlider) {
  const double wet = 3.0 - reverbSlider / 7.0;
  return wet < 0.2 ? 0.0 : wet;
}

// The gain passed in goes to all three bands, then UpdateFX replaces it from the tone sliders. The
// reverb is reset to fixed defaults before its wet mix is set.
void BassPlayer::SetDSP_EQ(float gain, float bandwidth, float q, float centerBass, float centerMid,
                           float centerTreble) {
  m_centers[0] = centerBass;
  m_centers[1] = centerMid;
  m_centers[2] = centerTreble;
  m_eq.bandwidth = bandwidth;
  m_eq.q = q;
  m_eq.channel = -1;
  for (int band = 0; band < 3; ++band)
    m_engine.setEqBand(band, {m_centers[band], bandwidth, gain});
  m_reverb = {};
  m_reverb.dryMix = 1.0f;
  m_reverb.roomSize = 0.5f;
  m_reverb.damp = 0;
  m_reverb.width = 0;
  m_reverb.mode = 0;
  for (int band = 0; band < 4; ++band) UpdateFX(band);
}

void BassPlayer::UpdateFX(int band) {
  if (band >= 0 && band < 3) {
    m_eq.band = band;
    m_eq.center = m_centers[band];
    // Slider 0..20 becomes a gain of +10..-10 dB: 0 gives 10, and 10 gives 0.
    m_eq.gain = static_cast<float>(10 - m_controls.toneSlider(band));
    m_engine.setEqBand(band, {m_eq.center, m_eq.bandwidth, m_eq.gain});
  } else if (band == 3) {
    m_reverb.wetMix = static_cast<float>(wetMix(m_controls.toneSlider(3)));
    m_engine.setReverb(m_reverb);
  }
}

void BassPlayer::dance_name(const QString& passedIn) {
  // The old source is unloaded and the flag cleared first, so a file that fails to open leaves
  // nothing playable.
  m_engine.unload();
  m_hasChannel = false;
  loadSource(m_sources.open(passedIn), passedIn);
}

void BassPlayer::dance_cd_track(int track) {
  m_engine.unload();
  m_hasChannel = false;
  // Known by its queue entry, which is what Stop and Pause reload.
  loadSource(m_sources.openCdTrack(m_cdDevice, track),
             queue_text::kCdPrefix + QLatin1Char(' ') + QString::number(track));
}

// The names are recorded even when source is null, so get_file_name and lastLoadedPath report the
// failed attempt.
void BassPlayer::loadSource(std::unique_ptr<audio::AudioSource> source, const QString& name) {
  m_lastLoadedPath = name;
  m_currentName = name;
  if (!source) return;  // no decoder: nothing loaded, later calls do nothing
  m_engine.load(std::move(source));
  // Each load starts at normal tempo; dance_tempo applies any change afterwards.
  m_engine.setTempo(1.0);
  m_hasChannel = true;
  // Centres of 350, 1000 and 5000 Hz with bands 2.5 octaves wide.
  SetDSP_EQ(0, 2.5f, 0, 350, 1000, 5000);
  dance_volume(m_controls.volumeSlider());
}

double BassPlayer::dance_duration() const {
  if (!m_hasChannel) return -1;
  return static_cast<double>(m_engine.lengthFrames()) / audio::kSampleRate;
}

double BassPlayer::dance_position() const {
  if (!m_hasChannel) return -1;
  return m_engine.positionFrames() / audio::kSampleRate;
}

// Stopped when nothing is loaded; otherwise the engine's own state.
int BassPlayer::is_playing() const { return m_hasChannel ? m_engine.state() : Stopped; }

// position is a fraction 0..1 of the length, rounded to the nearest frame.
void BassPlayer::dance_positionfine(double position) {
  if (!m_hasChannel) return;
  m_engine.seek(static_cast<audio::FrameCount>(
      std::llround(position * static_cast<double>(m_engine.lengthFrames()))));
}

void BassPlayer::dance_position(double position) {
  if (!m_hasChannel) return;
  m_engine.seek(static_cast<audio::FrameCount>(
      std::llround(static_cast<double>(m_engine.lengthFrames()) * position / 65.0)));
}

void BassPlayer::disk_drive(const QString& cdDrive) { m_cdDevice = cdDrive; }

void BassPlayer::dance_tempo(double inTempo) {
  if (!m_hasChannel) return;
  // A ratio of 1.2 gives 30 percent, so the engine tempo becomes 1.3.
  m_engine.setTempo(1.0 + tempoPercent(inTempo) / 100.0);
}

void BassPlayer::dance_volume(int inVol) {
  m_volumePercent = volumePercent(inVol);
  if (m_hasChannel) m_engine.setVolume(static_cast<float>(m_volumePercent / 100.0));
}

void BassPlayer::play() {
  if (!m_hasChannel) {
    // Records the failed start for errorCode; nothing else happens.
    m_error = kInvalidHandle;
    return;
  }
  m_error = 0;
  m_engine.play();
}

void BassPlayer::reloadAtProgress() {
  const QString current = m_controls.currentDancePath();
  // A CD entry reads "prefix N": the text after the prefix, trimmed, gives N, and toInt yields 0
  // for text that is not a number.
  if (queue_text::isCdTrack(current))
    dance_cd_track(current.mid(queue_text::kCdPrefix.size()).trimmed().toInt());
  else
    dance_name(current);
  // Progress 0..3900 becomes a fraction, so 1950 seeks to the middle. The tempo slider -99..100
  // becomes a ratio of 0.802..1.2.
  dance_positionfine(m_controls.progressPosition() / 3900.0);
  dance_tempo(1.0 + m_controls.tempoSlider() / 500.0);
  dance_volume(m_controls.volumeSlider());
}

void BassPlayer::stopdance(bool inCountdown) {
  if (m_hasChannel) m_engine.stop();
  // During the countdown the dance only stops, without a reload.
  if (!inCountdown) reloadAtProgress();
}

void BassPlayer::pause(bool paused) {
  if (!paused) {
    play();
    return;
  }
  if (m_hasChannel) m_engine.pause();
  reloadAtProgress();
}

// Once the flag is cleared, later calls do nothing until a new load.
void BassPlayer::done() {
  m_engine.shutdown();
  m_hasChannel = false;
}

bool BassPlayer::reinitialize() { return m_engine.restart(); }

bool BassPlayer::outputLost() const { return m_engine.outputLost(); }

}  // namespace kestra
