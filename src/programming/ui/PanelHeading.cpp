/*
 * Two label widgets that take the program's drags: PanelHeading swaps to a red "clear" look while
 * the pointer is over it and runs onPress on a press; TrashCan hands dropped rows to onDrop. Both
 * refuse drags that do not decode as a DragPayload.
 */
#include "programming/ui/PanelHeading.h"

#include <QDragEnterEvent>
#include <QStyle>

#include "programming/ui/DragMime.h"

namespace kestra {

PanelHeading::PanelHeading(const QString& text, const QString& clearText, QWidget* parent)
    : QLabel(text, parent), m_text(text), m_clearText(clearText) {
  setAcceptDrops(true);
  setAlignment(Qt::AlignCenter);
  setAutoFillBackground(true);
  QFont f = font();
  f.setBold(true);
  setFont(f);
  // Starts in the normal look; the hover look only appears on enterEvent.
  showNormal();
}

void PanelHeading::showNormal() {
  setText(m_text);
  setStyleSheet(QStringLiteral("color: rgb(18,0,0); background: rgb(162,162,232);"));
}

void PanelHeading::enterEvent(QEnterEvent*) {
  setText(m_clearText);
  // Hover look: the clear text, yellow on red.
  setStyleSheet(QStringLiteral("color: rgb(255,255,128); background: rgb(255,100,100);"));
}

void PanelHeading::leaveEvent(QEvent*) { showNormal(); }

void PanelHeading::mousePressEvent(QMouseEvent*) {
  if (onPress) onPress();
  // The normal look is restored once onPress has returned.
  showNormal();
}

void PanelHeading::dragEnterEvent(QDragEnterEvent* event) {
  // Any decoded payload is accepted, even with onDrop unset; the drop is then accepted and
  // ignored.
  if (drag_mime::decode(event->mimeData())) event->acceptProposedAction();
}

void PanelHeading::dropEvent(QDropEvent* event) {
  const auto payload = drag_mime::decode(event->mimeData());
  if (!payload) return;
  event->acceptProposedAction();
  if (onDrop) onDrop(*payload);
}

TrashCan::TrashCan(QWidget* parent) : QLabel(parent) {
  setAcceptDrops(true);
  // The platform style's trash icon at 32x32.
  setPixmap(style()->standardIcon(QStyle::SP_TrashIcon).pixmap(32, 32));
  setToolTip(QStringLiteral(" Drag an entry here to remove it "));
  // Its room is kept while it is hidden, so that the rows above it never move.
  QSizePolicy keep = sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  setSizePolicy(keep);
}

void TrashCan::dragEnterEvent(QDragEnterEvent* event) {
  if (drag_mime::decode(event->mimeData())) event->acceptProposedAction();
}

void TrashCan::dropEvent(QDropEvent* event) {
  const auto payload = drag_mime::decode(event->mimeData());
  if (!payload) return;
  event->acceptProposedAction();
  if (onDrop) onDrop(*payload);
}

}  // namespace kestra
