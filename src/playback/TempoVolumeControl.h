#pragma once

#include <QObject>

namespace kestra {

class DanceDatabase;
class DancePlayer;
class PlaybackControls;

// The tempo and volume of the playing dance: sliders, keys (F5, F6, F7,
// Shift+F6, Shift+F7), "Save this Tempo", and the tone sliders reaching the
// player. A volume change is stored in the dance at once.
class TempoVolumeControl : public QObject {
  Q_OBJECT
 public:
  TempoVolumeControl(PlaybackControls& controls, DanceDatabase& database,
                     QObject* parent = nullptr);

  // The player arrives after the settings; nothing reaches it before.
  void setPlayer(DancePlayer* player) { m_player = player; }

  void resetTempo();   // F5
  void slowDown();     // F6
  void speedUp();      // F7
  void lowerVolume();  // Shift+F6
  void raiseVolume();  // Shift+F7
  // "Save this Tempo": the Now Playing dance keeps the tempo shown.
  void saveTempo();

 Q_SIGNALS:
  // After a change while the dance is past its first second.
  void focusSearchRequested();

 private:
  void onTempo(int slider);
  void onVolume(int slider);
  bool pastFirstSecond() const;

  PlaybackControls& m_controls;
  DanceDatabase& m_database;
  DancePlayer* m_player = nullptr;
};

}  // namespace kestra
