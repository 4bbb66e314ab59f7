#include <gtest/gtest.h>

#include <QTest>
#include <QWebSocket>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "remote/RemoteServer.h"
#include "support/PlayerProcess.h"

using namespace kestra;
using namespace kestra::test;

// Phones whose network goes in the middle of the WebSocket handshake (a
// reset right after the request, while the program answers it) must not
// keep a place: afterwards every place is still there for real phones.
TEST(RemoteServerBinary, HandshakesCutOffLeaveEveryPlaceFree) {
  TempDir dir;
  makeCollection(dir);
  PlayerProcess player(dir, {"choose Ann"}, {"--remote-listen", "127.0.0.1:0"});
  ASSERT_TRUE(player.waitFor("remote", [](const QString& v) { return v.startsWith("http://127.0.0.1:"); }))
      << player.lastStatus();
  const quint16 port = static_cast<quint16>(QUrl(player.value("remote")).port());
  const QByteArray handshake =
      "GET /ws/display HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
  for (int i = 0; i < 100; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    ASSERT_EQ(::send(fd, handshake.constData(), static_cast<size_t>(handshake.size()), 0), handshake.size());
    const linger reset{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(fd);
  }

  std::vector<std::unique_ptr<QWebSocket>> phones;
  int answered = 0, closed = 0;
  for (int i = 0; i < RemoteServer::kMaxConnections; ++i) {
    auto phone = std::make_unique<QWebSocket>();
    bool* got = new bool(false);
    QObject::connect(phone.get(), &QWebSocket::textMessageReceived, [&answered, got] {
      if (!*got) ++answered;
      *got = true;
    });
    QObject::connect(phone.get(), &QWebSocket::disconnected, [&closed] { ++closed; });
    QObject::connect(phone.get(), &QObject::destroyed, [got] { delete got; });
    phone->open(QUrl(QString("ws://127.0.0.1:%1/ws/display").arg(port)));
    phones.push_back(std::move(phone));
  }
  // Each phone is either served its first state or turned away.
  EXPECT_TRUE(QTest::qWaitFor([&] { return answered + closed >= RemoteServer::kMaxConnections; }, 30000))
      << answered << " served, " << closed << " turned away";
  EXPECT_EQ(answered, RemoteServer::kMaxConnections) << closed << " turned away";
}
