// The walk behind GetFolderSize: workers take directories from a shared queue, and a directory of
// many entries hands batches of its size queries to idle workers.
#pragma once

#include <memory>
#include <string>

#include "core/directory_graph.h"
#include "core/folder_size.h"
#include "platform/platform.h"

namespace tarnwick {

class TreeWalk {
 public:
  // With a `graph`, the walk lists only the directories the graph does not hold yet and records
  // what it lists there, sums included; `run` then measures only what it listed itself, and
  // `root` is the node to sum.
  // The walk shares the platform and the graph with its workers (see walk_workers.cpp).
  TreeWalk(std::shared_ptr<platform::Platform> platform, bool includeSubfolders,
           const WalkOptions& options, std::shared_ptr<DirectoryGraph> graph = nullptr);
  ~TreeWalk();
  TreeWalk(const TreeWalk&) = delete;
  TreeWalk& operator=(const TreeWalk&) = delete;

  // Measures the tree at `openPath`; `prefix` is what the paths of its entries start with
  // ("" for the POSIX root "/", else `openPath` itself). After a stop request it returns within a
  // fraction of a second even while a worker waits on a disk that does not answer: that worker
  // is left behind, and what it measured is not in the result.
  FolderMeasurement run(const std::string& openPath, const std::string& prefix);
  // The root's node in the graph; null when the root could not be entered.
  DirectoryGraph::Node* root() const;
  bool stopped() const;
  // True when `run` went on without a worker the system held. That worker may still add to the
  // graph: the caller reads it no more.
  bool leftBehind() const;

 private:
  class Walk;
  std::shared_ptr<Walk> walk_;
  const std::atomic<bool>* stop_;
  WalkProgress* progress_;
};

}  // namespace tarnwick
