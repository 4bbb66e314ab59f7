/*
 * Filters every key press in the application, but acts only on one that reaches the main window's
 * focused control or the window itself. Arrow keys seek in the sequencer and still pass on.
 * Unmodified F12 sends a remote command. Ctrl+C, Ctrl+Shift+C and Ctrl+S clear the Selector. Page
 * Up and Page Down page the Selector unless the in-place edit box is open.
 */
#include "app/ui/MainWindowKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "app/Session.h"
#include "app/ui/MainWindow.h"

namespace kestra {

MainWindowKeys::MainWindowKeys(Session& session, MainWindow& window)
    : QObject(&window), m_session(session), m_window(window) {
  // The filter is installed on the application, so it sees keys for every window; it is a child of
  // the window, so it goes away with it.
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
  // Keypad and Meta bits are masked out, so the equality tests below still match on keys flagged
  // as keypad keys.
  const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier |
                                                         Qt::AltModifier);
  Selector& selector = m_session.selector();
  switch (key->key()) {
    // Returning false lets the focused control also handle the arrow after the seek.
    case Qt::Key_Right:
      m_session.sequencer().seekArrow(true);
      return false;
    case Qt::Key_Left:
      m_session.sequencer().seekArrow(false);
      return false;
    case Qt::Key_F12:
      if (mods == Qt::NoModifier) m_session.sequencer().remoteCommand(QStringLiteral("12"));
      // Only an unmodified F12 is consumed; Shift+F12 and the like go on to the control.
      return mods == Qt::NoModifier;
    case Qt::Key_C:
      // Reached only where the focused control keeps Ctrl+C (the menu
      // shortcut takes it everywhere else).
      if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        selector.superClear();
        return true;
      }
      if (mods == Qt::ControlModifier) {
        selector.clearMajorSelections();
        return true;
      }
      return false;
    case Qt::Key_S:
      if (mods == Qt::ControlModifier) {
        selector.superClear();
        return true;
      }
      return false;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      // The edit box keeps both keys while it is open.
      if (m_window.inPlaceEditOpen()) return false;
      if (key->key() == Qt::Key_PageUp) selector.pageUp();
      else selector.pageDown();
      return true;
    default:
      return false;
  }
}

}  // namespace kestra
