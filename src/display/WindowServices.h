#pragma once

#include <QRect>
#include <QSize>

namespace kestra {

// Twips, the display's stored units: 15 to a pixel at 96 dpi.
constexpr int kTwipsPerPixel = 15;

// What the window system tells about screens and the other windows; tests
// give one or two monitors of any size.
class WindowServices {
 public:
  virtual ~WindowServices() = default;
  virtual int monitorCount() const = 0;
  // The primary screen, in pixels.
  virtual QSize screenSize() const = 0;
  // The main window's frame, in twips.
  virtual QRect mainWindowTwips() const = 0;
  virtual bool splashVisible() const = 0;
};

}  // namespace kestra
