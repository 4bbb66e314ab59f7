/*
 * Paints a fixed count of rows pulled through the rowAt callback and turns mouse and drag events
 * into calls on the callbacks the owner sets. A press records the row, position and modifiers;
 * moving past the drag distance starts a drag carrying the row as a DragPayload. During a drag
 * over the widget, m_lineRow and m_lineBelow hold the insertion line that paintEvent draws. Drops
 * either hand file paths to onFilesDrop or a decoded payload to onDrop. Tooltips come from
 * tooltipFor.
 */
#include "programming/ui/QueueRowsWidget.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "programming/DanceColors.h"
#include "programming/ui/DragMime.h"
#include "programming/ui/StoredColor.h"

namespace kestra {
namespace {


}  // namespace

QueueRowsWidget::QueueRowsWidget(DragPayload::Source source, int rows, QWidget* parent)
    : QWidget(parent), m_source(source), m_rows(rows) {
  setAcceptDrops(true);
  setMouseTracking(true);
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(10);
  setFont(f);
}

void QueueRowsWidget::setPanelColor(const QColor& color) {
  m_panel = color;
  update();
}

// The floor of 1 prevents a division by zero in rowIndexAt when the widget is shorter than its row
// count. With height 300 and 29 rows, h = 10, and the last 10 pixels belong to no row.
int QueueRowsWidget::rowHeight() const { return std::max(1, height() / m_rows); }

QSize QueueRowsWidget::sizeHint() const {
  return {220, (fontMetrics().height() + 3) * m_rows};
}

QRect QueueRowsWidget::rowRect(int row) const {
  const int h = rowHeight();
  return {0, row * h, width(), h};
}

// Integer division truncates toward zero, so y from -9 to -1 still gives row 0. With h = 10 and 29
// rows, y = 295 gives 29, which returns -1.
int QueueRowsWidget::rowIndexAt(const QPoint& pos) const {
  const int row = pos.y() / rowHeight();
  return row >= 0 && row < m_rows ? row : -1;
}

// Calls rowAt, so that callback must be set before this runs.
int QueueRowsWidget::lastFilledRow() const {
  for (int r = m_rows - 1; r >= 0; --r)
    if (!rowAt(r).text.isEmpty()) return r;
  return -1;
}

// Example with 29 rows and row 4 as the last filled row: over row 10 this gives 5. With every row
// full (last = 28), min(29, 28) gives 28. On an empty list (last = -1), it gives 0.
int QueueRowsWidget::insertionRow(int row, const DragPayload&) const {
  // Over the empty rows the entry lands right after the last filled one.
  const int last = lastFilledRow();
  if (row > last) return std::min(last + 1, m_rows - 1);
  return row;
}

void QueueRowsWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), m_panel);
  for (int r = 0; r < m_rows; ++r) {
    const QRect box = rowRect(r).adjusted(1, 1, -1, -1);
    // Without a rowAt callback every row paints as empty.
    const QueueEntry e = rowAt ? rowAt(r) : QueueEntry{};
    if (isScrollMarker(r)) {
      QFont big = font();
      big.setPointSize(22);
      p.setFont(big);
      // Packs the panel colour as red + 256 green + 65536 blue, the stored format that blackTextOn
      // takes.
      p.setPen(dance_colors::blackTextOn(m_panel.red() + 256 * m_panel.green() + 65536 * m_panel.blue())
                   ? Qt::black
                   : Qt::white);
      p.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, e.text);
      continue;
    }
    // Empty rows are plain white, with no colour or text.
    if (e.text.isEmpty()) {
      p.fillRect(box, Qt::white);
      continue;
    }
    p.fillRect(box, storedColor(e.color));
    QFont f = font();
    f.setBold(e.bold);
    f.setStrikeOut(e.struck);
    p.setFont(f);
    p.setPen(dance_colors::blackTextOn(e.color) ? Qt::black : Qt::white);
    p.drawText(box.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, e.text);
  }
  if (m_lineRow >= 0) {
    const QRect r = rowRect(m_lineRow);
    const int y = m_lineBelow ? r.bottom() : r.top();
    // At row 0 the line starts at y = -1. The third pixel keeps two of them visible, as on other
    // rows.
    p.fillRect(QRect(0, y - 1, width(), m_lineRow == 0 ? 3 : 2), Qt::black);
  }
}

void QueueRowsWidget::mousePressEvent(QMouseEvent* event) {
  m_pressedRow = rowIndexAt(event->position().toPoint());
  m_pressModifiers = event->modifiers();
  m_pressPos = event->position().toPoint();
  // The row, position and modifiers are recorded for any button, but only the left button clicks.
  if (event->button() == Qt::LeftButton && m_pressedRow >= 0 && onClick) {
    onClick(m_pressedRow);
    Q_EMIT rowClicked(m_pressedRow);
  }
}

void QueueRowsWidget::mouseMoveEvent(QMouseEvent* event) {
  // The hover signal fires on every move over a normal row, dragging or not; scroll markers never
  // report.
  if (const int row = rowIndexAt(event->position().toPoint()); row >= 0 && !isScrollMarker(row))
    Q_EMIT pointerOverRow(row);
  if (!(event->buttons() & Qt::LeftButton) || m_pressedRow < 0) return;
  if ((event->position().toPoint() - m_pressPos).manhattanLength() <
      QApplication::startDragDistance())
    return;
  const int row = m_pressedRow;
  // Clearing the pressed row lets one press start at most one drag.
  m_pressedRow = -1;
  startDrag(row);
}

void QueueRowsWidget::startDrag(int row) {
  const QueueEntry e = rowAt(row);
  // Empty rows cannot be dragged.
  if (e.text.isEmpty()) return;
  const DragPayload payload{m_source, row, e.text, e.color, e.struck};
  auto* drag = new QDrag(this);
  drag->setMimeData(drag_mime::encode(payload));
  // A scroll-marker row is dragged with no floating label.
  if (!isScrollMarker(row)) {
    // The floating label: the text in the row's colour.
    const QSize size(fontMetrics().horizontalAdvance(e.text) + 10, fontMetrics().height() + 4);
    QPixmap label(size);
    label.fill(storedColor(e.color));
    QPainter lp(&label);
    lp.setFont(font());
    lp.setPen(dance_colors::blackTextOn(e.color) ? Qt::black : Qt::white);
    lp.drawText(label.rect(), Qt::AlignCenter, e.text);
    lp.end();
    drag->setPixmap(label);
    // The integer divisions give a hot spot of (53, 32).
    drag->setHotSpot(QPoint(800 / 15, 480 / 15));
  }
  // exec returns only when the drag is over; afterDrag then runs for every drag started here.
  drag->exec(Qt::MoveAction | Qt::CopyAction);
  if (afterDrag) afterDrag();
}

void QueueRowsWidget::dragEnterEvent(QDragEnterEvent* event) {
  // File drags are accepted only when onFilesDrop is set; anything else needs a payload that
  // decodes.
  if (onFilesDrop && drag_mime::droppedPaths(event->mimeData()))
    drag_mime::acceptAsCopy(event);
  else if (drag_mime::decode(event->mimeData()))
    event->acceptProposedAction();
}

void QueueRowsWidget::dragMoveEvent(QDragMoveEvent* event) {
  // A file drag puts the line above the row under the pointer, never below it, or shows no line
  // where there is no row.
  if (const auto files = onFilesDrop ? drag_mime::droppedPaths(event->mimeData()) : std::nullopt) {
    // Files go in where they are dropped.
    drag_mime::acceptAsCopy(event);
    if (fileDragLabelShown) m_fileLabel.follow(this, event->position().toPoint(), files->paths);
    const int line = rowIndexAt(event->position().toPoint());
    m_lineBelow = false;
    if (line != m_lineRow) {
      m_lineRow = line;
      update();
    }
    return;
  }
  const auto payload = drag_mime::decode(event->mimeData());
  if (!payload) return;
  event->acceptProposedAction();
  const int row = rowIndexAt(event->position().toPoint());
  int line = row < 0 ? -1 : insertionRow(row, *payload);
  // Within the same widget, the line goes below the target when the dragged row lies above it.
  // Example: dragging row 2 over row 6 draws the line under row 6.
  m_lineBelow = payload->source == m_source && line > payload->row;
  // No line appears above a scroll marker in row 0.
  if (line == 0 && isScrollMarker(0)) line = -1;
  if (line != m_lineRow) {
    m_lineRow = line;
    update();
  }
}

void QueueRowsWidget::dragLeaveEvent(QDragLeaveEvent*) {
  m_fileLabel.hide();
  m_lineRow = -1;
  update();
}

void QueueRowsWidget::dropEvent(QDropEvent* event) {
  m_fileLabel.hide();
  // The line is cleared before the callbacks, so it never stays on screen after a drop.
  m_lineRow = -1;
  update();
  if (const auto files = drag_mime::droppedPaths(event->mimeData()); files && onFilesDrop) {
    // Taken at once: the work goes on after the file manager's drag ended.
    const int row = rowIndexAt(event->position().toPoint());
    // A drop outside every row goes to the last row. If the callback returns false, the drop is
    // ignored.
    if (onFilesDrop(row < 0 ? m_rows - 1 : row, files->paths, files->notLocal))
      drag_mime::acceptAsCopy(event);
    else
      event->ignore();
    return;
  }
  const auto payload = drag_mime::decode(event->mimeData());
  if (!payload || !onDrop) return;
  event->acceptProposedAction();
  const QPoint pos = event->position().toPoint();
  const int row = rowIndexAt(pos);
  const QRect last = rowRect(m_rows - 1);
  // The flag is true only on the last row at or below its centre. Example: with h = 10 that row
  // spans y 280 to 289 and its centre is 284, so y = 286 gives true. A drop at y = 295 lands on
  // the last row with the flag false.
  onDrop(row < 0 ? m_rows - 1 : row, *payload, row == m_rows - 1 && pos.y() >= last.center().y());
}

bool QueueRowsWidget::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && tooltipFor) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int row = rowIndexAt(help->pos());
    const QString tip = row >= 0 ? tooltipFor(row) : QString();
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), tip, this);
    // Returning true keeps QWidget from handling the tooltip again.
    return true;
  }
  return QWidget::event(event);
}

}  // namespace kestra
