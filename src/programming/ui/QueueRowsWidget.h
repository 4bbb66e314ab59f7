#pragma once

#include <functional>

#include <QWidget>

#include "programming/DragPayload.h"
#include "programming/QueueEntry.h"
#include "programming/ui/FileDragLabel.h"

namespace kestra {

// A fixed number of rows drawn from a provider, as the Program, Holder and
// playlist panels show them: background in the entry's colour, bold when
// selected, struck through when played. Rows can be clicked, dragged away
// and dropped on, with an insertion line while a drag is over them.
class QueueRowsWidget : public QWidget {
  Q_OBJECT
 public:
  QueueRowsWidget(DragPayload::Source source, int rows, QWidget* parent = nullptr);

  std::function<QueueEntry(int row)> rowAt;
  std::function<bool(int row)> isScrollMarker = [](int) { return false; };
  std::function<void(int row, const DragPayload&, bool lowerHalfOfLastRow)> onDrop;
  // Files and folders from the file manager dropped on a row (local paths
  // in drop order, and the count of items that were no local files); false
  // when the drop is refused.
  std::function<bool(int row, const QStringList& paths, int notLocal)> onFilesDrop;
  // Whether the label with the dragged files follows the pointer here.
  bool fileDragLabelShown = false;
  const FileDragLabel& fileDragLabel() const { return m_fileLabel; }
  std::function<void(int row)> onClick;
  std::function<QString(int row)> tooltipFor;
  // A drag that ended on no drop target of the program.
  std::function<void()> afterDrag;

  int rows() const { return m_rows; }
  // The keys held at the last press on a row (the playlist moves its bold
  // entries on a click with Shift or Ctrl).
  Qt::KeyboardModifiers pressModifiers() const { return m_pressModifiers; }
  int rowHeight() const;
  int rowIndexAt(const QPoint& pos) const;
  QRect rowRect(int row) const;
  // Where the insertion line would stand for a drag over `row`.
  int insertionRow(int row, const DragPayload& payload) const;
  void setPanelColor(const QColor& color);

 Q_SIGNALS:
  // After a click has been handled (the focus goes back to the search box).
  void rowClicked(int row);
  // The pointer moved over a row (the hover strip shows its dance).
  void pointerOverRow(int row);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool event(QEvent* event) override;
  QSize sizeHint() const override;

 private:
  int lastFilledRow() const;
  void startDrag(int row);

  DragPayload::Source m_source;
  int m_rows;
  int m_pressedRow = -1;
  Qt::KeyboardModifiers m_pressModifiers;
  QPoint m_pressPos;
  int m_lineRow = -1;  // the insertion line is drawn above this row
  bool m_lineBelow = false;
  QColor m_panel = QColor(240, 240, 240);
  FileDragLabel m_fileLabel;
};

}  // namespace kestra
