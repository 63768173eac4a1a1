// What the benchmarks' own programs measure with: elapsed milliseconds and the median of rounds.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace tarnwick::bench {

using Clock = std::chrono::steady_clock;

inline double Milliseconds(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// The middle of the rounds, so that one slow or one lucky round does not move the figure.
inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace tarnwick::bench
