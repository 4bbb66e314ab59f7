#pragma once

#include <optional>

#include <QMimeData>

#include "programming/DragPayload.h"

namespace kestra::drag_mime {

// The program's own drag format between its panels.
inline const QString kType = QStringLiteral("application/x-kestra-queue-entry");

QMimeData* encode(const DragPayload& payload);
std::optional<DragPayload> decode(const QMimeData* mime);

}  // namespace kestra::drag_mime
