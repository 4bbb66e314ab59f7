#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>

#include "remote/AttemptLimiter.h"

class QWebSocket;

namespace kestra {

class PairingCode;

// The phones' server: the pages and their two WebSockets, /ws/display for
// anyone who can see the hall and /ws/remote for the programmer's phone,
// which must send the pairing code first. It runs on the main thread's
// event loop and never waits on a phone: writes are queued, and a phone
// that falls too far behind loses ticks, then its connection. Commands
// come out as the display's remote codes; what they do is the
// sequencer's business.
class RemoteServer : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxConnections = 200;        // sockets of every kind
  static constexpr int kMaxPerAddress = 32;          // from one address but the loopback
  static constexpr int kMaxMessagesPerWindow = 50;   // from one phone ...
  static constexpr qint64 kMessageWindowMs = 5'000;  // ... in this time
  static constexpr int kRequestTimeoutMs = 10'000;   // to send a request or pair
  static constexpr qint64 kMaxMessageBytes = 4096;   // from a phone
  static constexpr qint64 kTickBacklog = 64 * 1024;  // queued unsent: ticks are skipped
  static constexpr qint64 kDropBacklog = 1024 * 1024;  // ... and the phone is let go
  static constexpr int kPingIntervalMs = 15'000;
  static constexpr int kSilenceLimitMs = 45'000;
  static const QString kNoCodeText;
  static const QString kWrongCodeText;
  static const QString kTooManyText;
  static const QString kRenewedText;

  explicit RemoteServer(const PairingCode& code, QObject* parent = nullptr);
  ~RemoteServer() override;

  bool listen(const QHostAddress& address, quint16 port);
  void close();
  bool isListening() const;
  quint16 port() const;
  QHostAddress address() const;
  QString errorString() const { return m_error; }

  // The latest state goes to every phone now and to each new one.
  void publishState(const QByteArray& json);
  void publishTick(const QByteArray& json);
  // A new pairing code: the phones paired with the old one are let go.
  void dropPairedRemotes();

  int displayClientCount() const;
  int pairedRemoteCount() const;
  int connectionCount() const;
  int connectionsFrom(const QHostAddress& peer) const;

  // Carries out a phone's command; a non-empty answer is why it was not,
  // and goes back to that phone. Without a handler, commands are signalled.
  void setCommandHandler(std::function<QString(const QString& code)> handler) {
    m_commandHandler = std::move(handler);
  }

  // Milliseconds on a steady clock; tests pass their own.
  void setClock(std::function<qint64()> nowMs) { m_now = std::move(nowMs); }
  // Pings every phone and lets go of those silent for too long.
  void onPingTimer();

 Q_SIGNALS:
  void commandReceived(const QString& code);
  void clientsChanged();

 private:
  struct Client;
  class Front;
  class GuardedTcpServer;

  void takeWebSocket();
  void onText(Client* client, const QString& text);
  void pair(Client* client, const QString& code);
  void refuse(Client* client, const QString& reason, const QString& text);
  void send(Client* client, const QByteArray& json, bool isTick);
  // Every display phone and every paired remote.
  void sendToWatchers(const QByteArray& json, bool isTick);
  void removeClient(QWebSocket* socket);
  // Lets a phone go at once, whether or not its socket still says so.
  void drop(Client* client);
  bool admits(const QHostAddress& peer) const;
  bool originAllowed(const QWebSocket& socket) const;
  qint64 now() const;

  const PairingCode& m_code;
  std::unique_ptr<Front> m_front;
  GuardedTcpServer* m_tcp = nullptr;
  std::vector<std::unique_ptr<Client>> m_clients;
  AttemptLimiter m_limiter;
  QByteArray m_state;
  QString m_error;
  QTimer m_pingTimer;
  std::function<qint64()> m_now;
  std::function<QString(const QString&)> m_commandHandler;
};

}  // namespace kestra
