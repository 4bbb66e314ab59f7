#include "app/ui/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/Session.h"
#include "programming/ui/NoticePanel.h"

namespace kestra {

MainWindow::MainWindow(Session& session, QWidget* parent)
    : QMainWindow(parent), m_session(session) {
  setObjectName(QStringLiteral("MainWindow"));
  QFont rows(QStringLiteral("Arial"));
  rows.setPointSize(font().pointSize());
  setFont(rows);

  m_menus[Menu::File] = menuBar()->addMenu(QStringLiteral("&File"));
  m_menus[Menu::Play] = menuBar()->addMenu(QStringLiteral("&Play"));
  m_menus[Menu::Options] = menuBar()->addMenu(QStringLiteral("&Options"));
  m_menus[Menu::Utilities] = menuBar()->addMenu(QStringLiteral("&Utilities"));
  m_menus[Menu::Favorites] = menuBar()->addMenu(QStringLiteral("Fa&vorites"));
  m_menus[Menu::Help] = menuBar()->addMenu(QStringLiteral("&Help"));

  QAction* exit = m_menus[Menu::File]->addAction(QStringLiteral("E&xit"));
  connect(exit, &QAction::triggered, this, &MainWindow::exitRequested);

  m_changeProgrammer = m_menus[Menu::Options]->addAction(QStringLiteral("Change Programmer"));
  m_changeProgrammer->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
  connect(m_changeProgrammer, &QAction::triggered, this, &MainWindow::changeProgrammerRequested);
  m_changeDatabase = m_menus[Menu::Options]->addAction(QStringLiteral("Change Database"));
  m_changeDatabase->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
  m_changeDatabase->setEnabled(session.changeDatabaseEnabled());
  connect(m_changeDatabase, &QAction::triggered, this, &MainWindow::changeDatabaseRequested);
  connect(&session, &Session::changeDatabaseEnabledChanged, m_changeDatabase, &QAction::setEnabled);
  m_duplicateWarning = m_menus[Menu::Options]->addAction(QStringLiteral("Duplicate Warning"));
  m_duplicateWarning->setCheckable(true);

  auto* central = new QWidget(this);
  auto* outer = new QVBoxLayout(central);
  auto* columns = new QHBoxLayout;
  outer->addLayout(columns, 1);
  // The columns share the width by fixed proportions: what their panels
  // show (a long name, a notice, the tabular view) never widens one of them
  // at the others' expense. Each keeps a floor for small windows.
  const auto column = [&](int stretch, int minimumWidth) {
    auto* holder = new QWidget(central);
    holder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    holder->setMinimumWidth(minimumWidth);
    auto* col = new QVBoxLayout(holder);
    col->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(holder, stretch);
    return col;
  };
  const auto area = [&](QVBoxLayout* col, Area a, int stretch) {
    auto* box = new QVBoxLayout;
    col->addLayout(box, stretch);
    m_areas[a] = box;
  };
  area(column(4, 540), Area::Selector, 1);
  area(column(1, 125), Area::Program, 1);
  area(column(1, 125), Area::Holder, 1);
  // The playlist editor takes the room of Now Playing and Played Earlier
  // while it is open: two pages of one stack, so that nothing else moves.
  QVBoxLayout* right = column(3, 460);
  m_rightStack = new QStackedWidget(central);
  auto* sessionPage = new QWidget(m_rightStack);
  auto* sessionCol = new QVBoxLayout(sessionPage);
  sessionCol->setContentsMargins(0, 0, 0, 0);
  area(sessionCol, Area::Playing, 0);
  area(sessionCol, Area::PlayedEarlier, 0);
  auto* playlistPage = new QWidget(m_rightStack);
  auto* playlistCol = new QVBoxLayout(playlistPage);
  playlistCol->setContentsMargins(0, 0, 0, 0);
  area(playlistCol, Area::Playlist, 1);
  m_rightStack->addWidget(sessionPage);
  m_rightStack->addWidget(playlistPage);
  right->addWidget(m_rightStack, 1);
  area(right, Area::Notices, 0);

  auto* status = new QHBoxLayout;
  m_programmerLabel = new QLabel(this);
  m_programmerLabel->setObjectName(QStringLiteral("ProgrammerLabel"));
  m_dateLabel = new QLabel(QLocale().toString(QDate::currentDate(), QLocale::LongFormat), this);
  m_exitButton = new QPushButton(QStringLiteral("&Exit"), this);
  connect(m_exitButton, &QPushButton::clicked, this, &MainWindow::exitRequested);
  status->addWidget(m_programmerLabel);
  status->addStretch(1);
  status->addWidget(m_dateLabel);
  status->addWidget(m_exitButton);
  outer->addLayout(status);
  setCentralWidget(central);

  addPanel(Area::Notices, new NoticePanel(session.notices(), this));
  connect(&session.notices(), &NoticeBoard::timedOut, this, [this] {
    // A window the programmer types in (the Update window) keeps the keys.
    if (m_keysHeldElsewhere && m_keysHeldElsewhere()) return;
    focusSearchBox();
  });

  connect(&session, &Session::titleChanged, this, &MainWindow::refreshTitle);
  refreshTitle();
  resize(1280, 800);
}

void MainWindow::addPanel(Area area, QWidget* panel, int stretch) {
  m_areas.at(area)->addWidget(panel, stretch);
}

void MainWindow::showPlaylistArea(bool shown) { m_rightStack->setCurrentIndex(shown ? 1 : 0); }

bool MainWindow::playlistAreaShown() const { return m_rightStack->currentIndex() == 1; }

QAction* MainWindow::addMenuAction(Menu which, const QString& text, const QKeySequence& keys) {
  QAction* action = m_menus.at(which)->addAction(text);
  if (!keys.isEmpty()) {
    action->setShortcut(keys);
    action->setShortcutContext(Qt::ApplicationShortcut);
  }
  return action;
}

void MainWindow::refreshTitle() {
  setWindowTitle(m_session.mainWindowTitle());
  m_programmerLabel->setText(QStringLiteral("Programmer: ") + m_session.programmer());
}

void MainWindow::focusSearchBox() {
  if (!m_searchBox) return;
  // The keys may be with another of the program's windows (the display,
  // in front as a screen saver): this window comes to the front first.
  // Another program's window keeps the keys, and so does an open dialog,
  // and so does the display while a key or press there holds them (its
  // function keys play, pause ... and the display stays in front).
  if (isVisible() && !isActiveWindow() && QApplication::activeWindow() &&
      !QApplication::activeModalWidget() && !m_session.secondMonitor().keepFocusFlag()) {
    raise();
    activateWindow();
  }
  m_searchBox->setFocus();
  m_searchBox->selectAll();
}

void MainWindow::closeForShutdown() {
  m_closingForShutdown = true;
  close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (m_closingForShutdown || !m_closeGuard || m_closeGuard()) {
    event->accept();
    return;
  }
  event->ignore();
}

}  // namespace kestra
