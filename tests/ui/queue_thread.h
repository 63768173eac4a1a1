// The window's thread and its timer for tests of the window's logic: a queue the test empties
// itself, and a timer that ticks only when the test says so.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "ui/window_thread.h"

namespace tarnwick::ui::testing {

// The window's thread as a queue the test empties itself.
class QueueThread : public WindowThread {
 public:
  void post(std::function<void()> task) override {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
    posted_.notify_one();
  }
  // Runs the posted tasks in order until `done` holds; false when ten seconds pass first. The
  // condition may also turn true on the run's thread, so it is looked at every few milliseconds.
  bool runUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!posted_.wait_for(lock, std::chrono::milliseconds(5),
                              [this] { return !tasks_.empty(); }))
          continue;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
    return true;
  }
  void runPosted() {
    runUntil([this] {
      std::lock_guard<std::mutex> lock(mutex_);
      return tasks_.empty();
    });
  }

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
};

class FakeTimer : public RepeatingTimer {
 public:
  void start(int intervalMs, std::function<void()> tick) override {
    interval = intervalMs;
    this->tick = std::move(tick);
  }
  void stop() override { tick = nullptr; }
  int interval = 0;
  std::function<void()> tick;
};

}  // namespace tarnwick::ui::testing
