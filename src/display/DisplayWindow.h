#pragma once

#include <QRect>
#include <QString>

namespace kestra {

struct DisplayContent;

// The Dance Hall Display window as its placement logic sees it; geometry
// in twips.
class DisplayWindow {
 public:
  // Numbered as the settings store the state.
  enum class State { Normal = 0, Minimized = 1, Maximized = 2 };

  virtual ~DisplayWindow() = default;
  virtual bool isShown() const = 0;
  virtual State windowState() const = 0;
  virtual void setWindowStateTo(State state) = 0;
  virtual QRect geometryTwips() const = 0;
  virtual void setGeometryTwips(const QRect& rect) = 0;
  virtual void showDisplay() = 0;
  virtual void hideDisplay() = 0;
  // Brings the display to the front with the keyboard focus.
  virtual void bringToFront() = 0;
  // Draws the contents and lays the rows, key and picture out again.
  virtual void render(const DisplayContent& content) = 0;
  // Puts the centre band in the middle of the window's height.
  virtual void centerBand() = 0;
  // The information box with its "OK" button.
  virtual void showInfo(const QString& text) = 0;
  virtual void hideInfo() = 0;
};

}  // namespace kestra
