#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>

namespace kestra::audio {

// Notices a real-time output that has stopped asking for sound (a device
// unplugged or hung): the time since its last request, counted in steps of
// the engine's worker. A step is counted at most kLongestStep, so a machine
// that was asleep does not look like a silent output when it wakes up.
class OutputWatch {
 public:
  static constexpr std::chrono::milliseconds kLimit{2000};
  static constexpr std::chrono::milliseconds kLongestStep{100};

  // The output asked for sound (its own thread).
  void rendered() { m_silent.store(0, std::memory_order_relaxed); }
  // Time went by (the worker's thread).
  void elapsed(std::chrono::nanoseconds step) {
    const auto counted =
        std::clamp<std::chrono::nanoseconds>(step, std::chrono::nanoseconds(0), kLongestStep);
    m_silent.fetch_add(counted.count(), std::memory_order_relaxed);
  }
  bool lost() const {
    return std::chrono::nanoseconds(m_silent.load(std::memory_order_relaxed)) > kLimit;
  }

 private:
  std::atomic<std::int64_t> m_silent{0};  // nanoseconds
};

}  // namespace kestra::audio
