/*
 * A top-level window that takes a folder and a file name and passes them to ExportList::write,
 * with the playlist as the source instead of the Selector when asked. followEditor shows the
 * playlist check boxes only while the playlist editor is open, and it unticks them when the editor
 * is closed. It runs on the editor's openChanged signal, on each window activation and on each
 * showAndRefresh. accept checks the editor again and closes the window only after the write
 * succeeds.
 */
#include "selector/ui/ExportListWindow.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Session.h"
#include "selector/ExportList.h"

namespace kestra {
namespace {

// The source label switches between these two texts as the Use Playlist box is toggled.
const QString kSelectorText = QStringLiteral("Write db data for dances in Selector");
const QString kPlaylistText = QStringLiteral("Write db data for dances in Playlist");

}  // namespace

ExportListWindow::ExportListWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(session) {
  setObjectName(QStringLiteral("ExportListWindow"));
  setWindowTitle(QStringLiteral("Export Selected Dance List"));
  setMinimumWidth(420);
  auto* layout = new QVBoxLayout(this);
  auto* folderRow = new QHBoxLayout;
  // The folder starts as the session's data directory.
  m_folder = new QLineEdit(session.dataDir(), this);
  m_folder->setObjectName(QStringLiteral("exportFolder"));
  auto* browse = new QToolButton(this);
  browse->setText(QStringLiteral("..."));
  browse->setToolTip(QStringLiteral("Choose the folder"));
  folderRow->addWidget(m_folder, 1);
  folderRow->addWidget(browse);
  layout->addLayout(folderRow);
  auto* label = new QLabel(QStringLiteral("&File Name"), this);
  m_name = new QLineEdit(ExportList::kDefaultName, this);
  m_name->setObjectName(QStringLiteral("exportName"));
  // The buddy lets the label's Alt+F shortcut move the focus to the name box.
  label->setBuddy(m_name);
  layout->addWidget(label);
  layout->addWidget(m_name);
  m_source = new QLabel(kSelectorText, this);
  layout->addWidget(m_source);
  m_usePlaylist = new QCheckBox(QStringLiteral("&Use Playlist, not Selector"), this);
  m_onlyDances = new QCheckBox(QStringLiteral("Only show dances"), this);
  m_hint = new QLabel(
      QStringLiteral("Can export playlist dances when Playlist Editor is showing (Utilities menu)"),
      this);
  m_hint->setWordWrap(true);
  layout->addWidget(m_usePlaylist);
  layout->addWidget(m_onlyDances);
  layout->addWidget(m_hint);
  m_ok = new QPushButton(QStringLiteral("&OK"), this);
  m_ok->setDefault(true);
  layout->addWidget(m_ok, 0, Qt::AlignRight);

  connect(m_ok, &QPushButton::clicked, this, &ExportListWindow::accept);
  // Return in the name box works the same as OK.
  connect(m_name, &QLineEdit::returnPressed, this, &ExportListWindow::accept);
  connect(m_usePlaylist, &QCheckBox::toggled, this,
          [this](bool on) { m_source->setText(on ? kPlaylistText : kSelectorText); });
  connect(&session.playlistEditor(), &PlaylistEditor::openChanged, this,
          &ExportListWindow::followEditor);
  connect(browse, &QToolButton::clicked, this, [this] {
    const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("Export to folder"),
                                                          m_folder->text());
    // A cancelled dialog returns an empty string, and the folder is then left unchanged.
    if (dir.isEmpty()) return;
    m_folder->setText(dir);
    // After a folder is chosen, the name is selected so typing replaces it at once.
    m_name->setFocus();
    m_name->selectAll();
  });
  // This filter gives the name box the select-on-focus behavior handled in eventFilter.
  m_name->installEventFilter(this);
  // Sets which boxes are visible before the first show.
  followEditor();
}

void ExportListWindow::showAndRefresh(QWidget* over) {
  followEditor();
  // The window is centered over `over` only the first time; later shows keep wherever it was
  // moved. adjustSize runs first so that rect() has the laid-out size. For example, with `over`
  // centered at (500,400) and a 420x200 window, rect().center() is (209,99), so the window moves
  // to (291,301).
  if (over && !m_placed) {
    adjustSize();
    move(over->mapToGlobal(over->rect().center()) - rect().center());
    m_placed = true;
  }
  show();
  raise();
  activateWindow();
  m_name->setFocus();
  m_name->selectAll();
}

void ExportListWindow::followEditor() {
  const bool open = m_session.playlistEditor().isOpen();
  m_usePlaylist->setVisible(open);
  m_onlyDances->setVisible(open);
  m_hint->setVisible(!open);
  // Unticking also emits toggled, which sets the source label back to the Selector text.
  if (!open) m_usePlaylist->setChecked(false);
}

bool ExportListWindow::accept() {
  ExportList exporter(m_session);
  // A ticked box counts only while the editor is still open, in case it closed after the tick.
  const bool usePlaylist = m_usePlaylist->isChecked() && m_session.playlistEditor().isOpen();
  // On failure the window stays open and false is returned.
  if (!exporter.write(m_folder->text(), m_name->text(), usePlaylist, m_onlyDances->isChecked()))
    return false;
  close();
  return true;
}

bool ExportListWindow::event(QEvent* event) {
  // Activation re-checks the editor, which may have opened or closed while another window had the
  // focus.
  if (event->type() == QEvent::WindowActivate) followEditor();
  return QWidget::event(event);
}

bool ExportListWindow::eventFilter(QObject* watched, QEvent* event) {
  // The name is selected whenever the box gets the focus (after the click
  // that gave it, which would place the caret).
  if (watched == m_name && event->type() == QEvent::FocusIn)
    QTimer::singleShot(0, m_name, [this] { m_name->selectAll(); });
  return QWidget::eventFilter(watched, event);
}

}  // namespace kestra
