#pragma once

#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kestra {

class LengthProbe;

// Probes a list of files on every core. Workers take the files in order,
// so the first results come first; the caller waits for the one it needs
// next, serving its window between short waits. Cancelling lets no worker
// start another file.
class ProbeBatch {
 public:
  // threads 0: one per core.
  ProbeBatch(const LengthProbe& probe, std::vector<QString> paths, int threads = 0);
  ~ProbeBatch();
  ProbeBatch(const ProbeBatch&) = delete;
  ProbeBatch& operator=(const ProbeBatch&) = delete;

  int size() const { return static_cast<int>(m_paths.size()); }
  bool isDone(int i) const { return m_done[static_cast<std::size_t>(i)].load(std::memory_order_acquire); }
  // Waits up to `ms` for file i; true when its length is there.
  bool waitFor(int i, int ms);
  // The length of file i once done (-1 when the probe failed).
  double length(int i) const { return m_lengths[static_cast<std::size_t>(i)]; }
  void cancel();
  int threadCount() const { return static_cast<int>(m_threads.size()); }

 private:
  void work();

  const LengthProbe& m_probe;
  std::vector<QString> m_paths;
  std::vector<double> m_lengths;
  std::unique_ptr<std::atomic<bool>[]> m_done;
  std::atomic<int> m_next{0};
  std::atomic<bool> m_cancelled{false};
  std::mutex m_mutex;
  std::condition_variable m_finishedOne;
  std::vector<std::thread> m_threads;
};

}  // namespace kestra
