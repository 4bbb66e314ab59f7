/*
 * Sends a drag payload to a widget as the three events a real drop delivers (enter, move, drop),
 * all at one point with the move action and the left button.
 */
#pragma once

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <memory>

#include "programming/ui/DragMime.h"

namespace kestra::test {

// A drop as the window system delivers it: enter, move, drop.
inline void dropAt(QWidget* target, const QPoint& at, const DragPayload& payload) {
  // The events only borrow the mime data, so it is held here until the drop has been sent.
  std::unique_ptr<QMimeData> mime(drag_mime::encode(payload));
  QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QDropEvent drop(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
}

}  // namespace kestra::test
