#pragma once

#include <QObject>

namespace kestra {

class MainWindow;
class Session;

// The main window's keys, handled before the focused control sees them:
// the Right and Left arrows jump 15 seconds in the playing dance.
class MainWindowKeys : public QObject {
  Q_OBJECT
 public:
  MainWindowKeys(Session& session, MainWindow& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Session& m_session;
  MainWindow& m_window;
};

}  // namespace kestra
