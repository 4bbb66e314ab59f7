#pragma once

#include <QPixmap>

class QDrag;

namespace kestra {

// The pictures a dragged dance may carry ("Drag Icon" on the setup
// screen): drawn here, so that no picture file is needed.
namespace drag_icons {

constexpr int kCount = 14;
// Picture `index` (0..13; others wrap round).
QPixmap pixmap(int index);
// A dance dragged from the Selector carries the programmer's picture as
// its pointer.
void apply(QDrag& drag, int index);

}  // namespace drag_icons
}  // namespace kestra
