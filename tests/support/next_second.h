// Waits until the clock's second turns: a survey recorded next is then a second later than the
// one before, as the store tells surveys before another by their second.
#pragma once

#include <chrono>
#include <thread>

#include "history/time_text.h"

namespace tarnwick::testing {

inline void WaitForTheNextSecond() {
  const history::UtcSeconds now = history::NowUtc();
  while (history::NowUtc() == now) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace tarnwick::testing
