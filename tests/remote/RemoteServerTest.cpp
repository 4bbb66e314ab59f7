/*
 * Tests RemoteServer on its own over real loopback sockets. It covers pages and error answers to
 * raw HTTP, display sockets that only receive, and remote sockets that must pair with the
 * PairingCode before their commands are emitted. It also covers the limits on wrong codes, message
 * size, message rate and silence. The Rig listens on a system-chosen port, gives the server a
 * clock moved by hand, and collects each commandReceived string in order. Phones keep every JSON
 * message and note when the server closes them, so waits end on a close instead of running out the
 * five seconds.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

#include "remote/PairingCode.h"
#include "remote/RemoteServer.h"

using namespace kestra;

namespace {

// A phone: a WebSocket on the loopback that keeps what it was sent.
struct Phone {
  // The socket is constructed with the origin it presents in its handshake, empty by default.
  explicit Phone(const QString& url, const QString& origin = {}) : socket(origin) {
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
      messages.push_back(QJsonDocument::fromJson(text.toUtf8()).object());
    });
    QObject::connect(&socket, &QWebSocket::disconnected, [this] { closed = true; });
    socket.open(QUrl(url));
  }
  // Waits until the socket is either open or closed. A socket the server refuses, or closes during
  // the wait, counts as not connected.
  bool connected() { return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState || closed; }, 5000) && !closed; }
  // The first message of `type` after `from`, waiting for it.
  QJsonObject next(const QString& type, std::size_t from = 0) {
    QJsonObject found;
    QTest::qWaitFor([&] {
      for (std::size_t i = from; i < messages.size(); ++i)
        if (messages[i]["type"].toString() == type) {
          found = messages[i];
          return true;
        }
      // Returning closed ends the wait once the socket is gone, giving an empty object if that
      // type never came.
      return closed;
    }, 5000);
    return found;
  }
  bool waitClosed() { return QTest::qWaitFor([&] { return closed; }, 5000); }
  void sendJson(const QJsonObject& o) { socket.sendTextMessage(QString::fromUtf8(QJsonDocument(o).toJson())); }
  void pairWith(const QString& code) { sendJson({{"type", "pair"}, {"code", code}}); }

  QWebSocket socket;
  std::vector<QJsonObject> messages;
  bool closed = false;
};

// One plain request on its own connection; what came back.
QByteArray rawRequest(quint16 port, const QByteArray& request) {
  QTcpSocket s;
  s.connectToHost(QHostAddress::LocalHost, port);
  // A marker text on a failed connect makes the status-line check fail with it in the message.
  if (!s.waitForConnected(5000)) return "no connection";
  s.write(request);
  QByteArray answer;
  // Reads until the server closes the connection, so the answer holds everything sent. After five
  // seconds, whatever has arrived is returned.
  QTest::qWaitFor([&] {
    answer += s.readAll();
    return s.state() == QAbstractSocket::UnconnectedState;
  }, 5000);
  return answer + s.readAll();
}

struct Rig {
  Rig() {
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0)) << server.errorString().toStdString();
    server.setClock([this] { return clock; });
    QObject::connect(&server, &RemoteServer::commandReceived, [this](const QString& c) { commands << c; });
  }
  QString url(const char* path) const { return QString("ws://127.0.0.1:%1%2").arg(server.port()).arg(path); }

  PairingCode code;
  // The server is given the rig's code at construction, so renewing rig.code later changes what
  // the server checks against.
  RemoteServer server{code};
  QStringList commands;
  qint64 clock = 0;
};

}  // namespace

TEST(RemoteServer, DisplayPhonesGetTheStateAtOnceAndEveryChange) {
  Rig rig;
  // State published before anyone connects is kept and sent to each display when it joins.
  rig.server.publishState(R"({"type":"state","bigText":"Hambo"})");
  Phone a(rig.url("/ws/display")), b(rig.url("/ws/display"));
  ASSERT_TRUE(a.connected());
  ASSERT_TRUE(b.connected());
  EXPECT_EQ(a.next("state")["bigText"].toString(), "Hambo");
  EXPECT_EQ(b.next("state")["bigText"].toString(), "Hambo");
  EXPECT_EQ(rig.server.displayClientCount(), 2);

  rig.server.publishState(R"({"type":"state","bigText":"Lesnoto"})");
  rig.server.publishTick(R"({"type":"tick","progress":0.5})");
  // Starting from index 1 skips the Hambo state each display got on joining.
  EXPECT_EQ(a.next("state", 1)["bigText"].toString(), "Lesnoto");
  EXPECT_DOUBLE_EQ(b.next("tick")["progress"].toDouble(), 0.5);

  // The display's socket takes no orders. Frames are handled in order, so
  // once the ping after them is answered they have been seen.
  a.sendJson({{"type", "command"}, {"code", "4"}});
  a.pairWith(rig.code.code());
  a.sendJson({{"type", "command"}, {"code", "4"}});
  bool pong = false;
  QObject::connect(&a.socket, &QWebSocket::pong, [&] { pong = true; });
  a.socket.ping();
  ASSERT_TRUE(QTest::qWaitFor([&] { return pong; }, 5000));
  // Neither a command on the display path, nor a pair message followed by another command there,
  // is emitted. The socket is not closed for trying.
  EXPECT_TRUE(rig.commands.isEmpty());
  EXPECT_FALSE(a.closed);
}

TEST(RemoteServer, TheRemoteNeedsThePairingCode) {
  Rig rig;
  rig.server.publishState(R"({"type":"state","bigText":"Hambo"})");
  {
    Phone p(rig.url("/ws/remote"));
    ASSERT_TRUE(p.connected());
    p.sendJson({{"type", "command"}, {"code", "4"}});
    // An unpaired command is refused with reason no-code, and the socket is then closed.
    const QJsonObject refused = p.next("refused");
    EXPECT_EQ(refused["reason"].toString(), "no-code");
    EXPECT_EQ(refused["text"].toString(), RemoteServer::kNoCodeText);
    EXPECT_TRUE(p.waitClosed());
    EXPECT_TRUE(p.next("state").isEmpty());  // nothing of the state before pairing
  }
  {
    Phone p(rig.url("/ws/remote"));
    ASSERT_TRUE(p.connected());
    p.pairWith("WRONG123");
    EXPECT_EQ(p.next("refused")["reason"].toString(), "wrong-code");
    EXPECT_TRUE(p.waitClosed());
  }
  EXPECT_TRUE(rig.commands.isEmpty());

  Phone p(rig.url("/ws/remote"));
  ASSERT_TRUE(p.connected());
  // The code in lower case with a space after the fourth character is accepted, as in the
  // PairingCode matching cases.
  p.pairWith(rig.code.code().toLower().insert(4, ' '));
  EXPECT_FALSE(p.next("paired").isEmpty());
  EXPECT_EQ(p.next("state")["bigText"].toString(), "Hambo");
  EXPECT_EQ(rig.server.pairedRemoteCount(), 1);
  // All eight codes are emitted, in the order they were sent.
  for (const char* code : {"4", "8", "1", "2", "3", "5", "6", "7"}) p.sendJson({{"type", "command"}, {"code", code}});
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig.commands.size() == 8; }, 5000));
  EXPECT_EQ(rig.commands, QStringList({"4", "8", "1", "2", "3", "5", "6", "7"}));

  // Codes the display's keys have but the phone does not, and nonsense.
  const std::size_t before = p.messages.size();
  // Five bad codes and one non-JSON frame each draw an error, six in all. None of them is emitted,
  // and the socket stays open.
  for (const char* code : {"11", "12", "12a", "9", ""}) p.sendJson({{"type", "command"}, {"code", code}});
  p.socket.sendTextMessage("not json");
  EXPECT_EQ(p.next("error", before)["text"].toString(), "Unknown command.");
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return std::count_if(p.messages.begin() + before, p.messages.end(),
                         [](const QJsonObject& m) { return m["type"] == "error"; }) == 6;
  }, 5000));
  EXPECT_EQ(rig.commands.size(), 8);
  EXPECT_FALSE(p.closed);
}

TEST(RemoteServer, WrongCodesAreRateLimited) {
  Rig rig;
  // Five wrong codes from the loopback address, each on a fresh connection, all recorded at clock
  // 0.
  for (int i = 0; i < 5; ++i) {
    Phone p(rig.url("/ws/remote"));
    ASSERT_TRUE(p.connected());
    p.pairWith("WRONG" + QString::number(i));
    EXPECT_EQ(p.next("refused")["reason"].toString(), "wrong-code");
  }
  // Now even the right code is not looked at.
  {
    Phone p(rig.url("/ws/remote"));
    ASSERT_TRUE(p.connected());
    p.pairWith(rig.code.code());
    const QJsonObject refused = p.next("refused");
    EXPECT_EQ(refused["reason"].toString(), "too-many-attempts");
    EXPECT_EQ(refused["text"].toString(), RemoteServer::kTooManyText);
  }
  // 60 001 ms after failures recorded at 0 puts the clock past a one-minute window, so the right
  // code pairs again.
  rig.clock += 60'001;
  Phone p(rig.url("/ws/remote"));
  ASSERT_TRUE(p.connected());
  p.pairWith(rig.code.code());
  EXPECT_FALSE(p.next("paired").isEmpty());
}

TEST(RemoteServer, ANewCodeLetsPairedPhonesGo) {
  Rig rig;
  Phone p(rig.url("/ws/remote"));
  ASSERT_TRUE(p.connected());
  p.pairWith(rig.code.code());
  ASSERT_FALSE(p.next("paired").isEmpty());
  Phone display(rig.url("/ws/display"));
  ASSERT_TRUE(display.connected());
  // dropPairedRemotes, called after renew, refuses each paired remote with the renewed text and
  // closes it. Displays are left open.
  rig.code.renew();
  rig.server.dropPairedRemotes();
  const QJsonObject refused = p.next("refused");
  EXPECT_EQ(refused["reason"].toString(), "wrong-code");
  EXPECT_EQ(refused["text"].toString(), RemoteServer::kRenewedText);
  EXPECT_TRUE(p.waitClosed());
  EXPECT_FALSE(display.closed);
  EXPECT_EQ(rig.server.pairedRemoteCount(), 0);
}

TEST(RemoteServer, RemoteFromAnotherSiteIsRefused) {
  Rig rig;
  // A handshake with another site's Origin is refused, either at the handshake or just after. One
  // giving the server's own http origin and port is accepted.
  Phone p(rig.url("/ws/remote"), "http://evil.example");
  EXPECT_TRUE(!p.connected() || p.waitClosed());
  Phone ours(rig.url("/ws/remote"), QString("http://127.0.0.1:%1").arg(rig.server.port()));
  ASSERT_TRUE(ours.connected());
  ours.pairWith(rig.code.code());
  EXPECT_FALSE(ours.next("paired").isEmpty());
}

TEST(RemoteServer, OversizedMessageAndUnknownSocketAreClosed) {
  Rig rig;
  Phone p(rig.url("/ws/remote"));
  ASSERT_TRUE(p.connected());
  // A frame ten characters over kMaxMessageBytes, all ASCII and so one byte each in UTF-8, gets
  // the socket closed.
  p.socket.sendTextMessage(QString(RemoteServer::kMaxMessageBytes + 10, 'x'));
  EXPECT_TRUE(p.waitClosed());
  // An unknown WebSocket path is refused at the handshake or closed right after.
  Phone other(rig.url("/ws/other"));
  EXPECT_TRUE(!other.connected() || other.waitClosed());
  // Neither disturbed the server.
  Phone d(rig.url("/ws/display"));
  EXPECT_TRUE(d.connected());
}

TEST(RemoteServer, PagesAndErrors) {
  Rig rig;
  const quint16 port = rig.server.port();
  struct Case {
    const char* name;
    QByteArray request;
    QByteArray statusLine;
  };
  // Climbing out of /assets, plain or percent-encoded, and the ":/" resource form all get 404. A
  // declared body too large gets 413 before any body is sent. A 20000-byte header line gets 431,
  // an upgrade missing its Connection header gets 400, and two pipelined requests get 400.
  const Case cases[] = {
      {"display", "GET /display HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200"},
      {"remote", "GET /remote HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200"},
      {"script", "GET /assets/remote.js HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200"},
      {"root", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 302"},
      {"unknown", "GET /nothing HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 404"},
      {"up and out", "GET /assets/../../../../etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 404"},
      {"encoded", "GET /assets/%2e%2e/%2e%2e/etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 404"},
      {"resource path", "GET /:/web/display.html HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 404"},
      {"post", "POST /remote HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\n\r\nabc", "HTTP/1.1 405"},
      {"body", "GET /display HTTP/1.1\r\nHost: x\r\nContent-Length: 100000000\r\n\r\n", "HTTP/1.1 413"},
      {"huge head", "GET /display HTTP/1.1\r\nX: " + QByteArray(20000, 'a') + "\r\n\r\n", "HTTP/1.1 431"},
      {"garbage", "\x16\x03\x01 hello\r\n\r\n", "HTTP/1.1 400"},
      {"half a handshake", "GET /ws/display HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\n\r\n", "HTTP/1.1 400"},
      {"other protocol", "GET /ws/display HTTP/1.1\r\nHost: x\r\nUpgrade: foo\r\nConnection: upgrade\r\n\r\n",
       "HTTP/1.1 400"},
      {"handshake elsewhere",
       "GET /ws/other HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n",
       "HTTP/1.1 404"},
      {"pipelined", "GET /display HTTP/1.1\r\nHost: x\r\n\r\nGET /remote HTTP/1.1\r\nHost: x\r\n\r\n",
       "HTTP/1.1 400"},
  };
  for (const Case& c : cases) {
    const QByteArray answer = rawRequest(port, c.request);
    EXPECT_TRUE(answer.startsWith(c.statusLine)) << c.name << ": " << answer.left(200).toStdString();
  }
  const QByteArray page = rawRequest(port, "GET /display HTTP/1.1\r\nHost: x\r\n\r\n");
  // Pages carry a content policy that allows only the server's own scripts, along with nosniff.
  EXPECT_TRUE(page.contains("Content-Security-Policy: default-src 'none'; script-src 'self'"));
  EXPECT_TRUE(page.contains("X-Content-Type-Options: nosniff"));
  EXPECT_TRUE(page.contains("text/html"));
  // The root redirects to /display.
  EXPECT_TRUE(rawRequest(port, "GET / HTTP/1.1\r\nHost: x\r\n\r\n").contains("Location: /display"));

  // After all that the phones are served as before.
  Phone d(rig.url("/ws/display"));
  EXPECT_TRUE(d.connected());
}

TEST(RemoteServer, AConnectionThatSaysNothingIsNotAnswered) {
  // Half a request: the server waits for the rest (and lets the socket go
  // after its deadline); meanwhile everyone else is served.
  Rig rig;
  QTcpSocket slow;
  slow.connectToHost(QHostAddress::LocalHost, rig.server.port());
  ASSERT_TRUE(slow.waitForConnected(5000));
  slow.write("GET /display HTTP/1.1\r\nHost: x\r\n");
  ASSERT_TRUE(slow.waitForBytesWritten(5000));
  // The slow connection's half request does not hold up another client.
  EXPECT_TRUE(rawRequest(rig.server.port(), "GET /remote HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 200"));
  // Nothing is answered before the blank line that ends the header.
  EXPECT_EQ(slow.bytesAvailable(), 0);
  slow.write("\r\n");
  // Once the blank line arrives, the waiting request is answered with the display page.
  EXPECT_TRUE(QTest::qWaitFor([&] { return slow.bytesAvailable() > 0 || slow.state() != QAbstractSocket::ConnectedState; }, 5000));
  EXPECT_TRUE(slow.readAll().startsWith("HTTP/1.1 200"));
}

TEST(RemoteServer, APortInUseIsReported) {
  Rig rig;
  PairingCode code;
  RemoteServer second(code);
  // A second server asked for the same port fails to listen and says why.
  EXPECT_FALSE(second.listen(QHostAddress::LocalHost, rig.server.port()));
  EXPECT_FALSE(second.errorString().isEmpty());
  EXPECT_FALSE(second.isListening());
}

TEST(RemoteServer, AStreamOfMessagesIsCutOff) {
  Rig rig;
  Phone d(rig.url("/ws/display"));
  ASSERT_TRUE(d.connected());
  // One message more than kMaxMessagesPerWindow, sent at once, gets the display socket closed.
  for (int i = 0; i <= RemoteServer::kMaxMessagesPerWindow; ++i) d.socket.sendTextMessage("x");
  EXPECT_TRUE(d.waitClosed());
  // A phone pressing buttons now and then stays.
  Phone p(rig.url("/ws/remote"));
  ASSERT_TRUE(p.connected());
  p.pairWith(rig.code.code());
  ASSERT_FALSE(p.next("paired").isEmpty());
  // The pair message and twenty commands are all accepted and emitted, and the phone stays open.
  for (int i = 0; i < 20; ++i) p.sendJson({{"type", "command"}, {"code", "7"}});
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig.commands.size() == 20; }, 5000));
  EXPECT_FALSE(p.closed);
}

TEST(RemoteServer, SilentPhonesAreLetGo) {
  Rig rig;
  Phone d(rig.url("/ws/display"));
  ASSERT_TRUE(d.connected());
  ASSERT_TRUE(QTest::qWaitFor([&] { return rig.server.displayClientCount() == 1; }, 5000));
  // Moving the clock past kSilenceLimitMs and running the ping timer by hand drops the display
  // that has sent nothing, and closes its socket.
  rig.clock += RemoteServer::kSilenceLimitMs + 1;
  rig.server.onPingTimer();
  EXPECT_EQ(rig.server.displayClientCount(), 0);
  EXPECT_TRUE(d.waitClosed());
}
