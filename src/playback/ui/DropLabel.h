#pragma once

#include <functional>

#include <QLabel>

#include "programming/DragPayload.h"

namespace kestra {

class Sequencer;

// A label that takes the program's dragged rows.
class DropLabel : public QLabel {
  Q_OBJECT
 public:
  explicit DropLabel(const QString& text = QString(), QWidget* parent = nullptr);
  std::function<void(const DragPayload&)> onEnter;
  std::function<void(const DragPayload&)> onDrop;
  std::function<void()> onLeave;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

// A dance dropped on one of the headings ("Now Playing:", "From:",
// "Played Earlier") counts as a drop on Now Playing: it plays at once.
void playDroppedDances(DropLabel* label, Sequencer& sequencer);

}  // namespace kestra
