/*
 * Starts its worker threads in the constructor. Each worker takes the next index from the shared
 * atomic counter m_next, probes that file, stores its length and sets its done flag under the
 * mutex, then wakes any waiters. Callers poll isDone or block in waitFor, and read length
 * afterwards. The destructor cancels and then joins, so a probe already in progress finishes
 * before the object is gone.
 */
#include "playback/ProbeBatch.h"

#include <algorithm>
#include <chrono>

#include "playback/LengthProbe.h"

namespace kestra {

ProbeBatch::ProbeBatch(const LengthProbe& probe, std::vector<QString> paths, int threads)
    : m_probe(probe),
      m_paths(std::move(paths)),
      m_lengths(m_paths.size(), -1.0),
      m_done(new std::atomic<bool>[m_paths.size()]) {
  for (std::size_t i = 0; i < m_paths.size(); ++i) m_done[i].store(false);
  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // The thread count never exceeds the file count: 8 cores and 3 files give 3 threads. An empty
  // list starts none.
  threads = std::min(threads, std::max(1, size()));
  if (m_paths.empty()) return;
  m_threads.reserve(static_cast<std::size_t>(threads));
  for (int t = 0; t < threads; ++t) m_threads.emplace_back([this] { work(); });
}

ProbeBatch::~ProbeBatch() {
  cancel();
  for (std::thread& t : m_threads) t.join();
}

void ProbeBatch::work() {
  while (!m_cancelled.load(std::memory_order_relaxed)) {
    // fetch_add hands each index to exactly one worker; an index past the end ends that worker.
    const int i = m_next.fetch_add(1);
    if (i >= size()) return;
    const auto k = static_cast<std::size_t>(i);
    m_lengths[k] = m_probe.lengthSeconds(m_paths[k]);
    {
      // Under the lock, so that a waiter cannot miss the wake-up.
      std::lock_guard lock(m_mutex);
      // The release store publishes m_lengths[k], which was written just before, to readers that
      // see the flag through isDone's acquire load.
      m_done[k].store(true, std::memory_order_release);
    }
    m_finishedOne.notify_all();
  }
}

bool ProbeBatch::waitFor(int i, int ms) {
  if (isDone(i)) return true;
  std::unique_lock lock(m_mutex);
  // The predicate is rechecked under the lock, so spurious wake-ups are harmless; false means the
  // timeout ran out first.
  return m_finishedOne.wait_for(lock, std::chrono::milliseconds(ms), [&] { return isDone(i); });
}

// Cancelling only stops workers from taking new files. A waitFor on a file never started then runs
// to its timeout.
void ProbeBatch::cancel() { m_cancelled.store(true); }

}  // namespace kestra
