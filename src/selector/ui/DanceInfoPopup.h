#pragma once

#include <QPointer>
#include <QWidget>

class QPlainTextEdit;

namespace kestra {

struct DanceRecord;
class Session;

// The information popup of a right press on a Selector row's action box:
// all of the dance's data as plain text on blue, near the top left of the
// main window, with two lines to the pressed box. It closes when the right
// button is released, the window loses the keys, or Escape is pressed.
class DanceInfoPopup : public QWidget {
  Q_OBJECT
 public:
  // `window` is the main window; the popup and its lines stand over it.
  DanceInfoPopup(Session& session, QWidget* window);

  void showDanceInfo(const DanceRecord& dance, QWidget* actionBox);
  void closePopup();
  QPlainTextEdit* textBox() const { return m_text; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Session& m_session;
  QWidget* m_window;
  QPlainTextEdit* m_text;
  QWidget* m_lines;
  QPointer<QWidget> m_box;
};

}  // namespace kestra
