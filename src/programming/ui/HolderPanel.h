#pragma once

#include <functional>

#include <QWidget>

#include "core/WheelStep.h"

class QScrollBar;

namespace kestra {

class PanelHeading;
class QueueRowsWidget;
class Session;
class TrashCan;

// The Holder on the main window: heading, 29 rows with the scroll markers,
// and the scroll bar that appears at the rows' right edge while there is
// more to see.
class HolderPanel : public QWidget {
  Q_OBJECT
 public:
  HolderPanel(Session& session, std::function<bool()> takeShiftFlag, QWidget* parent = nullptr);

  QueueRowsWidget* rows() const { return m_rows; }
  QScrollBar* scrollBar() const { return m_bar; }
  PanelHeading* heading() const { return m_heading; }
  TrashCan* trash() const { return m_trash; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh();

  Session& m_session;
  PanelHeading* m_heading;
  QueueRowsWidget* m_rows;
  QScrollBar* m_bar;
  TrashCan* m_trash;
  WheelNotches m_wheel;
};

}  // namespace kestra
