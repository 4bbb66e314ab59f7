/*
 * Answers the window questions from Qt: the number of screens, the primary screen's size, the main
 * window's frame in twips, and whether the splash is showing.
 */
#include "display/ui/QtWindowServices.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kestra {

int QtWindowServices::monitorCount() const { return static_cast<int>(QGuiApplication::screens().size()); }

QSize QtWindowServices::screenSize() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().size() : QSize(1280, 1024);
}

QRect QtWindowServices::mainWindowTwips() const {
  // The frame, title bar included, is scaled pixel by pixel into twips so callers can compare it
  // with twip positions.
  const QRect g = m_main.frameGeometry();
  return {g.x() * kTwipsPerPixel, g.y() * kTwipsPerPixel, g.width() * kTwipsPerPixel,
          g.height() * kTwipsPerPixel};
}

bool QtWindowServices::splashVisible() const { return m_splash.isVisible(); }

}  // namespace kestra
