/*
 * Screens the raw bytes of an HTTP request before any parser sees them. inspect() waits for the
 * blank line that ends the head. It then checks sizes, the request line, each header's name and
 * value, and the upgrade headers, in a fixed order, so the first failing check decides the status.
 * It returns Incomplete, a Reject with status and phrase, or a Pass carrying the target and
 * whether it is a whole WebSocket handshake.
 */
#include "remote/RequestCheck.h"

#include <QList>

namespace kestra::request_check {
namespace {

// Builds a Reject verdict whose reason is the status phrase given as a literal.
RequestVerdict reject(int status, const char* reason) {
  RequestVerdict v;
  v.kind = RequestVerdict::Kind::Reject;
  v.status = status;
  v.reason = reason;
  return v;
}

// The characters allowed in an HTTP token: letters, digits and these marks. A space or ':' makes a
// method or header name invalid.
bool isTokenChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(const QByteArray& s) {
  // An empty method or header name is refused here.
  if (s.isEmpty()) return false;
  for (const char c : s)
    if (!isTokenChar(c)) return false;
  return true;
}

// A header value: visible characters, blanks and tabs; bytes from 0x80
// are let through as opaque (a browser may send them in a cookie).
bool isFieldValue(const QByteArray& s) {
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    // Only control bytes other than tab, and DEL, fail. The unsigned cast keeps bytes from 0x80
    // from reading as negative and failing the test.
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

// The target is cut at whichever of '?' or '#' comes first, so "/remote?x#y" gives "/remote". A
// target with neither comes back whole.
QByteArray pathOf(const QByteArray& target) {
  qsizetype end = target.size();
  for (const char stop : {'?', '#'})
    if (const qsizetype at = target.indexOf(stop); at >= 0 && at < end) end = at;
  return target.left(end);
}

RequestVerdict inspect(const QByteArray& arrived) {
  // Bare line feeds are accepted as line ends, as most servers do.
  qsizetype headEnd = arrived.indexOf("\r\n\r\n");
  // The earlier of the two endings wins. headEnd is the index of the ending's first byte.
  if (const qsizetype lf = arrived.indexOf("\n\n"); lf >= 0 && (headEnd < 0 || lf < headEnd)) headEnd = lf;
  if (headEnd < 0) {
    // With no end yet, more may still come, unless the bytes already exceed the head limit, so an
    // endless head cannot keep growing.
    if (arrived.size() > kMaxHeadBytes) return reject(431, "Request Header Fields Too Large");
    return {};
  }
  if (headEnd > kMaxHeadBytes) return reject(431, "Request Header Fields Too Large");

  QList<QByteArray> lines = arrived.left(headEnd).split('\n');
  // Chopping a trailing '\r' after splitting on '\n' handles both kinds of line end.
  for (QByteArray& line : lines)
    if (line.endsWith('\r')) line.chop(1);
  // The request line is among the lines, hence minus one.
  if (lines.size() - 1 > kMaxHeaderLines) return reject(431, "Request Header Fields Too Large");

  const QList<QByteArray> parts = lines.first().split(' ');
  // An extra space in the request line gives four parts and is refused.
  if (parts.size() != 3 || !isToken(parts[0]) || !parts[2].startsWith("HTTP/"))
    return reject(400, "Bad Request");
  // Any version that starts with "HTTP/" but is neither 1.0 nor 1.1 gets 505 rather than 400.
  if (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0") return reject(505, "HTTP Version Not Supported");
  const QByteArray& method = parts[0];
  const QByteArray& target = parts[1];
  if (target.size() > kMaxTargetBytes) return reject(414, "URI Too Long");
  // Only origin-form targets starting with '/' pass; an absolute URL is refused.
  if (!target.startsWith('/') || !isFieldValue(target) || target.contains(' ') || target.contains('\t'))
    return reject(400, "Bad Request");

  bool upgradeAsked = false, upgrade = false, connectionUpgrade = false, key = false, version = false;
  bool hasBody = false;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray& line = lines[i];
    const qsizetype colon = line.indexOf(':');
    // A line with no colon, or with an empty name, is refused. A line that starts with a blank
    // fails the token check below.
    if (colon <= 0) return reject(400, "Bad Request");
    const QByteArray name = line.left(colon).toLower();
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (!isToken(name) || !isFieldValue(value)) return reject(400, "Bad Request");
    if (name == "content-length") {
      bool ok = false;
      const qlonglong length = value.toLongLong(&ok);
      // A length that is not a number, or is negative, is refused; zero means no body.
      if (!ok || length < 0) return reject(400, "Bad Request");
      hasBody = hasBody || length > 0;
    } else if (name == "transfer-encoding") {
      // Any Transfer-Encoding counts as a body, whatever its value.
      hasBody = true;
    } else if (name == "upgrade") {
      upgradeAsked = true;
      // A later Upgrade header overrides an earlier one.
      upgrade = value.compare("websocket", Qt::CaseInsensitive) == 0;
    } else if (name == "connection") {
      // Connection may list several tokens, such as "keep-alive, Upgrade".
      for (const QByteArray& token : value.split(','))
        if (token.trimmed().compare("upgrade", Qt::CaseInsensitive) == 0) connectionUpgrade = true;
    } else if (name == "sec-websocket-key") {
      // The key and the version are only checked for being present; their values are left to the
      // handshake.
      key = !value.isEmpty();
    } else if (name == "sec-websocket-version") {
      version = !value.isEmpty();
    }
  }
  // Only a whole WebSocket handshake may ask for another protocol; a half
  // one would be taken for a plain request and never answered.
  if (upgradeAsked && !(upgrade && connectionUpgrade && key && version)) return reject(400, "Bad Request");
  if (method != "GET") return reject(405, "Method Not Allowed");
  if (hasBody) return reject(413, "Content Too Large");
  // One request per connection: nothing may follow the head.
  const qsizetype headBytes = headEnd + (arrived.mid(headEnd, 4) == "\r\n\r\n" ? 4 : 2);
  if (arrived.size() > headBytes) return reject(400, "Bad Request");

  RequestVerdict v;
  v.kind = RequestVerdict::Kind::Pass;
  v.target = target;
  v.webSocketUpgrade = upgrade;
  return v;
}

}  // namespace kestra::request_check
