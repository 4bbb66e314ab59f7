#pragma once

#include <array>

#include <QWidget>

#include "core/WheelStep.h"
#include "programming/PlayedLogView.h"

class QCheckBox;
class QLineEdit;
class QScrollBar;

namespace kestra {

class Session;

// "Played Earlier": ten boxes over the session's played list, a scroll bar
// once it is longer, and "Edit" to unlock the boxes.
class PlayedEarlierPanel : public QWidget {
  Q_OBJECT
 public:
  explicit PlayedEarlierPanel(Session& session, QWidget* parent = nullptr);

  QLineEdit* box(int i) const { return m_boxes[static_cast<std::size_t>(i)]; }
  QCheckBox* editBox() const { return m_edit; }
  QScrollBar* scrollBar() const { return m_bar; }
  const PlayedLogView& view() const { return m_view; }

 Q_SIGNALS:
  // "Edit" checked or unchecked (the display's screen-saver timer follows).
  void editingChanged(bool editing);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void redraw();

  Session& m_session;
  PlayedLogView m_view;
  std::array<QLineEdit*, PlayedLogView::kBoxes> m_boxes{};
  QScrollBar* m_bar;
  QCheckBox* m_edit;
  WheelNotches m_wheel;
};

}  // namespace kestra
