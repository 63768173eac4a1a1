// What the threads of a walk share with the code that starts them: how long a stop may take, and
// the count of threads that have not ended.
#pragma once

#include <atomic>
#include <chrono>
#include <utility>

namespace tarnwick {

// How often the caller looks at the stop request while the workers walk, and how long after it
// the workers may take to end by themselves before those the system holds are left behind.
inline constexpr auto kStopPoll = std::chrono::milliseconds(20);
inline constexpr auto kStopGrace = std::chrono::milliseconds(250);

// One thread of a walk counted as running (RunningWalkers) for as long as it lives: a thread's
// function holds it, so that a thread that could not start is not counted.
class WalkerCount {
 public:
  WalkerCount() { running().fetch_add(1); }
  WalkerCount(WalkerCount&& other) noexcept : live_(std::exchange(other.live_, false)) {}
  WalkerCount& operator=(WalkerCount&&) = delete;
  ~WalkerCount() {
    if (live_) running().fetch_sub(1);
  }
  static std::atomic<unsigned>& running();

 private:
  bool live_ = true;
};

}  // namespace tarnwick
