/*
 * Hands drags that carry the program's own payload to the label's callbacks. Enter and drop decode
 * the mime data and ignore anything that does not decode; leave calls onLeave with no check.
 * playDroppedDances points a label's drop callback at the sequencer's now-playing drop.
 */
#include "playback/ui/DropLabel.h"

#include <QDragEnterEvent>

#include "playback/Sequencer.h"
#include "programming/QueueEntry.h"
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

void playDroppedDances(DropLabel* label, Sequencer& sequencer) {
  label->onDrop = [&sequencer](const DragPayload& p) {
    // Empty text and the scroll marker are skipped, so only real dragged text reaches the
    // sequencer. The lambda holds the sequencer by reference, so the sequencer must outlive the
    // label.
    if (!p.text.isEmpty() && p.text != queue_text::kScrollMarker) sequencer.dropOnNowPlaying(p.text);
  };
}

}  // namespace kestra
