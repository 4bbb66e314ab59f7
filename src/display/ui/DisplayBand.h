#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;

namespace kestra {

struct DisplayContent;

// The display's centre band: "Now Playing:" and the big name, the "From"
// row, the duration, the clock, the separator lines, the red progress
// strip and the "Customize" box. Positions are worked out in twips.
class DisplayBand : public QFrame {
  Q_OBJECT
 public:
  explicit DisplayBand(QWidget* parent = nullptr);

  QLabel* bigName() const { return m_big; }
  QLabel* heading() const { return m_heading; }
  QLabel* fromHeading() const { return m_fromHeading; }
  QLabel* fromBox() const { return m_from; }
  QLabel* duration() const { return m_duration; }
  QLabel* clock() const { return m_clock; }
  QLineEdit* customizeBox() const { return m_customize; }
  QWidget* progressStrip() const { return m_progress; }

  void setContent(const DisplayContent& content);
  void setClockText(const QString& text);
  // The progress marker's share 0..1 of the main window's bar.
  void setProgress(double fraction);
  void setColors(bool highContrast, int panelColor);
  void setOptions(bool hideClock, bool showDuration);
  // Lays the boxes out for the band's width.
  void relayout();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* m_heading;
  QLabel* m_big;
  QLabel* m_fromHeading;
  QLabel* m_from;
  QLabel* m_duration;
  QLabel* m_clock;
  QFrame* m_line1;
  QFrame* m_line2;
  QFrame* m_hline;
  QWidget* m_progress;
  QLineEdit* m_customize;
  double m_fraction = 0;
  bool m_hideClock = false;
  bool m_showDuration = true;
};

}  // namespace kestra
