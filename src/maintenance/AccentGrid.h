#pragma once

#include <QChar>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace kestra {

// The grid of the "Accented Characters" window: 9 rows of up to 8 accented
// letters of the code page, and which cell a click chooses.
namespace accent_grid {

constexpr int kRows = 9;
constexpr int kColumns = 8;

// The character of a cell; a null QChar for an empty cell.
QChar at(int row, int column);

// The cell a click at `point` (relative to the grid's top left) chooses in
// a grid of `size`: the point is first moved left by 0.4 of a cell width
// and up by 0.4 of a cell height. nullopt outside the grid.
struct Cell {
  int row;
  int column;
};
std::optional<Cell> cellAt(QPointF point, QSizeF size);
// Where a character is drawn in its cell (its top left), relative to the grid.
QPointF drawPosition(int row, int column, QSizeF size);

QString helpTitle();
QString helpText();

}  // namespace accent_grid
}  // namespace kestra
