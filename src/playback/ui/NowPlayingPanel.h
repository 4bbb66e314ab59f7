#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kestra {

class DropLabel;
class ProgressBar;
class TabBoxes;
class Session;

// The transport area of the main window: Now Playing with "From:", the
// buttons, the progress bar with its labels and status light, the pause
// box, the clocks with "Program Finish:", the last played and taught dates
// and the video drop zone. It shows the sequencer's state and hands every
// action to it.
class NowPlayingPanel : public QWidget {
  Q_OBJECT
 public:
  explicit NowPlayingPanel(Session& session, QWidget* parent = nullptr);

  QPushButton* playButton() const { return m_play; }
  QPushButton* pauseButton() const { return m_pause; }
  QPushButton* stopButton() const { return m_stop; }
  QPushButton* nextButton() const { return m_next; }
  QPushButton* prevButton() const { return m_prev; }
  QPushButton* delayButton() const { return m_delay; }
  QLabel* nowPlayingLabel() const;
  QLabel* stoppedLabel() const { return m_stopped; }
  QLineEdit* pauseBox() const { return m_pauseBox; }
  ProgressBar* progressBar() const { return m_bar; }
  TabBoxes* tabBoxes() const { return m_tabs; }
  QPushButton* playCdButton() const { return m_playCd; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh();
  void placeOverlays();
  void placeTabs();

  Session& m_session;
  QLabel* m_heading;
  DropLabel* m_nowPlaying;
  QLabel* m_stopped;
  QLabel* m_teaser;
  DropLabel* m_fromHeading;
  QLabel* m_from;
  QLabel* m_lastPlayed;
  QLabel* m_lastTaught;
  QPushButton* m_prev;
  QPushButton* m_play;
  QPushButton* m_pause;
  QPushButton* m_stop;
  QPushButton* m_next;
  QPushButton* m_delay;
  ProgressBar* m_bar;
  TabBoxes* m_tabs;
  QPushButton* m_playCd;
  QLabel* m_light;
  QLabel* m_elapsed;
  QLabel* m_total;
  QLineEdit* m_pauseBox;
  QLabel* m_clock;
  QLabel* m_clockAmPm;
  QLabel* m_finish;
  QLabel* m_finishAmPm;
  DropLabel* m_video;
};

}  // namespace kestra
