#pragma once

#include <array>
#include <functional>

#include <QStringList>
#include <QWidget>

#include "core/WheelStep.h"
#include "programming/ui/FileDragLabel.h"

class QLabel;
class QScrollBar;

namespace kestra {

class Session;

// The Selector's 23 rows: an action box and the dance's name, coloured by
// the colour rule, bold when preferred, struck through when played, with
// the scroll bar shown only while the found list is longer.
class SelectorRowsWidget : public QWidget {
  Q_OBJECT
 public:
  explicit SelectorRowsWidget(Session& session, QWidget* parent = nullptr);

  QWidget* actionBox(int row) const;
  const FileDragLabel& fileDragLabel() const { return m_fileLabel; }
  // Files and folders from the file manager dropped on the rows (local
  // paths in drop order, the count of items that were no local files);
  // false when the drop is refused.
  std::function<bool(const QStringList& paths, int notLocal)> onFilesDrop;
  QLabel* nameLabel(int row) const;
  QScrollBar* scrollBar() const { return m_bar; }
  void refresh();

 Q_SIGNALS:
  // A name was clicked: the Update a dance window opens on it.
  void danceClicked(int databaseIndex);
  // The pointer moved over a name: the Holder's trash can goes away.
  void pointerOverName();
  // ... and the hover strip shows that row's dance.
  void pointerOverRow(int row);
  // A right press on a row's action box: the dance's information popup.
  void infoRequested(int databaseIndex, QWidget* actionBox);
  // The right button released there: the popup closes.
  void infoReleased();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  Session& m_session;
  std::array<QWidget*, 23> m_boxes{};
  std::array<QLabel*, 23> m_names{};
  QScrollBar* m_bar;
  QPoint m_dragStart;
  int m_dragRow = -1;
  WheelNotches m_wheel;
  FileDragLabel m_fileLabel;
};

}  // namespace kestra
