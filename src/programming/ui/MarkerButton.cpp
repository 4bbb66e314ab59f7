/*
 * A push button that reports which mouse button pressed it and accepts the program's dragged rows
 * only when onDrop is set.
 */
#include "programming/ui/MarkerButton.h"

#include <QDragEnterEvent>
#include <QMouseEvent>

#include "programming/ui/DragMime.h"

namespace kestra {

MarkerButton::MarkerButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  setAcceptDrops(true);
  setFocusPolicy(Qt::NoFocus);
}

void MarkerButton::mousePressEvent(QMouseEvent* event) {
  // Called before the base handler, so the action happens on the press and not on release.
  if (onPress) onPress(event->button());
  QPushButton::mousePressEvent(event);
}

void MarkerButton::dragEnterEvent(QDragEnterEvent* event) {
  // Buttons without onDrop refuse the drag.
  if (onDrop && drag_mime::decode(event->mimeData())) event->acceptProposedAction();
}

void MarkerButton::dropEvent(QDropEvent* event) {
  const auto payload = drag_mime::decode(event->mimeData());
  if (!payload || !onDrop) return;
  event->acceptProposedAction();
  onDrop(*payload);
}

}  // namespace kestra
