#pragma once

#include <array>

#include <QWidget>

class QLineEdit;
class QPushButton;
class QSlider;

namespace kestra {

class PlaybackControls;
class ToneControl;

// "Tone Control": bass, midrange, treble and reverb (20 at the left end,
// 0 at the right), six preset buttons and the preset name box.
class ToneControlWindow : public QWidget {
  Q_OBJECT
 public:
  ToneControlWindow(PlaybackControls& controls, ToneControl& tone, QWidget* parent = nullptr);

  QSlider* slider(int band) const { return m_sliders[static_cast<std::size_t>(band)]; }
  QPushButton* presetButton(int i) const { return m_presets[static_cast<std::size_t>(i)]; }
  QLineEdit* nameBox() const { return m_name; }

  // "Tone Control" (Ctrl+T): show and refresh the preset buttons.
  void showAndRefresh();

 private:
  void refreshButtons();

  ToneControl& m_tone;
  std::array<QSlider*, 4> m_sliders{};
  std::array<QPushButton*, 6> m_presets{};
  QLineEdit* m_name;
};

}  // namespace kestra
