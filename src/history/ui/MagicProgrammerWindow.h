#pragma once

#include <array>

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;

namespace kestra {

class MagicProgrammer;

// "Magic Programmer", on top of the other windows: the five steps, from
// the frequency count to "&Run".
class MagicProgrammerWindow : public QWidget {
  Q_OBJECT
 public:
  explicit MagicProgrammerWindow(MagicProgrammer& magic, QWidget* parent = nullptr);

  void openAndShow();

  QPushButton* frequencyButton() const { return m_frequency; }
  QSpinBox* hourBox() const { return m_hour; }
  QComboBox* minuteBox() const { return m_minute; }
  QComboBox* amPmBox() const { return m_amPm; }
  QSlider* obscuritySlider() const { return m_obscurity; }
  QLineEdit* obscurityValue() const { return m_obscurityValue; }
  QSlider* typeSlider(int type) const { return m_types[static_cast<std::size_t>(type - 1)]; }
  QLabel* typeLabel(int type) const { return m_typeLabels[static_cast<std::size_t>(type - 1)]; }
  QPushButton* runButton() const { return m_run; }
  QPushButton* stopButton() const { return m_stop; }
  QLabel* indicator() const { return m_indicator; }

 Q_SIGNALS:
  // "&Frequency Count".
  void frequencyCountRequested();
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void refresh();
  // The end time boxes as they stand go to the run.
  void takeEndTime();

  MagicProgrammer& m_magic;
  QPushButton* m_frequency;
  QSpinBox* m_hour;
  QComboBox* m_minute;
  QComboBox* m_amPm;
  QSlider* m_obscurity;
  QLabel* m_obscurityMin;
  QLineEdit* m_obscurityValue;
  std::array<QSlider*, 8> m_types{};
  std::array<QLabel*, 8> m_typeLabels{};
  QPushButton* m_run;
  QPushButton* m_stop;
  QLabel* m_indicator;
  bool m_refreshing = false;
};

}  // namespace kestra
