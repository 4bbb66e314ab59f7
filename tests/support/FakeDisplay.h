/*
 * Two fakes for the display code: a window that keeps its state, geometry, rendered content and
 * info text in public fields, and window services whose monitor count, screen size, main window
 * frame and splash flag the test sets directly.
 */
#pragma once

#include <QStringList>

#include "display/DisplayContent.h"
#include "display/DisplayWindow.h"
#include "display/WindowServices.h"

namespace kestra::test {

// A display window that keeps what it is told.
class FakeDisplayWindow : public DisplayWindow {
 public:
  bool isShown() const override { return shown; }
  State windowState() const override { return state; }
  void setWindowStateTo(State s) override { state = s; }
  QRect geometryTwips() const override { return geometry; }
  void setGeometryTwips(const QRect& rect) override { geometry = rect; }
  void showDisplay() override { shown = true; }
  void hideDisplay() override { shown = false; }
  // Calls that change no stored state are logged by name in calls, so tests can check them and
  // their order.
  void bringToFront() override { calls << "bringToFront"; }
  void render(const DisplayContent& c) override {
    content = c;
    // Counts renders, since the content alone cannot show that the same content was rendered
    // twice.
    ++renders;
  }
  void centerBand() override { calls << "centerBand"; }
  void showInfo(const QString& text) override { info = text; }
  void hideInfo() override { info.clear(); }

  bool shown = false;
  State state = State::Normal;
  QRect geometry{0, 0, 15000, 11000};
  DisplayContent content;
  int renders = 0;
  QString info;
  QStringList calls;
};

// One or two monitors of a chosen size, and the main window's frame.
class FakeWindowServices : public WindowServices {
 public:
  int monitorCount() const override { return monitors; }
  QSize screenSize() const override { return screen; }
  QRect mainWindowTwips() const override { return mainWindow; }
  bool splashVisible() const override { return splash; }

  int monitors = 1;
  QSize screen{1920, 1080};
  // The 1920 by 1040 frame, with each pixel dimension times 15.
  QRect mainWindow{0, 0, 1920 * 15, 1040 * 15};
  bool splash = false;
};

}  // namespace kestra::test
