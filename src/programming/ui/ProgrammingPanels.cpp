/*
 * Creates the programming panels, places them in their areas of the main window, and wires the
 * signals that return focus to the search box and redraw struck-through rows. An application-wide
 * event filter tracks Shift, Escape and Delete for this window only. The shift flag is shared
 * state: the filter sets it on a bare Shift press, and the first row click that asks for it reads
 * and clears it through takeShiftFlag. The object's Qt parent is the window, so its lifetime
 * follows the window's.
 */
#include "programming/ui/ProgrammingPanels.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

#include "app/Session.h"
#include "app/ui/MainWindow.h"
#include "programming/ui/HolderPanel.h"
#include "programming/ui/PlayedEarlierPanel.h"
#include "programming/ui/PlaylistEditorPanel.h"
#include "programming/ui/ProgramPanel.h"
#include "programming/ui/QueueRowsWidget.h"
#include "programming/ui/TeachingPanel.h"

namespace kestra {

ProgrammingPanels::ProgrammingPanels(Session& session, MainWindow& window)
    : QObject(&window), m_session(session), m_window(window) {
  // One callback is shared by the Program, Holder and playlist panels, so whichever is clicked
  // first consumes the Shift press.
  const auto shift = [this] { return takeShiftFlag(); };
  m_program = new ProgramPanel(session, shift, &window);
  m_holder = new HolderPanel(session, shift, &window);
  m_played = new PlayedEarlierPanel(session, &window);
  window.addPanel(MainWindow::Area::Program, m_program, 1);
  window.addPanel(MainWindow::Area::Holder, m_holder, 1);
  window.addPanel(MainWindow::Area::PlayedEarlier, m_played);
  // The teaching zone under the Program rows, the teaching buttons under
  // the Holder's, of one height so that the rows stay side by side.
  m_teachingButtons = new TeachingButtons(session, &window);
  m_teachingZone = new TeachingZone(session, &window);
  // Both widgets get the buttons' preferred height, so the Program and Holder rows above them end
  // at the same line.
  const int height = m_teachingButtons->sizeHint().height();
  m_teachingButtons->setFixedHeight(height);
  m_teachingZone->setFixedHeight(height);
  window.addPanel(MainWindow::Area::Program, m_teachingZone);
  window.addPanel(MainWindow::Area::Holder, m_teachingButtons);
  m_playlist = new PlaylistEditorPanel(session, shift, &window);
  window.addPanel(MainWindow::Area::Playlist, m_playlist, 1);
  // The current open state is applied before connecting, so the layout matches the editor from the
  // start.
  showEditor(session.playlistEditor().isOpen());
  connect(&session.playlistEditor(), &PlaylistEditor::openChanged, this,
          &ProgrammingPanels::showEditor);
  connect(&session.playlistEditor(), &PlaylistEditor::focusSearchRequested, &window,
          &MainWindow::focusSearchBox);
  connect(&session.teaching(), &Teaching::focusSearchRequested, &window,
          &MainWindow::focusSearchBox);
  connect(&session.drops(), &QueueDrops::focusSearchRequested, &window, &MainWindow::focusSearchBox);
  connect(m_program->rows(), &QueueRowsWidget::rowClicked, &window, &MainWindow::focusSearchBox);
  connect(m_holder->rows(), &QueueRowsWidget::rowClicked, &window, &MainWindow::focusSearchBox);
  // Struck-through rows follow "Duplicate Warning" and every cross-out.
  const auto redrawRows = [this] {
    m_program->rows()->update();
    m_holder->rows()->update();
  };
  connect(window.duplicateWarningAction(), &QAction::triggered, this, redrawRows);
  connect(&session.sequencer(), &Sequencer::crossOutsChanged, this, redrawRows);
  connect(&session.selection(), &DatabaseSelection::crossOutsRestored, this, redrawRows);
  // An app-wide filter sees the key presses of every widget, whichever has focus.
  qApp->installEventFilter(this);
}

void ProgrammingPanels::showEditor(bool open) {
  // The frame takes the room of Now Playing and Played Earlier.
  m_window.showPlaylistArea(open);
  if (open) m_holder->scrollBar()->hide();
}

// Read-and-clear: a second call without a new Shift press returns false.
bool ProgrammingPanels::takeShiftFlag() {
  const bool was = m_shift;
  m_shift = false;
  return was;
}

bool ProgrammingPanels::eventFilter(QObject* watched, QEvent* event) {
  // Every path returns false, so keys still reach their widgets after this has looked at them.
  if (event->type() != QEvent::KeyPress) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  // Keys in other top-level windows, such as dialogs, are ignored.
  if (!widget || widget->window() != &m_window) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // Auto-repeat is skipped, so holding Delete deletes only once.
  if (key->isAutoRepeat()) return false;
  // The modifiers must be exactly Shift, so Shift pressed while Ctrl is held does not set the
  // flag.
  if (key->key() == Qt::Key_Shift && key->modifiers() == Qt::ShiftModifier) {
    m_shift = true;
  } else if (key->key() == Qt::Key_Escape) {
    m_session.queue().unselectAll();
    m_session.holder().unselectAll();
    // The playlist selection is cleared only while the editor is open.
    if (m_session.playlistEditor().isOpen()) m_session.playlist().unselectAll();
  } else if (key->key() == Qt::Key_Delete && !m_window.inPlaceEditOpen()) {
    // Key events reach every parent up to the window: act once.
    if (widget == QApplication::focusWidget() || widget == &m_window) m_session.drops().deleteSelected();
  }
  // The key is never consumed here.
  return false;
}

}  // namespace kestra
