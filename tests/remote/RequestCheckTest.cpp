/*
 * Runs raw request bytes through request_check::inspect and checks its verdict. A verdict is Pass,
 * Incomplete (the head has not ended yet) or Reject, and a Reject carries an HTTP status and a
 * non-empty reason. The table covers size limits (431, 414), methods (405), bodies (413), syntax
 * (400) and versions (505). A second test checks WebSocket upgrade detection, the kept target, and
 * pathOf cutting the query and fragment.
 */
#include <gtest/gtest.h>

#include "remote/RequestCheck.h"

using namespace kestra;
using Kind = RequestVerdict::Kind;

TEST(RequestCheck, Verdicts) {
  // status is checked only for Reject rows; Pass and Incomplete rows give 0 just to fill the
  // field.
  struct Case {
    const char* name;
    QByteArray request;
    Kind kind;
    int status;
  };
  // A single header line of more than 9000 bytes, closed properly, which must still be refused for
  // size.
  const QByteArray big = "GET / HTTP/1.1\r\nX: " + QByteArray(9000, 'a') + "\r\n\r\n";
  // Seventy short header lines, each small, where the line count alone must trigger 431.
  const QByteArray manyLines = [] {
    QByteArray r = "GET / HTTP/1.1\r\n";
    for (int i = 0; i < 70; ++i) r += "X" + QByteArray::number(i) + ": 1\r\n";
    return r + "\r\n";
  }();
  const Case cases[] = {
      {"page", "GET /display HTTP/1.1\r\nHost: a\r\n\r\n", Kind::Pass, 0},
      {"bare line feeds", "GET /display HTTP/1.1\nHost: a\n\n", Kind::Pass, 0},
      {"half a head", "GET /display HTTP/1.1\r\nHost: a\r\n", Kind::Incomplete, 0},
      {"endless head", QByteArray(9000, 'G'), Kind::Reject, 431},
      {"huge header", big, Kind::Reject, 431},
      {"too many lines", manyLines, Kind::Reject, 431},
      {"post", "POST /remote HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", Kind::Reject, 405},
      {"head", "HEAD /display HTTP/1.1\r\n\r\n", Kind::Reject, 405},
      {"get with a body", "GET / HTTP/1.1\r\nContent-Length: 10\r\n\r\n", Kind::Reject, 413},
      {"chunked", "GET / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", Kind::Reject, 413},
      {"zero length", "GET / HTTP/1.1\r\nContent-Length: 0\r\n\r\n", Kind::Pass, 0},
      {"bad length", "GET / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", Kind::Reject, 400},
      {"long target", "GET /" + QByteArray(3000, 'a') + " HTTP/1.1\r\n\r\n", Kind::Reject, 414},
      {"no version", "GET /\r\n\r\n", Kind::Reject, 400},
      {"other protocol", "GET / SPDY/3\r\n\r\n", Kind::Reject, 400},
      {"absolute target", "GET http://evil/ HTTP/1.1\r\n\r\n", Kind::Reject, 400},
      {"control in target", QByteArray("GET /a\x01 HTTP/1.1\r\n\r\n"), Kind::Reject, 400},
      {"header without colon", "GET / HTTP/1.1\r\nNoColon\r\n\r\n", Kind::Reject, 400},
      {"space in header name", "GET / HTTP/1.1\r\nBad Name: 1\r\n\r\n", Kind::Reject, 400},
      {"binary junk", QByteArray("\x16\x03\x01\x02\x00\r\n\r\n", 9), Kind::Reject, 400},
      {"old version", "GET / HTTP/1.0\r\n\r\n", Kind::Pass, 0},
      {"unknown minor version", "GET / HTTP/1.9\r\n\r\n", Kind::Reject, 505},
      {"version with a tail", "GET / HTTP/1.1xyz\r\n\r\n", Kind::Reject, 505},
      {"second version", "GET / HTTP/2\r\n\r\n", Kind::Reject, 505},
      {"pipelined", "GET /display HTTP/1.1\r\n\r\nGET /remote HTTP/1.1\r\n\r\n", Kind::Reject, 400},
      {"upgrade without connection", "GET /ws/display HTTP/1.1\r\nUpgrade: websocket\r\n\r\n", Kind::Reject, 400},
      {"upgrade to another protocol",
       "GET / HTTP/1.1\r\nUpgrade: h2c\r\nConnection: Upgrade, HTTP2-Settings\r\n\r\n", Kind::Reject, 400},
      {"handshake without a key",
       "GET /ws/display HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n\r\n",
       Kind::Reject, 400},
  };
  // Each row's name is streamed into the failure message, so a failing case identifies itself.
  for (const Case& c : cases) {
    const RequestVerdict v = request_check::inspect(c.request);
    EXPECT_EQ(v.kind, c.kind) << c.name;
    if (c.kind == Kind::Reject) {
      EXPECT_EQ(v.status, c.status) << c.name;
      EXPECT_FALSE(v.reason.isEmpty()) << c.name;
    }
  }
}

TEST(RequestCheck, WebSocketUpgradeAndTarget) {
  // Matching must ignore case ("WebSocket"), and Upgrade must be found inside a comma list of
  // Connection tokens. A key and version 13 are both present.
  const RequestVerdict v = request_check::inspect(
      "GET /ws/remote?x=1 HTTP/1.1\r\nHost: a\r\nUpgrade: WebSocket\r\nConnection: keep-alive, Upgrade\r\n"
      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
  ASSERT_EQ(v.kind, Kind::Pass);
  EXPECT_TRUE(v.webSocketUpgrade);
  EXPECT_EQ(v.target, "/ws/remote?x=1");
  // pathOf cuts at the first '?' or '#', so both the query and a fragment are removed from the
  // path.
  EXPECT_EQ(request_check::pathOf(v.target), "/ws/remote");
  EXPECT_EQ(request_check::pathOf("/remote#code=AB"), "/remote");
  EXPECT_EQ(request_check::pathOf("/a?b#c"), "/a");
  // A plain GET with no Upgrade header passes without being marked as an upgrade.
  EXPECT_FALSE(request_check::inspect("GET / HTTP/1.1\r\nHost: a\r\n\r\n").webSocketUpgrade);
}
