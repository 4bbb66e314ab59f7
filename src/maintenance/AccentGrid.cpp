/*
 * Holds the accented letters of the entry grid as nine fixed strings and maps between grid cells
 * and positions in a widget of any size. at reads a cell, cellAt turns a click into a cell, and
 * drawPosition gives where a cell's letter is drawn.
 */
#include "maintenance/AccentGrid.h"

#include <array>
#include <cmath>

namespace kestra::accent_grid {
namespace {

// Built once, on first use. Rows hold seven or eight letters, so column 7 of a seven-letter row is
// an empty cell.
const std::array<QString, kRows>& rows() {
  static const std::array<QString, kRows> table = {
      QString::fromUtf8("ÀÁÂÃÄÅÇ"),  QString::fromUtf8("ÈÉÊËÌÍÎÏ"), QString::fromUtf8("ÑÒÓÔÕÖŠÐ"),
      QString::fromUtf8("ÙÚÛÜÝŸŽ"),  QString::fromUtf8("àáâãäåç"),  QString::fromUtf8("èéêëìíîï"),
      QString::fromUtf8("ñòóôõöšð"), QString::fromUtf8("ùúûüýÿžß"), QString::fromUtf8("ÆæŒœØøÞþ")};
  return table;
}

}  // namespace

QChar at(int row, int column) {
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return {};
  const QString& r = rows()[static_cast<std::size_t>(row)];
  return column < r.size() ? r[column] : QChar();
}

std::optional<Cell> cellAt(QPointF point, QSizeF size) {
  // A zero or negative size has no cells and would otherwise divide by zero.
  if (size.width() <= 0 || size.height() <= 0) return std::nullopt;
  const double cellW = size.width() / kColumns, cellH = size.height() / kRows;
  // In an 800 by 450 grid (cells of 100 by 50), a click at (145, 30) shifts to (105, 10), which is
  // row 0, column 1. A click at (30, 10) shifts left of the grid and gives nothing.
  const double x = point.x() - 0.4 * cellW, y = point.y() - 0.4 * cellH;
  if (x < 0 || y < 0 || x >= size.width() || y >= size.height()) return std::nullopt;
  return Cell{static_cast<int>(std::floor(y / cellH)), static_cast<int>(std::floor(x / cellW))};
}

QPointF drawPosition(int row, int column, QSizeF size) {
  const double cellW = size.width() / kColumns, cellH = size.height() / kRows;
  return {column * cellW + 0.4 * cellW, row * cellH + 0.2 * cellH};
}

QString helpTitle() { return QStringLiteral("KestraPlayer -- Accented Character Entry"); }

QString helpText() {
  return QStringLiteral(
      "Use this form to copy accented characters onto the clipboard,so that you can change a "
      "dance's display name or the name of the file in the music directory.\r\n\r\n"
      "For dances already added: Do not change the name in the file manager outside the "
      "KestraPlayer; the player will not find the file.\r\n\r\n"
      "Instead, use the 'Change the filename' button on the 'Update a Dance' screen.\r\n\r\n"
      "Paste button is used to take an existing dance name from the clipboard and paste it into "
      "the Text area at the top.\r\n\r\n"
      "Copy button is used to copy what's in the Text area at the top onto the clipboard.\r\n\r\n"
      "C-hacek is not available due to character set limitations; accepting C-hacek means "
      "disallowing other accents");
}

}  // namespace kestra::accent_grid
