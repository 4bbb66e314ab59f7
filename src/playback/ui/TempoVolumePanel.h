#pragma once

#include <QWidget>

class QLabel;
class QSlider;

namespace kestra {

class PlaybackControls;
class TempoVolumeControl;

// "TrueTempo" and "Volume" on the main window: the two sliders, the tempo
// percentage, "Reset", "Save this Tempo" and the key captions.
class TempoVolumePanel : public QWidget {
  Q_OBJECT
 public:
  TempoVolumePanel(PlaybackControls& controls, TempoVolumeControl& logic,
                   QWidget* parent = nullptr);

  QSlider* tempoSlider() const { return m_tempo; }
  QSlider* volumeSlider() const { return m_volume; }
  QLabel* percentLabel() const { return m_percent; }

 private:
  PlaybackControls& m_controls;
  QSlider* m_tempo;
  QSlider* m_volume;
  QLabel* m_percent;
};

}  // namespace kestra
