#pragma once

#include <array>

#include <QObject>
#include <QString>

#include "playback/DancePlayer.h"

namespace kestra {

// The main window's playing values that the player and the sequencer
// share: the tempo and volume sliders, the progress position, the path of
// the dance last started, the Now Playing text and the four tone sliders.
class PlaybackControls : public QObject, public PlayerControls {
  Q_OBJECT
 public:
  static constexpr int kTempoMin = -99, kTempoMax = 100;
  static constexpr int kVolumeMin = -4000, kVolumeMax = 0;
  static constexpr int kInitialVolume = -780;
  static constexpr int kProgressFull = 3900;
  static constexpr std::array<int, 4> kToneDefaults{10, 10, 10, 20};

  explicit PlaybackControls(QObject* parent = nullptr);

  int tempoSlider() const override { return m_tempo; }
  int volumeSlider() const override { return m_volume; }
  int progressPosition() const override { return m_progress; }
  QString currentDancePath() const override { return m_currentPath; }
  int toneSlider(int band) const override;

  void setTempoSlider(int value);
  void setVolumeSlider(int value);
  void setProgressPosition(int value);
  void setCurrentDancePath(const QString& path) { m_currentPath = path; }
  void setToneSlider(int band, int value);
  const QString& nowPlaying() const { return m_nowPlaying; }
  void setNowPlaying(const QString& text);

  // The percentage beside the tempo slider: slider / 5 ("-19.8", "0", "20").
  static QString tempoPercentText(int slider);

 Q_SIGNALS:
  void tempoSliderChanged(int value);
  void volumeSliderChanged(int value);
  void progressChanged(int value);
  void toneSliderChanged(int band, int value);
  void nowPlayingChanged(const QString& text);

 private:
  int m_tempo = 0;
  int m_volume = kInitialVolume;
  int m_progress = 0;
  QString m_currentPath;
  QString m_nowPlaying;
  std::array<int, 4> m_tone = kToneDefaults;
};

}  // namespace kestra
