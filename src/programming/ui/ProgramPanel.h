#pragma once

#include <functional>

#include <QWidget>

namespace kestra {

class PanelHeading;
class QueueRowsWidget;
class Session;
class TrashCan;

// The Program queue on the main window: its heading, its 29 rows with the
// "Dance ends at" tooltip, and a trash can.
class ProgramPanel : public QWidget {
  Q_OBJECT
 public:
  ProgramPanel(Session& session, std::function<bool()> takeShiftFlag, QWidget* parent = nullptr);

  QueueRowsWidget* rows() const { return m_rows; }
  PanelHeading* heading() const { return m_heading; }
  TrashCan* trash() const { return m_trash; }
  // " Dance ends at: " + the clock time when row r will have played.
  QString endTooltip(int row) const;

 private:
  Session& m_session;
  PanelHeading* m_heading;
  QueueRowsWidget* m_rows;
  TrashCan* m_trash;
};

}  // namespace kestra
