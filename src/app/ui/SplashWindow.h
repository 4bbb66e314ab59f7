#pragma once

#include <QWidget>

namespace kestra {

// Shown while the program gets going.
class SplashWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SplashWindow(QWidget* parent = nullptr);
};

}  // namespace kestra
