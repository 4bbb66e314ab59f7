/*
 * Tracks failed pairing attempts per address key in a map of timestamp queues. Each query first
 * forgets failures older than the window, then counts what is left. When the map is full, the
 * address whose latest failure is oldest is evicted. A success clears that address's record.
 */
#include "remote/AttemptLimiter.h"

namespace kestra {

QString AttemptLimiter::keyFor(const QHostAddress& address) {
  bool v4 = false;
  const quint32 ip4 = address.toIPv4Address(&v4);
  if (v4) return QHostAddress(ip4).toString();
  Q_IPV6ADDR ip6 = address.toIPv6Address();
  // Only the first 64 bits are kept. For example, 2001:db8:1:2:aaaa:bbbb:cccc:dddd is counted as
  // "2001:db8:1:2::/64".
  for (int i = 8; i < 16; ++i) ip6[i] = 0;
  return QHostAddress(ip6).toString() + QStringLiteral("/64");
}

void AttemptLimiter::forgetBefore(qint64 cutoff) {
  for (auto it = m_byAddress.begin(); it != m_byAddress.end();) {
    auto& times = it->second;
    while (!times.empty() && times.front() <= cutoff) times.pop_front();
    // Empty queues are erased, so every remaining entry has at least one time. recordFailure
    // depends on this when it calls back().
    it = times.empty() ? m_byAddress.erase(it) : std::next(it);
  }
}

bool AttemptLimiter::blocked(const QString& address, qint64 nowMs) {
  forgetBefore(nowMs - kWindowMs);
  const auto it = m_byAddress.find(address);
  // With the limit of 5 and a 60 s window, a fifth failure at t=10 000 blocks the address until
  // t=60 000 or later, and a check then finds only four failures left.
  return it != m_byAddress.end() && static_cast<int>(it->second.size()) >= kPerAddress;
}

void AttemptLimiter::recordFailure(const QString& address, qint64 nowMs) {
  forgetBefore(nowMs - kWindowMs);
  // Eviction applies only to a new address. An address already known just gets another time.
  if (m_byAddress.size() >= kMaxAddresses && !m_byAddress.count(address)) {
    // The address whose last failure is oldest makes room.
    auto oldest = m_byAddress.begin();
    for (auto it = m_byAddress.begin(); it != m_byAddress.end(); ++it)
      if (it->second.back() < oldest->second.back()) oldest = it;
    m_byAddress.erase(oldest);
  }
  m_byAddress[address].push_back(nowMs);
}

void AttemptLimiter::recordSuccess(const QString& address) { m_byAddress.erase(address); }

}  // namespace kestra
