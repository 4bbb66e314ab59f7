/*
 * Serves the phone pages and their WebSockets. GuardedTcpServer admits each TCP connection, waits
 * for its request head and checks it with request_check. Only connections that pass reach Front,
 * an HTTP server that answers page requests and passes on socket upgrades. takeWebSocket turns
 * each socket into a Client. Remote clients must pair with the PairingCode, with attempts limited
 * per address. publishState and publishTick fan messages out to displays and paired remotes, and a
 * ping timer drops clients that have gone silent.
 */
#include "remote/RemoteServer.h"

#include <QAbstractHttpServer>
#include <QDeadlineTimer>
#include <QHash>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QWebSocket>

#include "remote/PairingCode.h"
#include "remote/RequestCheck.h"
#include "remote/WebAssets.h"

namespace kestra {

const QString RemoteServer::kNoCodeText = QStringLiteral(
    "This page needs the pairing code that Kestra Player shows in its main window while the phone "
    "remote is on (Options menu). Scan the QR code there, or type the code here.");
const QString RemoteServer::kWrongCodeText = QStringLiteral(
    "That is not the pairing code Kestra Player shows now. Check the code in its main window and try "
    "again.");
const QString RemoteServer::kTooManyText = QStringLiteral(
    "Too many wrong pairing codes. Wait a minute, then try again with the code shown in Kestra "
    "Player's main window.");
const QString RemoteServer::kRenewedText = QStringLiteral(
    "Kestra Player has a new pairing code. Scan the new QR code in its main window, or type the new "
    "code here.");

namespace {

// Pages may load scripts, styles and images only from this server and open sockets only to ws or
// wss. Forms, base URLs and framing are all forbidden.
constexpr char kPagePolicy[] =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self' ws: wss:; "
    "img-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
// The socket buffers this much of what a phone sends; the rest waits in
// the system until it is read.
constexpr qint64 kReadBuffer = 16 * 1024;
// If peek can return more than the longest allowed head, the check always sees enough to reject an
// overlong head instead of waiting for more data.
static_assert(kReadBuffer > request_check::kMaxHeadBytes, "a head too long is seen whole");

QByteArray plainError(int status, const QByteArray& reason) {
  // For 404 the body is "404 Not Found\n", which is 14 bytes, so Content-Length is 14.
  const QByteArray body = QByteArray::number(status) + ' ' + reason + '\n';
  QByteArray r = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                 "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\nConnection: close\r\n";
  if (status == 405) r += "Allow: GET\r\n";
  return r + "\r\n" + body;
}

QByteArray json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

}  // namespace

// lastHeard is compared with kSilenceLimitMs by the ping timer. windowStart and messagesInWindow
// rate-limit messages. address is the limiter key, and peer is the raw address used for connection
// counts.
struct RemoteServer::Client {
  QWebSocket* socket = nullptr;
  bool remote = false;   // /ws/remote, else /ws/display
  bool paired = false;
  QString address;
  QHostAddress peer;
  qint64 lastHeard = 0;
  qint64 windowStart = 0;
  int messagesInWindow = 0;
  QTimer* pairingDeadline = nullptr;  // the socket's child: it goes with it
};

// The pages. Each answer closes its connection: a request is checked before
// the parser sees it, and nothing may follow it on the same connection.
class RemoteServer::Front : public QAbstractHttpServer {
 public:
  using QAbstractHttpServer::QAbstractHttpServer;

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
    // For an upgrade request, the return value depends only on whether the path is one of the two
    // socket paths. Every other request gets one answer, and then its connection is closed.
    const QByteArray path = request.url().path(QUrl::FullyEncoded).toLatin1();
    // The check let through only a GET, or a whole handshake to a socket.
    if (!request.value("upgrade").isEmpty())
      return path == web_assets::kDisplaySocket || path == web_assets::kRemoteSocket;
    QHttpServerResponder responder = makeResponder(request, socket);
    if (path == "/favicon.ico") {
      // Browsers ask for it; there is none, and that is no error.
      responder.write({{"Content-Length", "0"}, {"Connection", "close"}},
                      QHttpServerResponder::StatusCode::NoContent);
    } else if (path == "/") {
      responder.write({{"Location", "/display"}, {"Content-Length", "0"}, {"Connection", "close"}},
                      QHttpServerResponder::StatusCode::Found);
    } else if (const auto asset = web_assets::find(path); asset) {
      const auto bytes = web_assets::load(*asset);
      if (!bytes) {
        responder.write(QByteArray("500 Internal Server Error\n"), "text/plain; charset=utf-8",
                        QHttpServerResponder::StatusCode::InternalServerError);
      } else {
        responder.write(*bytes,
                        {{"Content-Type", asset->contentType},
                         {"Content-Security-Policy", kPagePolicy},
                         {"X-Content-Type-Options", "nosniff"},
                         {"Referrer-Policy", "no-referrer"},
                         {"Cache-Control", "no-store"},
                         {"Connection", "close"}});
      }
    } else {
      responder.write(QByteArray("404 Not Found\n"),
                      {{"Content-Type", "text/plain; charset=utf-8"}, {"Connection", "close"}},
                      QHttpServerResponder::StatusCode::NotFound);
    }
    socket->disconnectFromHost();
    return true;
  }

  void missingHandler(const QHttpServerRequest&, QTcpSocket* socket) override {
    // Writes a raw response, because this handler is given no responder.
    socket->write(plainError(404, "Not Found"));
    socket->disconnectFromHost();
  }
};

// Holds each new connection back until its request head has arrived and
// passed the checks; only then does the HTTP server get it.
class RemoteServer::GuardedTcpServer : public QTcpServer {
 public:
  GuardedTcpServer(RemoteServer& owner) : QTcpServer(&owner), m_owner(owner) {}
  int guarded() const { return m_guarded; }
  int guardedFrom(const QHostAddress& peer) const { return m_guardedFrom.value(peer.toString()); }

 protected:
  // The socket is created here and stays uncounted until admitted. From then on it counts in
  // m_guarded and m_guardedFrom until release runs.
  void incomingConnection(qintptr handle) override {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
      socket->deleteLater();
      return;
    }
    // admits counts both guarded sockets and WebSocket clients, so one peer cannot open many
    // half-sent requests either.
    if (!m_owner.admits(socket->peerAddress())) {
      socket->abort();
      socket->deleteLater();
      return;
    }
    socket->setReadBufferSize(kReadBuffer);
    ++m_guarded;
    const QString from = socket->peerAddress().toString();
    ++m_guardedFrom[from];
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    deadline->start(kRequestTimeoutMs);
    QPointer<QTcpSocket> guardedSocket(socket);
    // release stops the deadline and disconnects both handlers. That lets it run at most once per
    // socket: after a timeout, the abort's disconnected signal no longer reaches the handler
    // below.
    const auto release = [this, socket, deadline, from] {
      deadline->stop();
      QObject::disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
      QObject::disconnect(socket, &QTcpSocket::disconnected, this, nullptr);
      --m_guarded;
      if (--m_guardedFrom[from] <= 0) m_guardedFrom.remove(from);
    };
    connect(deadline, &QTimer::timeout, this, [socket, release] {
      release();
      socket->abort();
      socket->deleteLater();
    });
    connect(socket, &QTcpSocket::disconnected, this, [socket, release] {
      release();
      socket->deleteLater();
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, release] {
      if (!socket->isOpen()) return;
      // peek leaves the bytes in the socket, so after a pass the HTTP server parses the request
      // from its first byte.
      RequestVerdict v = request_check::inspect(socket->peek(kReadBuffer));
      if (v.kind == RequestVerdict::Kind::Pass && v.webSocketUpgrade) {
        const QByteArray path = request_check::pathOf(v.target);
        if (path != web_assets::kDisplaySocket && path != web_assets::kRemoteSocket) {
          v.kind = RequestVerdict::Kind::Reject;
          v.status = 404;
          v.reason = "Not Found";
        }
      }
      // The buffer holds more than the longest head, so a head that has
      // not ended there is refused by the check rather than left waiting.
      if (v.kind == RequestVerdict::Kind::Incomplete) return;
      release();
      if (v.kind == RequestVerdict::Kind::Reject) {
        // The unread request is discarded before the error is written, and the socket deletes
        // itself once the close completes.
        socket->readAll();
        socket->write(plainError(v.status, v.reason));
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        return;
      }
      // The HTTP server reads the request from the start.
      addPendingConnection(socket);
      Q_EMIT newConnection();
      // The request bytes are already buffered and no new readyRead would announce them. This
      // queued signal makes the HTTP server read them.
      QMetaObject::invokeMethod(socket, &QTcpSocket::readyRead, Qt::QueuedConnection);
    });
  }

 private:
  RemoteServer& m_owner;
  int m_guarded = 0;
  QHash<QString, int> m_guardedFrom;
};

RemoteServer::RemoteServer(const PairingCode& code, QObject* parent)
    : QObject(parent), m_code(code) {
  m_pingTimer.setInterval(kPingIntervalMs);
  connect(&m_pingTimer, &QTimer::timeout, this, &RemoteServer::onPingTimer);
}

RemoteServer::~RemoteServer() { close(); }

qint64 RemoteServer::now() const {
  if (m_now) return m_now();
  return QDeadlineTimer::current().deadline();  // the steady clock, in ms
}

bool RemoteServer::listen(const QHostAddress& address, quint16 port) {
  // Any previous listener and its clients are torn down first, so each listen starts fresh.
  close();
  m_front = std::make_unique<Front>();
  m_tcp = new GuardedTcpServer(*this);
  if (!m_tcp->listen(address, port)) {
    m_error = m_tcp->errorString();
    // On failure the error string is kept for errorString, and both objects are destroyed, so
    // isListening reports false.
    delete m_tcp;
    m_tcp = nullptr;
    m_front.reset();
    return false;
  }
  m_error.clear();
  m_front->bind(m_tcp);
  connect(m_front.get(), &QAbstractHttpServer::newWebSocketConnection, this, &RemoteServer::takeWebSocket);
  m_pingTimer.start();
  return true;
}

void RemoteServer::close() {
  m_pingTimer.stop();
  for (const auto& c : m_clients) {
    // Cutting the link to this server first stops the abort's disconnected signal from calling
    // removeClient while m_clients is being iterated.
    c->socket->disconnect(this);
    c->socket->abort();
    c->socket->deleteLater();
  }
  const bool hadClients = !m_clients.empty();
  m_clients.clear();
  if (m_tcp) {
    m_tcp->close();
    // Binding may have made the listener the HTTP server's child; it goes
    // with the front then, else here. Held connections go with it.
    QPointer<GuardedTcpServer> tcp(m_tcp);
    m_tcp = nullptr;
    m_front.reset();
    // If reset already destroyed the listener as the front's child, the QPointer is null here and
    // deleting it does nothing.
    delete tcp.data();
  }
  // clientsChanged is emitted only when clients were actually dropped.
  if (hadClients) Q_EMIT clientsChanged();
}

bool RemoteServer::isListening() const { return m_tcp && m_tcp->isListening(); }
quint16 RemoteServer::port() const { return m_tcp ? m_tcp->serverPort() : 0; }
QHostAddress RemoteServer::address() const { return m_tcp ? m_tcp->serverAddress() : QHostAddress(); }

int RemoteServer::displayClientCount() const {
  return static_cast<int>(std::count_if(m_clients.begin(), m_clients.end(), [](const auto& c) { return !c->remote; }));
}

int RemoteServer::pairedRemoteCount() const {
  return static_cast<int>(std::count_if(m_clients.begin(), m_clients.end(), [](const auto& c) { return c->paired; }));
}

int RemoteServer::connectionCount() const {
  // Connections still being checked count alongside open WebSockets.
  return static_cast<int>(m_clients.size()) + (m_tcp ? m_tcp->guarded() : 0);
}

int RemoteServer::connectionsFrom(const QHostAddress& peer) const {
  const auto n = std::count_if(m_clients.begin(), m_clients.end(),
                               [&](const auto& c) { return c->peer.isEqual(peer); });
  return static_cast<int>(n) + (m_tcp ? m_tcp->guardedFrom(peer) : 0);
}

bool RemoteServer::admits(const QHostAddress& peer) const {
  // One device on the network cannot take every place; the machine itself
  // (a benchmark's fifty displays) is trusted.
  if (connectionCount() >= kMaxConnections) return false;
  // The total cap applies to every peer, loopback included. Only the per-address cap exempts
  // loopback.
  return peer.isLoopback() || connectionsFrom(peer) < kMaxPerAddress;
}

bool RemoteServer::originAllowed(const QWebSocket& socket) const {
  // A browser names the page that opened the socket; only our own pages
  // may drive the player. Programs that send no origin are let through:
  // they need the code like anyone.
  const QString origin = socket.origin();
  if (origin.isEmpty()) return true;
  const QUrl from(origin);
  const QUrl to = socket.requestUrl();
  return from.scheme() == QLatin1String("http") && from.host().compare(to.host(), Qt::CaseInsensitive) == 0 &&
         from.port(80) == to.port(80);
}

void RemoteServer::takeWebSocket() {
  while (m_front && m_front->hasPendingWebSocketConnections()) {
    // Ownership moves from the unique pointer to this server as parent. The socket is deleted
    // later with deleteLater.
    QWebSocket* socket = m_front->nextPendingWebSocketConnection().release();
    if (!socket) break;
    socket->setParent(this);
    const QString path = socket->requestUrl().path();
    const bool display = path == QLatin1String(web_assets::kDisplaySocket);
    const bool remote = path == QLatin1String(web_assets::kRemoteSocket);
    // Admission is checked again because, after release, this socket was counted neither as
    // guarded nor as a client.
    if ((!display && !remote) || (remote && !originAllowed(*socket)) || !admits(socket->peerAddress())) {
      socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
      socket->deleteLater();
      continue;
    }
    socket->setMaxAllowedIncomingFrameSize(kMaxMessageBytes);
    socket->setMaxAllowedIncomingMessageSize(kMaxMessageBytes);
    socket->setReadBufferSize(kReadBuffer);
    auto client = std::make_unique<Client>();
    Client* c = client.get();
    c->socket = socket;
    c->remote = remote;
    c->peer = socket->peerAddress();
    // Remote clients are rate-limited by the limiter key, so every address in one IPv6 /64 shares
    // one count.
    c->address = AttemptLimiter::keyFor(c->peer);
    c->lastHeard = now();
    c->windowStart = c->lastHeard;
    m_clients.push_back(std::move(client));
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { removeClient(socket); });
    // These handlers capture the raw Client pointer. removeClient disconnects the socket from this
    // server, so none of them runs after the Client is freed.
    connect(socket, &QWebSocket::textMessageReceived, this, [this, c](const QString& text) { onText(c, text); });
    connect(socket, &QWebSocket::binaryMessageReceived, this, [c] {
      c->socket->close(QWebSocketProtocol::CloseCodeDatatypeNotSupported);
    });
    connect(socket, &QWebSocket::pong, this, [this, c] { c->lastHeard = now(); });
    // A phone gone during the handshake said so before anyone listened.
    if (socket->state() != QAbstractSocket::ConnectedState) {
      // The client was already added to the list, so drop also takes it off and deletes the
      // socket.
      drop(c);
      continue;
    }
    if (remote) {
      // A phone that never says its code does not keep a place.
      c->pairingDeadline = new QTimer(socket);
      c->pairingDeadline->setSingleShot(true);
      // kRequestTimeoutMs is the time a remote has to pair. Paired clients ignore the timeout.
      connect(c->pairingDeadline, &QTimer::timeout, this, [this, c] {
        if (!c->paired) refuse(c, QStringLiteral("no-code"), kNoCodeText);
      });
      c->pairingDeadline->start(kRequestTimeoutMs);
    } else if (!m_state.isEmpty()) {
      // A new display gets the last full state straight away instead of waiting for the next
      // change.
      send(c, m_state, false);
    }
    Q_EMIT clientsChanged();
  }
}

void RemoteServer::removeClient(QWebSocket* socket) {
  const auto it = std::find_if(m_clients.begin(), m_clients.end(), [socket](const auto& c) { return c->socket == socket; });
  // A socket that was already removed, for example by drop, is ignored, so a second call does
  // nothing.
  if (it == m_clients.end()) return;
  if ((*it)->pairingDeadline) (*it)->pairingDeadline->stop();
  m_clients.erase(it);
  socket->disconnect(this);
  socket->deleteLater();
  Q_EMIT clientsChanged();
}

void RemoteServer::drop(Client* c) {
  QWebSocket* socket = c->socket;
  // abort can emit disconnected synchronously, which runs removeClient and frees c. That is why
  // the socket pointer is read first.
  socket->abort();  // may take it off the list already
  removeClient(socket);
}

void RemoteServer::onText(Client* c, const QString& text) {
  const qint64 t = now();
  c->lastHeard = t;
  // A phone sends a button press now and then; a stream of messages is not
  // a phone and is not read any further.
  if (t - c->windowStart > kMessageWindowMs) {
    c->windowStart = t;
    c->messagesInWindow = 0;
  }
  if (++c->messagesInWindow > kMaxMessagesPerWindow) {
    drop(c);
    return;
  }
  if (!c->remote) return;  // the display page only listens
  // Text that is not a JSON object gives an empty object and so an empty type. An unpaired client
  // is then refused, and a paired one gets "Unknown command.".
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
  const QJsonObject message = doc.object();
  const QString type = message.value(QStringLiteral("type")).toString();
  if (!c->paired) {
    if (type != QLatin1String("pair")) {
      refuse(c, QStringLiteral("no-code"), kNoCodeText);
      return;
    }
    pair(c, message.value(QStringLiteral("code")).toString());
    return;
  }
  static const QStringList kCodes = {"1", "2", "3", "4", "5", "6", "7", "8"};
  const QString code = message.value(QStringLiteral("code")).toString();
  // Only the codes "1" to "8" are accepted, and only when the type is "command".
  if (type != QLatin1String("command") || !kCodes.contains(code)) {
    send(c, json({{QStringLiteral("type"), QStringLiteral("error")},
                  {QStringLiteral("text"), QStringLiteral("Unknown command.")}}),
         false);
    return;
  }
  // The signal is emitted for every valid command, even one the handler then refuses.
  Q_EMIT commandReceived(code);
  if (!m_commandHandler) return;
  const QString refusal = m_commandHandler(code);
  if (!refusal.isEmpty())
    send(c, json({{QStringLiteral("type"), QStringLiteral("error")}, {QStringLiteral("text"), refusal}}), false);
}

void RemoteServer::pair(Client* c, const QString& code) {
  const qint64 t = now();
  // While an address is blocked its codes are not even compared, so a
  // right guess in that time teaches nothing.
  if (m_limiter.blocked(c->address, t)) {
    refuse(c, QStringLiteral("too-many-attempts"), kTooManyText);
    return;
  }
  // An empty code is refused without being recorded as a failure.
  if (PairingCode::normalized(code).isEmpty()) {
    refuse(c, QStringLiteral("no-code"), kNoCodeText);
    return;
  }
  if (!m_code.matches(code)) {
    m_limiter.recordFailure(c->address, t);
    refuse(c, QStringLiteral("wrong-code"), kWrongCodeText);
    return;
  }
  m_limiter.recordSuccess(c->address);
  c->paired = true;
  if (c->pairingDeadline) c->pairingDeadline->stop();
  send(c, json({{QStringLiteral("type"), QStringLiteral("paired")}}), false);
  // A remote that has just paired gets the last full state, the same as a new display.
  if (!m_state.isEmpty()) send(c, m_state, false);
  Q_EMIT clientsChanged();
}

void RemoteServer::refuse(Client* c, const QString& reason, const QString& text) {
  // Marking the client unpaired first means it gets no more broadcasts while its socket is
  // closing.
  c->paired = false;
  if (c->pairingDeadline) c->pairingDeadline->stop();
  send(c, json({{QStringLiteral("type"), QStringLiteral("refused")},
                {QStringLiteral("reason"), reason},
                {QStringLiteral("text"), text}}),
       false);
  // Close code 4001 lies in the range left for applications, and the reason text matches the
  // "reason" field in the message.
  c->socket->close(static_cast<QWebSocketProtocol::CloseCode>(4001), reason);
}

void RemoteServer::send(Client* c, const QByteArray& message, bool isTick) {
  const qint64 backlog = c->socket->bytesToWrite();
  // A client that has fallen too far behind is dropped. A tick is skipped at a smaller backlog,
  // while a full state is still queued up to the drop limit.
  if (backlog > kDropBacklog) {
    drop(c);
    return;
  }
  if (isTick && backlog > kTickBacklog) return;
  c->socket->sendTextMessage(QString::fromUtf8(message));
}

void RemoteServer::publishState(const QByteArray& message) {
  // The stored state is sent to displays that join and remotes that pair later.
  m_state = message;
  sendToWatchers(message, false);
}

void RemoteServer::publishTick(const QByteArray& message) { sendToWatchers(message, true); }

void RemoteServer::sendToWatchers(const QByteArray& message, bool isTick) {
  // Sending may drop a phone, which takes it off the list.
  std::vector<Client*> targets;
  // The targets are collected first because send can drop a client and erase it from m_clients.
  for (const auto& c : m_clients)
    if (!c->remote || c->paired) targets.push_back(c.get());
  for (Client* c : targets) send(c, message, isTick);
}

void RemoteServer::dropPairedRemotes() {
  std::vector<Client*> paired;
  for (const auto& c : m_clients)
    if (c->paired) paired.push_back(c.get());
  // Refusing closes each socket, which can remove its client. That is why the list is copied
  // first.
  for (Client* c : paired) refuse(c, QStringLiteral("wrong-code"), kRenewedText);
}

void RemoteServer::onPingTimer() {
  const qint64 t = now();
  std::vector<Client*> all;
  for (const auto& c : m_clients) all.push_back(c.get());
  for (Client* c : all) {
    // Any message or pong updates lastHeard. A client silent for longer than kSilenceLimitMs is
    // dropped, and every other client is pinged.
    if (t - c->lastHeard > kSilenceLimitMs) drop(c);
    else c->socket->ping();
  }
}

}  // namespace kestra
