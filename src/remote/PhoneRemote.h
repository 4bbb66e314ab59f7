#pragma once

#include <functional>

#include <QHostAddress>
#include <QJsonObject>
#include <QObject>
#include <QTimer>

#include "remote/PairingCode.h"
#include "remote/RemoteServer.h"

namespace kestra {

class Dialogs;
class Session;

// The phone remote and the phones' Dance Hall Display: switched on and off
// from the Options menu (remembered in "phone_remote.txt"), on a port the
// programmer may choose. It sends the phones what the display shows
// whenever that changes, at most one tick of progress and clock every
// 100 ms, and hands their buttons to the sequencer as the display's
// function keys do.
class PhoneRemote : public QObject {
  Q_OBJECT
 public:
  static constexpr quint16 kDefaultPort = 8765;
  static constexpr int kTickIntervalMs = 100;
  static inline const QString kFileName = QStringLiteral("phone_remote.txt");

  PhoneRemote(Session& session, Dialogs& dialogs, QObject* parent = nullptr);

  // At start-up: on when the saved setting says so (a port in use is
  // reported), or bound where the command line says (not saved).
  void start();
  void startAt(const QHostAddress& address, quint16 port);

  // Where the menu's switch listens: every network of the machine, unless
  // the command line (or a test) names one address.
  void setBindAddress(const QHostAddress& address) { m_bindAddress = address; }

  bool isOn() const { return m_server.isListening(); }
  // The menu's switch: saved, and reported when the port cannot be had.
  bool setOn(bool on);
  quint16 savedPort() const { return m_port; }
  // A new port: saved; a running server moves to it.
  bool setPort(int port);
  void renewCode();

  const PairingCode& pairingCode() const { return m_code; }
  // Addresses for the phones ("http://192.168.1.20:8765/..."); empty when off.
  QString baseUrl() const;
  QString displayUrl() const;
  QString remoteUrl() const;  // with the pairing code in its fragment
  static QHostAddress lanAddress();

  RemoteServer& server() { return m_server; }

  // What a phone is told when its button came while the program waits for
  // an answer (and so did nothing).
  static const QString kBusyText;

  // Builds what the phones see now and sends what changed. The timers
  // call it; tests call it directly.
  void refresh();
  void setClock(std::function<qint64()> nowMs) { m_now = std::move(nowMs); }
  QTimer& refreshTimer() { return m_refreshTimer; }

  // The message when the server cannot listen.
  static QString cannotListenMessage(quint16 port, const QString& reason);

 Q_SIGNALS:
  // On or off, the address, or the pairing code changed.
  void changed();

 private:
  bool listenAt(const QHostAddress& address, quint16 port, bool report);
  void scheduleRefresh();
  void load();
  void save() const;
  qint64 now() const;

  Session& m_session;
  Dialogs& m_dialogs;
  PairingCode m_code;
  RemoteServer m_server;
  bool m_enabled = false;
  quint16 m_port = kDefaultPort;
  QHostAddress m_bindAddress = QHostAddress::Any;
  QJsonObject m_lastCore;
  QJsonObject m_lastTick;
  qint64 m_lastTickSent = -1'000'000;
  QTimer m_refreshTimer;
  std::function<qint64()> m_now;
};

}  // namespace kestra
