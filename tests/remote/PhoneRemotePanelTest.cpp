/*
 * Checks the Qt panel that switches the phone remote from the Options menu, and the QR image it
 * shows. The panel test builds a real PhoneRemote on a session rig, bound to the loopback on a
 * port found free just before. It then drives the remote only through the panel's actions and
 * reads labels by object name. The QR test renders an image directly and checks its size and
 * colours pixel by pixel.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTcpServer>

#include "remote/PhoneRemote.h"
#include "remote/ui/PhoneRemotePanel.h"
#include "remote/ui/QrCodeImage.h"
#include "support/SessionRig.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// Binding to port 0 lets the system pick a free port. The probe closes when the function returns,
// leaving that port for the remote to take.
quint16 freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// A missing label yields a text naming it, so a failed comparison shows which label was not found.
QString labelText(const QWidget& panel, const char* name) {
  const auto* label = panel.findChild<QLabel*>(name);
  return label ? label->text() : QString("(no %1)").arg(name);
}

}  // namespace

TEST(PhoneRemotePanel, MenuSwitchShowsAddressesCodeAndQr) {
  SessionRig rig;
  rig.openWith({});
  // Dialogs raised while opening the session are cleared, so the final check sees only those
  // raised during the panel steps.
  rig.dialogs.clear();
  PhoneRemote remote(rig.session, rig.dialogs);
  remote.setBindAddress(QHostAddress::LocalHost);
  ASSERT_TRUE(remote.setPort(freePort()));
  PhoneRemotePanel panel(remote);
  QMenu options;
  panel.addMenuEntries(&options);
  EXPECT_EQ(options.actions().at(1)->text(), "Phone Remote");
  EXPECT_EQ(options.actions().at(2)->text(), "Phone Remote Port...");
  EXPECT_EQ(options.actions().at(3)->text(), "New Pairing Code");
  EXPECT_TRUE(panel.isHidden());
  EXPECT_FALSE(panel.switchAction()->isChecked());
  EXPECT_FALSE(panel.renewAction()->isEnabled());

  panel.switchAction()->trigger();
  ASSERT_TRUE(remote.isOn());
  EXPECT_FALSE(panel.isHidden());
  EXPECT_TRUE(panel.switchAction()->isChecked());
  EXPECT_TRUE(panel.renewAction()->isEnabled());
  // The addresses use the bound loopback address and the port the server actually holds.
  const QString base = QString("http://127.0.0.1:%1/").arg(remote.server().port());
  EXPECT_EQ(labelText(panel, "PhoneRemoteAddress"), "Phone remote: " + base + "remote");
  EXPECT_EQ(labelText(panel, "PhoneDisplayAddress"), "Dancers' phones: " + base + "display");
  EXPECT_EQ(labelText(panel, "PhoneRemoteCode"), "Pairing code: " + remote.pairingCode().grouped());
  const QPixmap qr = panel.findChild<QLabel*>("PhoneRemoteQr")->pixmap();
  ASSERT_FALSE(qr.isNull());
  EXPECT_EQ(qr.width(), qr.height());
  // Plain text only: a label never renders what it shows as markup.
  for (const QLabel* label : panel.findChildren<QLabel*>())
    if (!label->text().isEmpty()) EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();

  const QString before = labelText(panel, "PhoneRemoteCode");
  panel.renewAction()->trigger();
  // Renewing changes the code on show at once, without switching the remote off and on.
  EXPECT_NE(labelText(panel, "PhoneRemoteCode"), before);

  panel.switchAction()->trigger();
  EXPECT_FALSE(remote.isOn());
  EXPECT_TRUE(panel.isHidden());
  EXPECT_FALSE(panel.renewAction()->isEnabled());
  // No dialog came up across the whole sequence of on, renew and off.
  EXPECT_TRUE(rig.dialogs.texts().isEmpty());
}

TEST(PhoneRemotePanel, QrCodeHasItsQuietZoneAndModules) {
  // With scale 3 each module is drawn as 3 by 3 pixels, which is why the width must divide by 3.
  const QImage img = qr_code::image("http://192.168.1.20:8765/remote#code=ABCD2345", 3);
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.width(), img.height());
  EXPECT_EQ(img.width() % 3, 0);
  // Version 3 or so: between 29 and 45 modules with the quiet zone.
  EXPECT_GE(img.width() / 3, 21 + 8);
  EXPECT_LE(img.width() / 3, 41 + 8);
  // White border of four modules; the finder pattern's corner is black.
  for (int i = 0; i < img.width(); ++i) EXPECT_EQ(img.pixel(i, 0), qRgb(255, 255, 255));
  // A four-module quiet zone is 12 pixels at scale 3. So pixel (12,12) is the finder pattern's
  // corner and (11,11) is the last white pixel on the diagonal before it.
  EXPECT_EQ(img.pixel(4 * 3, 4 * 3), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(4 * 3 - 1, 4 * 3 - 1), qRgb(255, 255, 255));
}
