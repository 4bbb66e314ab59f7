#pragma once

#include <QString>

namespace kestra {

// The one object that plays music: load, play, pause, stop, position,
// tempo, volume and tone. Every playing, probing and listening path goes
// through it. Names keep the program's historical spelling.
class DancePlayer {
 public:
  enum ChannelState { Stopped = 0, Playing = 1, Stalled = 2, Paused = 3 };
  // The error code that marks a file no decoder opened.
  static constexpr int kInvalidHandle = 5;

  virtual ~DancePlayer() = default;

  // Sets the three equalizer bands (gain dB, bandwidth octaves, Q, centres)
  // and the reverb's defaults, then applies the four tone sliders.
  virtual void SetDSP_EQ(float gain, float bandwidth, float q, float centerBass, float centerMid,
                         float centerTreble) = 0;
  // Loads a file; the previous channel is freed.
  virtual void dance_name(const QString& passedIn) = 0;
  // Loads track n (as the disc numbers it) of the CD drive disk_drive gave;
  // nothing is loaded when it does not open.
  virtual void dance_cd_track(int track) = 0;
  virtual double dance_duration() const = 0;  // seconds, -1 when nothing is loaded
  virtual double dance_position() const = 0;  // seconds, -1 when nothing is loaded
  virtual QString get_file_name() const = 0;
  virtual int is_playing() const = 0;
  // Seeks to a fraction 0..1 of the length.
  virtual void dance_positionfine(double position) = 0;
  // Seeks to length x position / 65 (unused by the program).
  virtual void dance_position(double position) = 0;
  // The CD drive (device path, or a disc image) CD tracks play from.
  virtual void disk_drive(const QString& cdDrive) = 0;
  // Tempo ratio; the channel's tempo change is (ratio - 1) x 150 percent.
  virtual void dance_tempo(double inTempo) = 0;
  virtual void dance_speed(double inSpeed) = 0;
  virtual double get_dance_speed() const = 0;
  // Volume slider -4000..0: (4000 + v) / 40 percent.
  virtual void dance_volume(int inVol) = 0;
  virtual void set_bass(int setting) = 0;
  virtual void set_mid(int setting) = 0;
  virtual void set_treb(int setting) = 0;
  virtual void set_reverb(int setting) = 0;
  virtual void play() = 0;
  // Stops; unless in the countdown, reloads at the progress position.
  virtual void stopdance(bool inCountdown) = 0;
  // True: pauses, then reloads at the progress position. False: resumes.
  virtual void pause(bool paused) = 0;
  virtual void done() = 0;
  // Applies one tone slider: 0 bass, 1 midrange, 2 treble, 3 reverb.
  virtual void UpdateFX(int band) = 0;

  // The argument of the last load (what Pause reloads).
  virtual QString lastLoadedPath() const = 0;
  // The error code of the last start (0, or kInvalidHandle).
  virtual int errorCode() const = 0;
  // Closes and opens the output again after the device was lost.
  virtual bool reinitialize() = 0;
  // The output device failed or stopped taking sound.
  virtual bool outputLost() const = 0;

  // A stalled channel (nothing decoded in time) is still playing: only the
  // end of its file stops it.
  static bool sounding(int state) { return state == Playing || state == Stalled; }
};

// The main window's values that the player reads.
class PlayerControls {
 public:
  virtual ~PlayerControls() = default;
  virtual int tempoSlider() const = 0;          // -99..100
  virtual int volumeSlider() const = 0;         // -4000..0
  virtual int progressPosition() const = 0;     // 0..3900
  // The dance the sequencer last started: its path, or its "cd track N".
  virtual QString currentDancePath() const = 0;
  virtual int toneSlider(int band) const = 0;   // 0..20: bass, midrange, treble, reverb
};

}  // namespace kestra
