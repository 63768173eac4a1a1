#include "core/directory_identification.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "core/walk_workers.h"

namespace tarnwick {

// Shared with the thread, which may outlive the identification when the disk does not answer.
struct DirectoryIdentification::Asked {
  std::mutex mutex;
  std::condition_variable answered;
  bool done = false;
  std::optional<DirectoryKey> key;
};

DirectoryIdentification::DirectoryIdentification(std::shared_ptr<platform::Platform> platform,
                                                 const std::string& path,
                                                 const std::atomic<bool>* stop)
    : asked_(std::make_shared<Asked>()), stop_(stop) {
  thread_ = std::thread(
      [asked = asked_, platform = std::move(platform), path, counted = WalkerCount()]() mutable {
        std::optional<DirectoryKey> key;
        try {
          const platform::OpenResult opened = platform->openDirectory(path, true);
          if (opened.status == platform::OpenStatus::Opened)
            key = DirectoryKey{opened.directory->identity(), opened.directory->mount()};
        } catch (...) {
          // Not known: the folder is then found by its own walk.
        }
        {
          std::lock_guard lock(asked->mutex);
          asked->key = key;
          asked->done = true;
        }
        asked->answered.notify_all();
        // Let go before the thread counts as ended: then nothing of the walk is left when none
        // runs.
        asked.reset();
        platform.reset();
      });
}

DirectoryIdentification::~DirectoryIdentification() {
  // Joined, as a walk's threads are, so that none is on its way out (or yet to start) when the
  // caller goes on. Only a stop request lets it go, after the grace a walk's workers get: without
  // one, the walks after it got their answers from the disk, and so does it.
  using Clock = std::chrono::steady_clock;
  if (wait(Clock::time_point::max(), stop_) || wait(Clock::now() + kStopGrace, nullptr))
    thread_.join();
  else
    thread_.detach();
}

bool DirectoryIdentification::wait(std::chrono::steady_clock::time_point until,
                                   const std::atomic<bool>* stop) {
  std::unique_lock lock(asked_->mutex);
  while (!asked_->done && std::chrono::steady_clock::now() < until &&
         !(stop && stop->load(std::memory_order_relaxed)))
    asked_->answered.wait_for(lock, std::min<std::chrono::steady_clock::duration>(
                                        kStopPoll, until - std::chrono::steady_clock::now()));
  return asked_->done;
}

const std::optional<DirectoryKey>& DirectoryIdentification::key() const {
  std::lock_guard lock(asked_->mutex);
  return asked_->key;
}

}  // namespace tarnwick
