/*
 * Renames or moves one dance's file. openFor asks RenameMove to open the entry and fills the old
 * name and path, starting the new name and folder from them; "Make this change" hands the folder
 * chosen in the browser and the typed name to RenameMove::apply. finished reports true only when
 * the file was renamed; Quit and closing the window report false.
 */
#include "maintenance/ui/RenameMoveWindow.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Session.h"
#include "maintenance/ui/FolderBrowser.h"

namespace kestra {
namespace {

// Large labels stay on one line in a bigger font; the others wrap.
QLabel* framed(QWidget* parent, const QString& name, bool large) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  label->setWordWrap(!large);
  if (large) {
    QFont big = label->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    label->setFont(big);
  }
  return label;
}

// Sets the palette's Button colour and has the button fill its background.
void paintButton(QPushButton* b, const QColor& back) {
  b->setAutoFillBackground(true);
  QPalette pal = b->palette();
  pal.setColor(QPalette::Button, back);
  b->setPalette(pal);
}

}  // namespace

RenameMoveWindow::RenameMoveWindow(Session& session, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_session(session), m_mover(session) {
  setObjectName(QStringLiteral("RenameMoveWindow"));
  setWindowTitle(QStringLiteral("Rename or move a dance on your computer"));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("OLD file name:"), this), 0, 0);
  m_oldName = framed(this, QStringLiteral("oldName"), true);
  layout->addWidget(m_oldName, 0, 1);
  layout->addWidget(new QLabel(QStringLiteral("NEW file name:"), this), 1, 0);
  m_newName = new QLineEdit(this);
  m_newName->setObjectName(QStringLiteral("newName"));
  QFont big = m_newName->font();
  big.setPointSizeF(big.pointSizeF() * 1.4);
  m_newName->setFont(big);
  layout->addWidget(m_newName, 1, 1);
  layout->addWidget(new QLabel(QStringLiteral("Old Path:"), this), 2, 0);
  m_oldPath = framed(this, QStringLiteral("oldPath"), false);
  layout->addWidget(m_oldPath, 2, 1);
  layout->addWidget(new QLabel(QStringLiteral("New Path:"), this), 3, 0, Qt::AlignTop);
  m_browser = new FolderBrowser(this);
  // Only the drives and folders are used here.
  m_browser->fileList()->hide();
  layout->addWidget(m_browser, 3, 1);
  auto* note = new QLabel(
      QStringLiteral("Note:  Be careful if you are using both databases in this program and this dance "
                     "appears in both of them.  Updating the dance here will NOT update the other "
                     "database.  You will have to open the second database, remove the old name and add "
                     "it back using its new name and path."),
      this);
  note->setWordWrap(true);
  layout->addWidget(note, 4, 0, 1, 2);
  m_make = new QPushButton(QStringLiteral("&Make this change"), this);
  m_quit = new QPushButton(QStringLiteral("&Quit"), this);
  paintButton(m_make, QColor(0, 255, 0));
  paintButton(m_quit, QColor(255, 0, 0));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_make);
  buttons->addWidget(m_quit);
  layout->addLayout(buttons, 5, 0, 1, 2);

  connect(m_make, &QPushButton::clicked, this, &RenameMoveWindow::makeChange);
  connect(m_quit, &QPushButton::clicked, this, [this] {
    hide();
    Q_EMIT finished(false);
  });
}

bool RenameMoveWindow::openFor(int index) {
  // Any result other than Opened leaves the window hidden and returns false.
  if (m_mover.open(index) != RenameMove::OpenResult::Opened) return false;
  m_oldName->setText(m_mover.oldFileName());
  // The new name starts as the old one, so only the folder need change for a move.
  m_newName->setText(m_mover.oldFileName());
  m_oldPath->setText(m_mover.oldFolder());
  m_browser->setFolder(m_mover.oldFolder());
  show();
  raise();
  activateWindow();
  m_newName->setFocus();
  return true;
}

void RenameMoveWindow::makeChange() {
  // The folder is the browser's current one, as last chosen there.
  const RenameMove::Result result = m_mover.apply(m_browser->folder(), m_newName->text());
  // A file that cannot be found keeps the window open to choose again.
  if (result == RenameMove::Result::Missing) return;
  hide();
  // Results other than Missing close the window; only Renamed reports success.
  Q_EMIT finished(result == RenameMove::Result::Renamed);
}

void RenameMoveWindow::closeEvent(QCloseEvent* event) {
  // Closing from the title bar counts as no change made.
  event->accept();
  Q_EMIT finished(false);
}

}  // namespace kestra
