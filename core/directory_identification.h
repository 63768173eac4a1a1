// The identification of a folder on a thread of its own: the folder is opened there to tell its
// key, so that a disk that does not answer holds that thread, not the caller.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/platform.h"

namespace tarnwick {

// What a walk keys a directory by.
struct DirectoryKey {
  platform::DirectoryIdentity identity;
  std::uint64_t mount = 0;
};

// Opens the directory at `path` (a link at its end followed, as a walk's root). The thread shares
// the platform and its answer with the identification, so that it may outlive it.
class DirectoryIdentification {
 public:
  // `stop` is the request that lets the thread go; only the caller's thread reads it.
  DirectoryIdentification(std::shared_ptr<platform::Platform> platform, const std::string& path,
                          const std::atomic<bool>* stop);
  // Waits for the answer; once `stop` is set, only a little longer, and then lets the thread go.
  ~DirectoryIdentification();
  DirectoryIdentification(const DirectoryIdentification&) = delete;
  DirectoryIdentification& operator=(const DirectoryIdentification&) = delete;

  // Waits for the answer until `until`, or until `stop` is set. True once the answer is in.
  bool wait(std::chrono::steady_clock::time_point until, const std::atomic<bool>* stop);
  // Once answered: the key, nothing when the directory could not be opened.
  const std::optional<DirectoryKey>& key() const;

 private:
  struct Asked;
  std::shared_ptr<Asked> asked_;
  const std::atomic<bool>* stop_;
  std::thread thread_;
};

}  // namespace tarnwick
