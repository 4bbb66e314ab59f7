#pragma once

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

// The benchmarks' clock and the summaries they print.
namespace kestra::bench {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double median(std::vector<double> t) {
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

// `fn` timed `runs` times: the first run and the median, in milliseconds.
template <typename Fn>
std::pair<double, double> firstAndMedianMs(int runs, Fn&& fn) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    fn();
    t.push_back(msSince(start));
  }
  return {t.front(), median(t)};
}

template <typename Fn>
double medianMs(int runs, Fn&& fn) {
  return firstAndMedianMs(runs, fn).second;
}

}  // namespace kestra::bench
