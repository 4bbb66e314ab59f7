#pragma once

#include <deque>
#include <map>

#include <QString>

namespace kestra {

// Counts wrong pairing codes. An address that sent kPerAddress wrong codes
// within the window is refused until the oldest of them leaves it; so is
// everyone once kOverall wrong codes came in within the window, so that
// many phones (or many addresses) cannot share the guessing. Times are
// milliseconds from any fixed point; tests pass their own.
class AttemptLimiter {
 public:
  static constexpr int kPerAddress = 5;
  static constexpr int kOverall = 30;
  static constexpr qint64 kWindowMs = 60'000;
  // Addresses remembered at most; the oldest go first.
  static constexpr std::size_t kMaxAddresses = 1024;

  bool blocked(const QString& address, qint64 nowMs);
  void recordFailure(const QString& address, qint64 nowMs);
  // A good code clears the address's count.
  void recordSuccess(const QString& address);

 private:
  void forgetBefore(qint64 cutoff);

  std::map<QString, std::deque<qint64>> m_byAddress;
  std::deque<qint64> m_all;
};

}  // namespace kestra
