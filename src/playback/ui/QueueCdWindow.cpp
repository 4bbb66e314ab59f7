/*
 * Shows QueueCd's drives and track texts in a separate top-level window and passes choices back to
 * it. Picking a drive calls chooseDevice with its text, and clicking a track calls clickTrack with
 * its row. refresh rebuilds both lists on every QueueCd::changed signal, and any close emits
 * closed.
 */
#include "playback/ui/QueueCdWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "playback/QueueCd.h"

namespace kestra {

QueueCdWindow::QueueCdWindow(QueueCd& queueCd, QWidget* parent)
    : QWidget(parent, Qt::Window), m_queueCd(queueCd) {
  setObjectName(QStringLiteral("QueueCdWindow"));
  setWindowTitle(QStringLiteral("Queue CD"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Click the CD track."), this));
  m_drives = new QComboBox(this);
  m_tracks = new QListWidget(this);
  m_quit = new QPushButton(QStringLiteral("&Quit"), this);
  layout->addWidget(m_drives);
  layout->addWidget(m_tracks, 1);
  layout->addWidget(m_quit);
  connect(m_drives, &QComboBox::activated, this, [this](int index) {
    // Activations are ignored while refresh is rebuilding the combo box, so filling the list is
    // never taken as a choice.
    if (!m_refreshing) m_queueCd.chooseDevice(m_drives->itemText(index));
  });
  connect(m_tracks, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { m_queueCd.clickTrack(m_tracks->row(item)); });
  connect(m_quit, &QPushButton::clicked, this, &QWidget::close);
  connect(&queueCd, &QueueCd::changed, this, &QueueCdWindow::refresh);
  // The sizes are written as fifteenths; the width is at least 220 pixels.
  resize(std::max(2415 / 15, 220), 4875 / 15);
}

bool QueueCdWindow::openWindow() {
  // If QueueCd cannot open, the window closes at once and the caller gets false, which also emits
  // closed.
  if (!m_queueCd.open()) {
    close();
    return false;
  }
  // The window is centred on the primary screen's available area when there is one.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  show();
  raise();
  activateWindow();
  return true;
}

void QueueCdWindow::refresh() {
  m_refreshing = true;
  m_drives->clear();
  m_drives->addItems(m_queueCd.drives());
  // The current device is selected by text; a device that is not in the list leaves the selection
  // as the rebuild left it.
  m_drives->setCurrentText(m_queueCd.device());
  m_tracks->clear();
  m_tracks->addItems(m_queueCd.trackTexts());
  m_refreshing = false;
}

void QueueCdWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  Q_EMIT closed();
}

}  // namespace kestra
