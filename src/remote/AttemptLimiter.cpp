#include "remote/AttemptLimiter.h"

namespace kestra {

void AttemptLimiter::forgetBefore(qint64 cutoff) {
  while (!m_all.empty() && m_all.front() <= cutoff) m_all.pop_front();
  for (auto it = m_byAddress.begin(); it != m_byAddress.end();) {
    auto& times = it->second;
    while (!times.empty() && times.front() <= cutoff) times.pop_front();
    it = times.empty() ? m_byAddress.erase(it) : std::next(it);
  }
}

bool AttemptLimiter::blocked(const QString& address, qint64 nowMs) {
  forgetBefore(nowMs - kWindowMs);
  if (static_cast<int>(m_all.size()) >= kOverall) return true;
  const auto it = m_byAddress.find(address);
  return it != m_byAddress.end() && static_cast<int>(it->second.size()) >= kPerAddress;
}

void AttemptLimiter::recordFailure(const QString& address, qint64 nowMs) {
  forgetBefore(nowMs - kWindowMs);
  if (m_byAddress.size() >= kMaxAddresses && !m_byAddress.count(address)) {
    // The address whose last failure is oldest makes room.
    auto oldest = m_byAddress.begin();
    for (auto it = m_byAddress.begin(); it != m_byAddress.end(); ++it)
      if (it->second.back() < oldest->second.back()) oldest = it;
    m_byAddress.erase(oldest);
  }
  m_byAddress[address].push_back(nowMs);
  m_all.push_back(nowMs);
}

void AttemptLimiter::recordSuccess(const QString& address) { m_byAddress.erase(address); }

}  // namespace kestra
