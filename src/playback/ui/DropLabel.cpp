#include "playback/ui/DropLabel.h"

#include <QDragEnterEvent>

#include "programming/ui/DragMime.h"

namespace kestra {

DropLabel::DropLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setAcceptDrops(true);
}

void DropLabel::dragEnterEvent(QDragEnterEvent* event) {
  const auto payload = drag_mime::decode(event->mimeData());
  if (!payload) return;
  event->acceptProposedAction();
  if (onEnter) onEnter(*payload);
}

void DropLabel::dragLeaveEvent(QDragLeaveEvent*) {
  if (onLeave) onLeave();
}

void DropLabel::dropEvent(QDropEvent* event) {
  const auto payload = drag_mime::decode(event->mimeData());
  if (!payload) return;
  event->acceptProposedAction();
  if (onDrop) onDrop(*payload);
}

}  // namespace kestra
