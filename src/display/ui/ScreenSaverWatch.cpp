/*
 * Restarts the screen saver's wait on user activity. An application-wide event filter sees every
 * mouse move and key press, and passes a move over any widget of the main window, or a key press
 * in the search box, to SecondMonitor::restartScreenSaver.
 */
#include "display/ui/ScreenSaverWatch.h"

#include <QApplication>
#include <QWidget>

#include "display/SecondMonitor.h"

namespace kestra {

ScreenSaverWatch::ScreenSaverWatch(SecondMonitor& monitor, QWidget& mainWindow, QWidget& searchBox)
    : QObject(&mainWindow), m_monitor(monitor), m_main(mainWindow), m_search(searchBox) {
  // Movements without a button reach only widgets that track the pointer.
  m_main.setMouseTracking(true);
  // Only children present now are switched to tracking, so widgets added to the main window later
  // report moves only while a button is held.
  for (QWidget* w : m_main.findChildren<QWidget*>()) w->setMouseTracking(true);
  qApp->installEventFilter(this);
}

bool ScreenSaverWatch::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && w->window() == &m_main) m_monitor.restartScreenSaver();
  } else if (event->type() == QEvent::KeyPress && watched == &m_search) {
    m_monitor.restartScreenSaver();
  }
  // Returning false lets every event go on to its widget; the filter only watches.
  return false;
}

}  // namespace kestra
