/*
 * Declares the DancePlayer that drives an audio engine, reading slider values from PlayerControls
 * whenever it loads or applies effects. Between calls it keeps the equalizer centres, the last
 * band's parameters and the reverb settings, so UpdateFX can reapply one band at a time. Its
 * static mappings turn slider values into volume percent, reverb wet mix and tempo change.
 */
#pragma once

#include <memory>

#include "playback/DancePlayer.h"
#include "playback/engine/Freeverb.h"

namespace kestra {

namespace audio {
class AudioEngine;
class AudioSource;
class SourceFactory;
}  // namespace audio

// The dance player on the audio engine, with the original's mappings from
// sliders to tempo, volume, equalizer gains and reverb mix.
class BassPlayer : public DancePlayer {
 public:
  BassPlayer(audio::AudioEngine& engine, const audio::SourceFactory& sources,
             const PlayerControls& controls);

  void SetDSP_EQ(float gain, float bandwidth, float q, float centerBass, float centerMid,
                 float centerTreble) override;
  void dance_name(const QString& passedIn) override;
  void dance_cd_track(int track) override;
  double dance_duration() const override;
  double dance_position() const override;
  QString get_file_name() const override { return m_currentName; }
  int is_playing() const override;
  void dance_positionfine(double position) override;
  void dance_position(double position) override;
  void disk_drive(const QString& cdDrive) override;
  void dance_tempo(double inTempo) override;
  void dance_speed(double inSpeed) override { m_speed = inSpeed; }
  double get_dance_speed() const override { return m_speed; }
  void dance_volume(int inVol) override;
  // Each tone setter ignores its argument and rereads its slider through UpdateFX.
  void set_bass(int) override { UpdateFX(0); }
  void set_mid(int) override { UpdateFX(1); }
  void set_treb(int) override { UpdateFX(2); }
  void set_reverb(int) override { UpdateFX(3); }
  void play() override;
  void stopdance(bool inCountdown) override;
  void pause(bool paused) override;
  void done() override;
  void UpdateFX(int band) override;
  QString lastLoadedPath() const override { return m_lastLoadedPath; }
  int errorCode() const override { return m_error; }
  bool reinitialize() override;
  bool outputLost() const override;

  // The mappings, for the windows and the tests.
  static int volumePercent(int slider);
  static double wetMix(int reverbSlider);
  // A ratio of 1.2 gives 30 percent; 0.9 gives -15.
  static double tempoPercent(double ratio) { return (ratio - 1) * 150; }
  int volumePercentNow() const { return m_volumePercent; }

 private:
  // Parameters of the last band that UpdateFX applied; SetDSP_EQ sets the bandwidth and q shared
  // by all bands.
  struct EqParams {
    int band = 0;
    float bandwidth = 2.5f;
    float q = 0;
    float center = 1000;
    float gain = 0;
    int channel = -1;
  };

  void reloadAtProgress();
  void loadSource(std::unique_ptr<audio::AudioSource> source, const QString& name);

  audio::AudioEngine& m_engine;
  const audio::SourceFactory& m_sources;
  const PlayerControls& m_controls;

  // True from a load whose source opened until the next unload or done.
  bool m_hasChannel = false;
  QString m_currentName;
  double m_speed = 1.0;
  // Zero until the first dance_volume.
  int m_volumePercent = 0;
  QString m_cdDevice;
  // Bass, midrange and treble centres in Hz; SetDSP_EQ replaces them.
  float m_centers[3] = {350, 1000, 5000};
  EqParams m_eq;
  audio::Freeverb::Params m_reverb;
  QString m_lastLoadedPath;
  // 0, or kInvalidHandle after play with no source loaded.
  int m_error = 0;
};

}  // namespace kestra
