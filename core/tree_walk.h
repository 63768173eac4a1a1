// The walk behind GetFolderSize: workers take directories from a shared queue, and a directory of
// many entries hands batches of its size queries to idle workers.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core/directory_graph.h"
#include "core/folder_size.h"
#include "platform/platform.h"

namespace tarnwick {

class TreeWalk {
 public:
  // With a `graph`, the walk lists only the directories the graph does not hold yet and records
  // what it lists there, sums included; `run` then gives 0 and `root` the node to sum.
  TreeWalk(platform::Platform& platform, bool includeSubfolders, const WalkOptions& options,
           DirectoryGraph* graph = nullptr);
  ~TreeWalk();
  TreeWalk(const TreeWalk&) = delete;
  TreeWalk& operator=(const TreeWalk&) = delete;

  // Measures the tree at `openPath`; `prefix` is what the paths of its entries start with
  // ("" for the POSIX root "/", else `openPath` itself). Adds to `report`. After a stop request
  // it returns within a fraction of a second even while a worker waits on a disk that does not
  // answer: that worker is left behind, touches nothing of the caller's when it comes back, and
  // ends then or with the process.
  FolderMeasure run(const std::string& openPath, const std::string& prefix, WalkReport& report);
  // The root's node in the graph; null when the root could not be entered.
  DirectoryGraph::Node* root() const;
  bool stopped() const;

 private:
  class Walk;
  std::shared_ptr<Walk> walk_;
};

// What a walk keys a directory by.
struct DirectoryKey {
  platform::DirectoryIdentity identity;
  std::uint64_t mount = 0;
};

// Opens the directory at `path` (a link at its end followed, as a walk's root) on a thread of its
// own, to tell its key: a disk that does not answer holds that thread, not the caller.
class DirectoryIdentification {
 public:
  // `stop` is the request that lets the thread go.
  DirectoryIdentification(platform::Platform& platform, const std::string& path,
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
