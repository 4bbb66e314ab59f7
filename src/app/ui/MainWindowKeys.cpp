#include "app/ui/MainWindowKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "app/Session.h"
#include "app/ui/MainWindow.h"

namespace kestra {

MainWindowKeys::MainWindowKeys(Session& session, MainWindow& window)
    : QObject(&window), m_session(session), m_window(window) {
  qApp->installEventFilter(this);
}

bool MainWindowKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // Once per key: at the focused control (or the window itself).
  if (!widget || widget->window() != &m_window ||
      (widget != QApplication::focusWidget() && widget != &m_window))
    return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Right) m_session.sequencer().seekArrow(true);
  if (key->key() == Qt::Key_Left) m_session.sequencer().seekArrow(false);
  return false;
}

}  // namespace kestra
