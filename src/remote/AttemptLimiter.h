#pragma once

#include <deque>
#include <map>

#include <QHostAddress>
#include <QString>

namespace kestra {

// Counts wrong pairing codes. An address that sent kPerAddress wrong codes
// within the window is refused until the oldest of them leaves it. There is
// no limit for everyone together: it would let anyone on the network lock
// the programmer out, and with 31^8 codes guessing from many addresses is
// still hopeless. An IPv6 address counts by its /64 network, which one
// device can fill with addresses. Times are milliseconds from any fixed
// point; tests pass their own.
class AttemptLimiter {
 public:
  static constexpr int kPerAddress = 5;
  static constexpr qint64 kWindowMs = 60'000;
  // Addresses remembered at most; the oldest go first.
  static constexpr std::size_t kMaxAddresses = 1024;

  // The key an address is counted under.
  static QString keyFor(const QHostAddress& address);

  bool blocked(const QString& address, qint64 nowMs);
  void recordFailure(const QString& address, qint64 nowMs);
  // A good code clears the address's count.
  void recordSuccess(const QString& address);

 private:
  void forgetBefore(qint64 cutoff);

  std::map<QString, std::deque<qint64>> m_byAddress;
};

}  // namespace kestra
