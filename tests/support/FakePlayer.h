/*
 * Fakes the dance player: loading a file or CD track sets its length, position and state from the
 * test's tables, and play, pause and stop only change the state field. Every command except
 * dance_position(double) and dance_speed appends a line to calls, so tests can check what was
 * asked and in which order. Tempo, volume and effects are only stored or logged, and output
 * recovery follows two flags.
 */
#pragma once

#include <QString>
#include <QHash>
#include <QStringList>

#include "playback/DancePlayer.h"

namespace kestra::test {

// A dance player whose length, position and state the test sets, and which
// records what was asked of it.
class FakePlayer : public DancePlayer {
 public:
  void SetDSP_EQ(float, float, float, float, float, float) override { calls << "SetDSP_EQ"; }
  void dance_name(const QString& path) override {
    calls << "load " + path;
    lastLoaded = path;
    fileName = path;
    // A path listed in unopenable fails to load: length and position become -1 and a later play
    // sets kInvalidHandle. Other paths take their length from lengths, else from defaultLength.
    loaded = !unopenable.contains(path);
    length = loaded ? lengths.value(path, defaultLength) : -1;
    position = loaded ? 0 : -1;
    state = Stopped;
  }
  void dance_cd_track(int track) override {
    calls << QString("cd track %1 of %2").arg(track).arg(cdDevice);
    lastLoaded = fileName = QString("cd track %1").arg(track);
    // Only tracks in cdTracks open; for example cdTracks[3] = 200 gives track 3 a length of 200.
    loaded = cdTracks.contains(track);
    length = loaded ? cdTracks.value(track) : -1;
    position = loaded ? 0 : -1;
    state = Stopped;
  }
  double dance_duration() const override { return length; }
  double dance_position() const override { return position; }
  QString get_file_name() const override { return fileName; }
  int is_playing() const override { return state; }
  void dance_positionfine(double p) override {
    calls << QString("positionfine %1").arg(p);
    // p is a fraction of the length: 0.5 of a 180 s dance gives 90.
    if (loaded) position = p * length;
  }
  void dance_position(double p) override {
    // This form scales by 65 instead: p = 13 on a 180 s dance gives 36.
    if (loaded) position = length * p / 65;
  }
  void disk_drive(const QString& d) override {
    calls << "disk_drive " + d;
    cdDevice = d;
  }
  void dance_tempo(double t) override {
    calls << QString("tempo %1").arg(t);
    tempo = t;
  }
  void dance_speed(double s) override { speed = s; }
  double get_dance_speed() const override { return speed; }
  void dance_volume(int v) override {
    calls << QString("volume %1").arg(v);
    volume = v;
  }
  // Each tone control only logs UpdateFX with its band number, 0 to 3; the level is dropped.
  void set_bass(int) override { UpdateFX(0); }
  void set_mid(int) override { UpdateFX(1); }
  void set_treb(int) override { UpdateFX(2); }
  void set_reverb(int) override { UpdateFX(3); }
  void play() override {
    calls << "play";
    error = loaded ? 0 : kInvalidHandle;
    if (loaded) state = Playing;
  }
  void stopdance(bool inCountdown) override {
    calls << QString("stopdance %1").arg(inCountdown ? "true" : "false");
    state = Stopped;
  }
  void pause(bool paused) override {
    calls << QString("pause %1").arg(paused ? "true" : "false");
    // Resuming plays again only if something is loaded.
    state = paused ? Stopped : (loaded ? Playing : Stopped);
  }
  void done() override { calls << "done"; }
  void UpdateFX(int band) override { calls << QString("UpdateFX %1").arg(band); }
  QString lastLoadedPath() const override { return lastLoaded; }
  int errorCode() const override { return error; }
  bool reinitialize() override {
    calls << "reinitialize";
    // Clears lost only when reinitializeWorks is set, and returns that flag.
    if (reinitializeWorks) lost = false;
    return reinitializeWorks;
  }
  bool outputLost() const override { return lost; }

  QStringList calls;
  QStringList unopenable;
  QHash<QString, double> lengths;
  // The tracks the CD drive opens, with their lengths.
  QHash<int, double> cdTracks;
  QString cdDevice;
  double defaultLength = 180;
  QString lastLoaded, fileName;
  bool loaded = false;
  double length = -1, position = -1, tempo = 1, speed = 1;
  int volume = 0, state = Stopped, error = 0;
  bool reinitializeWorks = true;
  bool lost = false;
};

}  // namespace kestra::test
