#pragma once

#include <QColor>
#include <QString>

#include "programming/DanceColors.h"

namespace kestra {

// Colours are stored as red + 256 green + 65536 blue (0xBBGGRR).
inline QColor storedColor(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// A style sheet for text on a stored colour: black or white text, whichever
// reads better on it.
inline QString readableOnStyle(int bgr) {
  return QStringLiteral("background: %1; color: %2;")
      .arg(storedColor(bgr).name(),
           dance_colors::blackTextOn(bgr) ? QStringLiteral("black") : QStringLiteral("white"));
}

}  // namespace kestra
