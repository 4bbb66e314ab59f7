#pragma once

#include <QPushButton>
#include <functional>

#include "programming/DragPayload.h"

namespace kestra {

// A button that acts when a mouse button is pressed on it, telling which
// one (the teaching and marker buttons act on the press, the left and the
// right button differently), and that may take dragged rows.
class MarkerButton : public QPushButton {
  Q_OBJECT
 public:
  explicit MarkerButton(const QString& text, QWidget* parent = nullptr);

  std::function<void(Qt::MouseButton)> onPress;
  // Set to take the program's dragged rows.
  std::function<void(const DragPayload&)> onDrop;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

}  // namespace kestra
