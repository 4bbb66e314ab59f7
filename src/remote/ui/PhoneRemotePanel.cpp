/*
 * Shows the phone remote's addresses, pairing code and QR code, and adds its actions to the
 * Options menu. The constructor lays out the labels and ties refresh() to the remote's changed
 * signal. addMenuEntries() may run later, so refresh() checks each action pointer first. Each
 * action changes the remote and then refreshes, so the panel and the menu always follow the
 * remote's own state.
 */
#include "remote/ui/PhoneRemotePanel.h"

#include <QAction>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPixmap>

#include "remote/PhoneRemote.h"
#include "remote/ui/QrCodeImage.h"

namespace kestra {

namespace {
// Plain text keeps an address or code from being read as rich-text markup, and selection lets the
// user copy it.
QLabel* plainLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}
}  // namespace

PhoneRemotePanel::PhoneRemotePanel(PhoneRemote& remote, QWidget* parent)
    : QWidget(parent), m_remote(remote) {
  setObjectName(QStringLiteral("PhoneRemotePanel"));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 4, 0, 0);
  m_remoteLine = plainLabel(this);
  m_remoteLine->setObjectName(QStringLiteral("PhoneRemoteAddress"));
  m_codeLine = plainLabel(this);
  m_codeLine->setObjectName(QStringLiteral("PhoneRemoteCode"));
  QFont big = m_codeLine->font();
  // The code line is bold and 1.5 times the label's point size, so it stands out for reading
  // aloud.
  big.setPointSizeF(big.pointSizeF() * 1.5);
  big.setBold(true);
  m_codeLine->setFont(big);
  m_displayLine = plainLabel(this);
  m_displayLine->setObjectName(QStringLiteral("PhoneDisplayAddress"));
  m_qr = new QLabel(this);
  m_qr->setObjectName(QStringLiteral("PhoneRemoteQr"));
  m_qr->setToolTip(QStringLiteral("Scan with the programmer's phone: it opens the remote, paired"));
  // The QR code spans the four rows of column 0. The empty fourth row stretches to keep the three
  // lines at the top, and column 1 takes the spare width.
  grid->addWidget(m_qr, 0, 0, 4, 1);
  grid->addWidget(m_remoteLine, 0, 1);
  grid->addWidget(m_codeLine, 1, 1);
  grid->addWidget(m_displayLine, 2, 1);
  grid->setRowStretch(3, 1);
  grid->setColumnStretch(1, 1);
  connect(&remote, &PhoneRemote::changed, this, &PhoneRemotePanel::refresh);
  refresh();
}

void PhoneRemotePanel::addMenuEntries(QMenu* options) {
  options->addSeparator();
  m_switch = options->addAction(QStringLiteral("Phone Remote"));
  m_switch->setCheckable(true);
  m_switch->setToolTip(QStringLiteral("Serve the remote and the dance display to phones on this network"));
  connect(m_switch, &QAction::triggered, this, [this](bool on) {
    m_remote.setOn(on);
    // Refreshing after setOn sets the check mark back from isOn(), so it stays unchecked if the
    // remote did not come on.
    refresh();
  });
  m_port = options->addAction(QStringLiteral("Phone Remote Port..."));
  connect(m_port, &QAction::triggered, this, &PhoneRemotePanel::askForPort);
  m_renew = options->addAction(QStringLiteral("New Pairing Code"));
  connect(m_renew, &QAction::triggered, this, [this] { m_remote.renewCode(); });
  refresh();
}

void PhoneRemotePanel::askForPort() {
  bool ok = false;
  // The dialog starts at the saved port and allows only 1024 to 65535. Cancelling leaves the port
  // as it was but still refreshes.
  const int port = QInputDialog::getInt(this, QStringLiteral("Phone Remote Port"),
                                        QStringLiteral("Port for the phone remote (1024 to 65535):"),
                                        m_remote.savedPort(), 1024, 65535, 1, &ok);
  if (ok) m_remote.setPort(port);
  refresh();
}

void PhoneRemotePanel::refresh() {
  const bool on = m_remote.isOn();
  // The actions stay null until addMenuEntries() has run.
  if (m_switch) m_switch->setChecked(on);
  if (m_renew) m_renew->setEnabled(on);
  setVisible(on);
  // While off, the labels keep their last texts, hidden.
  if (!on) return;
  const QString base = m_remote.baseUrl();
  m_remoteLine->setText(QStringLiteral("Phone remote: ") + base + QStringLiteral("remote"));
  m_codeLine->setText(QStringLiteral("Pairing code: ") + m_remote.pairingCode().grouped());
  m_displayLine->setText(QStringLiteral("Dancers' phones: ") + m_remote.displayUrl());
  // The QR code holds the remote URL at 3 pixels per module.
  m_qr->setPixmap(QPixmap::fromImage(qr_code::image(m_remote.remoteUrl(), 3)));
}

}  // namespace kestra
