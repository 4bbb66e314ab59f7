#pragma once

#include <QByteArray>

namespace kestra {

// The first look at a request, before the HTTP server parses it: only a
// small GET without a body, alone on its connection, is let through (a
// WebSocket handshake only when complete); anything else is
// answered with a status and a short reason, and the connection closes.
// This keeps a bad or oversized request away from the parser, which holds
// a whole body in memory.
struct RequestVerdict {
  enum class Kind { Incomplete, Pass, Reject };
  Kind kind = Kind::Incomplete;
  int status = 0;       // for Reject
  QByteArray reason;    // for Reject: the status's phrase
  QByteArray target;    // for Pass: the request target as sent
  bool webSocketUpgrade = false;
};

namespace request_check {

constexpr int kMaxHeadBytes = 8192;
constexpr int kMaxTargetBytes = 2048;
constexpr int kMaxHeaderLines = 64;

// `arrived` is everything the connection has sent so far.
RequestVerdict inspect(const QByteArray& arrived);

// The path part of a target: up to '?' or '#', nothing decoded.
QByteArray pathOf(const QByteArray& target);

}  // namespace request_check
}  // namespace kestra
