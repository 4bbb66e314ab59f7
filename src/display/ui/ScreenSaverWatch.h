#pragma once

#include <QObject>

class QWidget;

namespace kestra {

class SecondMonitor;

// Watches the main window for the screen saver: every pointer movement
// over its panels and every key typed into the search box starts the
// 50 seconds again.
class ScreenSaverWatch : public QObject {
  Q_OBJECT
 public:
  ScreenSaverWatch(SecondMonitor& monitor, QWidget& mainWindow, QWidget& searchBox);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  SecondMonitor& m_monitor;
  QWidget& m_main;
  QWidget& m_search;
};

}  // namespace kestra
