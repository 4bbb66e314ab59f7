#pragma once

#include <optional>

#include <QMimeData>

class QDropEvent;

#include "programming/DragPayload.h"

namespace kestra::drag_mime {

// The program's own drag format between its panels.
inline const QString kType = QStringLiteral("application/x-kestra-queue-entry");

QMimeData* encode(const DragPayload& payload);
std::optional<DragPayload> decode(const QMimeData* mime);

// Files and folders dragged from the file manager: the local paths in drop
// order, and how many items were no local files (network, trash).
struct DroppedPaths {
  QStringList paths;
  int notLocal = 0;
};
// Nothing when the drag carries no file locations (or is the program's own).
std::optional<DroppedPaths> droppedPaths(const QMimeData* mime);
// Files are only ever copied from the file manager: a move would let it
// delete the music it dragged.
void acceptAsCopy(QDropEvent* event);

}  // namespace kestra::drag_mime
