#pragma once

#include "display/WindowServices.h"

class QWidget;

namespace kestra {

// Screens from Qt; the main window and splash as the application has them.
class QtWindowServices : public WindowServices {
 public:
  QtWindowServices(const QWidget& mainWindow, const QWidget& splash)
      : m_main(mainWindow), m_splash(splash) {}

  int monitorCount() const override;
  QSize screenSize() const override;
  QRect mainWindowTwips() const override;
  bool splashVisible() const override;

 private:
  const QWidget& m_main;
  const QWidget& m_splash;
};

}  // namespace kestra
