// The state of one walk, shared by the caller's thread and the workers: walk_workers.cpp runs the
// workers, directory_listing.cpp is what a worker does with one directory, directory_chain.h
// holds the directories it has opened.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <vector>

#include "core/directory_chain.h"
#include "core/directory_graph.h"
#include "core/folder_size.h"
#include "core/link_register.h"
#include "core/tree_walk.h"
#include "platform/platform.h"

namespace tarnwick {

class TreeWalk::Walk : public std::enable_shared_from_this<Walk> {
 public:
  Walk(std::shared_ptr<platform::Platform> platform, bool includeSubfolders,
       const WalkOptions& options, std::shared_ptr<DirectoryGraph> graph);

  // On the caller's thread: starts the workers and waits for them (see walk_workers.cpp).
  FolderMeasurement run(const std::string& openPath, const std::string& prefix,
                        const std::atomic<bool>* stop, WalkProgress* progress);

  std::atomic<DirectoryGraph::Node*> root_{nullptr};
  std::atomic<bool> stopped_{false};  // work was dropped on a stop request or a failure
  bool leftBehind_ = false;           // the caller's: it went on without some workers

 private:
  // An open listing, shared by the worker reading it and the size batches it handed out.
  struct Listing {
    std::shared_ptr<OpenedDirectory> opened;
    std::shared_ptr<DirectoryNode> node;
    std::atomic<bool> unreadable{false};  // counted once, whichever worker finds it
    // Counting links once, a directory met before: its files counted then, only what lies below
    // it is looked at (a bind mount may show other directories there).
    bool revisit = false;
    enum class Hold { Undecided, Held, NotHeld } hold = Hold::Undecided;  // under the walk's mutex
  };
  struct PendingDirectory {
    std::shared_ptr<DirectoryNode> parent;  // null for the root
    std::string name;
    std::shared_ptr<OpenedDirectory> parentOpened;  // null: the parent is opened again
  };
  struct SizeBatch {
    std::shared_ptr<Listing> listing;
    std::vector<platform::DirectoryEntry> entries;
  };
  // What one worker gathers in the task in hand, so that workers share no counter; handed to the
  // walk's totals at the end of each task.
  struct alignas(64) Worker {
    bool ended = false;  // under the walk's mutex
    FolderMeasure measure;
    WalkReport report;
    std::vector<std::string> found;           // subdirectories of the batch in hand
    std::shared_ptr<Listing> foundIn;         // the listing they were found in
    std::vector<DirectoryGraph::Edge> edges;  // for the graph, added once the walk ends
    Reopened reopened;
  };
  enum class NotEntered { Unreadable, PseudoFileSystem, Loop, Changed, Vanished };

  // walk_workers.cpp
  bool waitForWorkers(const std::atomic<bool>* stop);
  // Adds to the caller's progress while the caller has it out, and turns its stop request into
  // the walk's.
  void tellCaller(std::uint64_t entries, std::uint64_t directories);
  void work(Worker& worker);
  void finish(Worker& worker);
  void handOver(Worker& worker);  // with the mutex held
  bool stopRequested() const { return stopped_.load(std::memory_order_relaxed); }

  // directory_listing.cpp
  void list(PendingDirectory directory, Worker& worker);
  void countReplaced(const PendingDirectory& directory, Worker& worker);
  std::optional<platform::OpenResult> open(const PendingDirectory& directory, Worker& worker);
  bool enterInGraph(DirectoryNode& node, const DirectoryNode* repeated, Worker& worker);
  void measure(const std::shared_ptr<Listing>& listing,
               std::vector<platform::DirectoryEntry>& batch, Worker& worker);
  void fill(const std::shared_ptr<Listing>& listing, std::span<platform::DirectoryEntry> entries,
            Worker& worker);
  void count(const std::shared_ptr<Listing>& listing, std::span<platform::DirectoryEntry> entries,
             Worker& worker);
  bool offerBatch(const std::shared_ptr<Listing>& listing,
                  std::vector<platform::DirectoryEntry>& entries);
  void queueFound(Worker& worker);
  void markUnreadable(Listing& listing, Worker& worker);
  void reportNotEntered(const DirectoryNode* parent, const std::string& name, NotEntered why,
                        Worker& worker);

  // Everything a worker touches is below, owned by the walk: the platform, the record of
  // directories, the register of linked files, the queue and counts of the walk's own; the
  // caller's stop request and progress only behind `callerMutex_`.
  const std::shared_ptr<platform::Platform> platform_;
  const std::shared_ptr<DirectoryGraph> graph_;
  const std::shared_ptr<LinkRegister> links_;
  const bool includeSubfolders_;
  const bool largest_;  // the largest items are asked for
  const std::size_t largestCount_;
  const bool largestAllocated_;
  const std::size_t mapFiles_;  // each directory's largest files kept for a map; 0: no map
  const unsigned heldDirectories_;
  const bool keepPaths_;
  const unsigned threads_;
  ChainPaths paths_;
  // The caller's stop request and progress, reached only under this lock, under which the caller
  // takes them back before it goes on.
  std::shared_mutex callerMutex_;
  const std::atomic<bool>* callerStop_ = nullptr;
  WalkProgress* callerProgress_ = nullptr;
  // Before everything that holds directories open, which counts down here as it ends.
  std::atomic<unsigned> held_{0};  // directories held open for their subdirectories
  std::vector<Worker> workers_;

  std::mutex mutex_;
  std::condition_variable wake_;               // a worker waits here for work
  std::condition_variable finished_;           // the caller waits here for the workers
  std::vector<PendingDirectory> directories_;  // taken last in, first out: depth first
  std::deque<SizeBatch> sizeBatches_;  // taken before directories: each holds a listing open
  unsigned busy_ = 0;                  // workers holding a task
  unsigned running_ = 0;               // workers not yet ended
  std::atomic<unsigned> idle_{0};      // workers waiting for a task
  std::exception_ptr failure_;         // the first failure raised in a worker
  // What the workers handed over at the end of their tasks: what a worker left behind measured
  // before the task it is held in counts.
  FolderMeasure measure_;
  WalkReport report_;
  std::vector<DirectoryGraph::Edge> edges_;
};

}  // namespace tarnwick
