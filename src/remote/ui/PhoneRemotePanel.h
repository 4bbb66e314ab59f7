#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QMenu;

namespace kestra {

class PhoneRemote;

// The main window's corner for the phone remote, shown while it is on: the
// addresses for the programmer's phone and the dancers' phones, the
// pairing code, and a QR code that opens the remote already paired.
// It also adds the remote's entries to the Options menu.
class PhoneRemotePanel : public QWidget {
  Q_OBJECT
 public:
  PhoneRemotePanel(PhoneRemote& remote, QWidget* parent = nullptr);

  void addMenuEntries(QMenu* options);
  QAction* switchAction() const { return m_switch; }
  QAction* portAction() const { return m_port; }
  QAction* renewAction() const { return m_renew; }

  // Shows what the remote holds now.
  void refresh();
  // "Phone Remote Port...": asks for the port and applies it.
  void askForPort();

 private:
  PhoneRemote& m_remote;
  QLabel* m_remoteLine;
  QLabel* m_codeLine;
  QLabel* m_displayLine;
  QLabel* m_qr;
  QAction* m_switch = nullptr;
  QAction* m_port = nullptr;
  QAction* m_renew = nullptr;
};

}  // namespace kestra
