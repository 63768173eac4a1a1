#include "core/tree_walk.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/link_register.h"

namespace tarnwick {

using platform::DirectoryEntry;
using platform::EntryKind;
using platform::OpenStatus;

namespace {

// More threads than this gain little on one disk, and each holds a few descriptors: its listing,
// one it opened again, a batch it handed out; eight stay well within a limit of 64 descriptors.
constexpr unsigned kMaxThreads = 8;
// Whatever the number of cores: a first walk after boot waits on the disk, and more walkers keep
// more reads in flight (on 2 cores, 8 threads walked a cold tree of 600,000 files in 0.87x the
// time of 2), while with the tree in the cache 8 threads were as fast as 2 or faster.
constexpr unsigned kDefaultThreads = 8;
// A batch this large is worth handing to an idle worker; a smaller one costs more to hand over
// than to measure.
constexpr std::size_t kShareMinimum = 128;
// Size queries between two looks at the stop request.
constexpr std::size_t kFillChunk = 256;
// How often the caller looks at the stop request while the workers walk, and how long after it
// the workers may take to end by themselves before those the system holds are left behind.
constexpr auto kStopPoll = std::chrono::milliseconds(20);
constexpr auto kStopGrace = std::chrono::milliseconds(250);

unsigned ThreadCount(unsigned requested) {
  unsigned threads = requested != 0 ? requested : kDefaultThreads;
  return std::clamp(threads, 1u, kMaxThreads);
}

// Thrown in a worker that comes back from the system after the walk has left it behind: it
// unwinds without touching anything of the caller's.
struct LeftBehind {};

enum class WorkerState { Working, InSystem, Done };

std::atomic<unsigned> runningWalkers{0};

}  // namespace

unsigned RunningWalkers() { return runningWalkers.load(); }

// Shared with the thread, which may outlive the identification when the disk does not answer.
struct DirectoryIdentification::Asked {
  std::mutex mutex;
  std::condition_variable answered;
  bool done = false;
  std::optional<DirectoryKey> key;
};

DirectoryIdentification::DirectoryIdentification(platform::Platform& platform,
                                                 const std::string& path,
                                                 const std::atomic<bool>* stop)
    : asked_(std::make_shared<Asked>()), stop_(stop) {
  runningWalkers.fetch_add(1);
  try {
    thread_ = std::thread([asked = asked_, &platform, path]() mutable {
      std::optional<DirectoryKey> key;
      try {
        const platform::OpenResult opened = platform.openDirectory(path, true);
        if (opened.status == OpenStatus::Opened)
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
      asked.reset();
      runningWalkers.fetch_sub(1);
    });
  } catch (...) {
    runningWalkers.fetch_sub(1);
    throw;
  }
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

// An open directory, shared by its listing and, while the walk may hold it, by its queued
// subdirectories, which open relative to it: a path walked again costs a lookup per level, and
// may no longer lead to the directory that was listed.
struct OpenedDirectory {
  std::unique_ptr<platform::OpenDirectory> directory;
  std::atomic<unsigned>* held = nullptr;  // the walk's count of held directories, when one
  ~OpenedDirectory() {
    if (held) held->fetch_sub(1, std::memory_order_relaxed);
  }
};

// A directory the walk has opened. A queued subdirectory holds its parent, so every directory
// carries its chain of ancestors: the names its path is built from and the identities a loop
// would repeat. The chain lives as long as its deepest queued descendant.
struct DirectoryNode {
  std::shared_ptr<DirectoryNode> parent;
  std::string name;
  platform::DirectoryIdentity identity;
  std::uint64_t mount = 0;
  // The first of the run of directories down to this one on one known mount. Each of that run is
  // the real parent of the next, so none of them can be this directory again: a loop is looked
  // for only above it.
  const DirectoryNode* runTop = nullptr;
  DirectoryGraph::Node* graphNode = nullptr;  // with a graph: where its sums go
  // With a graph, a directory inside itself is listed all the same, for the walks that come to
  // it another way; nothing below it is reported from this way.
  bool insideLoop = false;
  // The folders above, itself included, whose largest files this directory's files may be
  // among: each list with the folder's directory on this walk's way.
  struct Feed {
    LargestList* files;
    const DirectoryNode* folder;
  };
  std::shared_ptr<const std::vector<Feed>> feeds;
  std::weak_ptr<OpenedDirectory> opened;  // open while its listing or a subdirectory holds it

  // A chain thousands of levels deep would otherwise be released by as deep a recursion.
  ~DirectoryNode() {
    std::shared_ptr<DirectoryNode> next = std::move(parent);
    while (next && next.use_count() == 1) next = std::move(next->parent);
  }
};

class TreeWalk::Walk : public std::enable_shared_from_this<Walk> {
 public:
  Walk(platform::Platform& platform, bool includeSubfolders, const WalkOptions& options,
       DirectoryGraph* graph)
      : platform_(platform),
        includeSubfolders_(includeSubfolders),
        options_(options),
        delimiter_(platform.pathStyle().delimiter),
        threads_(ThreadCount(options.threads)),
        graph_(graph),
        workers_(threads_) {}

  FolderMeasure run(const std::string& openPath, const std::string& prefix, WalkReport& report);

  DirectoryGraph::Node* root_ = nullptr;
  std::atomic<bool> stopped_{false};  // work was dropped on a stop request or a failure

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
    std::vector<DirectoryEntry> entries;
  };
  // What one worker gathers; merged once at the end so that workers share no counter.
  struct alignas(64) Worker {
    std::atomic<WorkerState> state{WorkerState::Working};
    FolderMeasure measure;
    WalkReport report;
    std::vector<std::string> found;           // subdirectories of the batch in hand
    std::shared_ptr<Listing> foundIn;         // the listing they were found in
    std::vector<DirectoryGraph::Edge> edges;  // for the graph, added once the walk ends
    // The directory this worker last opened again, for its next subdirectory.
    std::shared_ptr<DirectoryNode> reopenedNode;
    std::shared_ptr<OpenedDirectory> reopened;
  };
  enum class NotEntered { Unreadable, PseudoFileSystem, Loop, Changed };

  template <typename Call>
  auto outside(Worker& worker, Call&& call);
  void comeBack(Worker& worker);
  bool waitForWorkers();
  void work(Worker& worker);
  void finish(Worker& worker);
  void list(PendingDirectory directory, Worker& worker);
  std::optional<platform::OpenResult> open(const PendingDirectory& directory, Worker& worker);
  std::shared_ptr<OpenedDirectory> reopen(const std::shared_ptr<DirectoryNode>& node,
                                          Worker& worker);
  void measure(const std::shared_ptr<Listing>& listing, std::vector<DirectoryEntry>& batch,
               Worker& worker);
  void fill(const std::shared_ptr<Listing>& listing, std::span<DirectoryEntry> entries,
            Worker& worker);
  void count(const std::shared_ptr<Listing>& listing, std::span<DirectoryEntry> entries,
             Worker& worker);
  bool offerBatch(const std::shared_ptr<Listing>& listing, std::vector<DirectoryEntry>& entries);
  void queueFound(Worker& worker);
  void markUnreadable(Listing& listing, Worker& worker);
  void reportNotEntered(const DirectoryNode* parent, const std::string& name, NotEntered why,
                        Worker& worker);
  bool stopRequested();
  // The path of `name` in `parent`; beneath `folder` when one is given, else the whole path.
  std::string pathOf(const DirectoryNode* parent, const std::string& name,
                     const DirectoryNode* folder = nullptr) const;

  platform::Platform& platform_;
  const bool includeSubfolders_;
  const WalkOptions options_;
  const char delimiter_;
  const unsigned threads_;
  DirectoryGraph* const graph_;
  // Before everything that holds directories open, which counts down here as it ends.
  std::atomic<unsigned> held_{0};  // directories held open for their subdirectories
  std::string rootOpenPath_;
  std::vector<Worker> workers_;

  std::mutex mutex_;
  std::condition_variable wake_;               // a worker waits here for work
  std::condition_variable finished_;           // the caller waits here for the workers
  std::vector<PendingDirectory> directories_;  // taken last in, first out: depth first
  std::deque<SizeBatch> sizeBatches_;   // taken before directories: each holds a listing open
  unsigned busy_ = 0;                   // workers holding a task
  unsigned running_ = 0;                // workers not yet ended
  std::atomic<unsigned> idle_{0};       // workers waiting for a task
  std::atomic<bool> abandoned_{false};  // the caller has gone on without the workers still out
  std::exception_ptr failure_;          // the first failure raised in a worker
};

TreeWalk::TreeWalk(platform::Platform& platform, bool includeSubfolders, const WalkOptions& options,
                   DirectoryGraph* graph)
    : walk_(std::make_shared<Walk>(platform, includeSubfolders, options, graph)) {}

TreeWalk::~TreeWalk() = default;

FolderMeasure TreeWalk::run(const std::string& openPath, const std::string& prefix,
                            WalkReport& report) {
  return walk_->run(openPath, prefix, report);
}

DirectoryGraph::Node* TreeWalk::root() const { return walk_->root_; }

bool TreeWalk::stopped() const { return walk_->stopped_.load(); }

FolderMeasure TreeWalk::Walk::run(const std::string& openPath, const std::string& prefix,
                                  WalkReport& report) {
  rootOpenPath_ = openPath;
  directories_.push_back({nullptr, prefix, nullptr});
  for (Worker& worker : workers_) worker.report.keepPaths = report.keepPaths;
  // Every worker is a thread of its own, the caller's thread only waits: a worker the system
  // holds can then be left behind.
  running_ = threads_;
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < threads_; ++i) {
    try {
      runningWalkers.fetch_add(1);
      threads.emplace_back([walk = shared_from_this(), i]() mutable {
        walk->work(walk->workers_[i]);
        walk->finish(walk->workers_[i]);
        walk.reset();
        runningWalkers.fetch_sub(1);
      });
    } catch (...) {
      runningWalkers.fetch_sub(1);
      std::lock_guard lock(mutex_);
      running_ -= threads_ - i;
      for (unsigned never = i; never < threads_; ++never) workers_[never].state = WorkerState::Done;
      if (i == 0) throw;
      break;  // fewer threads walk the same tree
    }
  }
  const bool leftBehind = waitForWorkers();
  // Threads that have ended are joined, so that none is still on its way out when the caller
  // goes on (a fork then copies no lock a dying thread holds); only those the system holds are
  // let go.
  for (std::size_t i = 0; i < threads.size(); ++i) {
    if (!leftBehind || workers_[i].state.load() == WorkerState::Done)
      threads[i].join();
    else
      threads[i].detach();
  }
  if (!leftBehind) {
    directories_.clear();
    sizeBatches_.clear();
    if (failure_) std::rethrow_exception(failure_);
  }

  FolderMeasure measure;
  WalkReport gathered;
  for (Worker& worker : workers_) {
    measure += worker.measure;
    gathered.merge(worker.report);
    if (graph_) graph_->addEdges(worker.edges);
  }
  gathered.stopped = stopped_.load();
  std::sort(gathered.unreadablePaths.begin(), gathered.unreadablePaths.end());
  std::sort(gathered.notEnteredPaths.begin(), gathered.notEnteredPaths.end());
  std::sort(gathered.changedPaths.begin(), gathered.changedPaths.end());
  report.merge(gathered);
  return measure;
}

// Waits until every worker has ended. After a stop request, workers still held by the system
// once the grace has passed are left behind; true then.
bool TreeWalk::Walk::waitForWorkers() {
  using Clock = std::chrono::steady_clock;
  std::unique_lock lock(mutex_);
  std::optional<Clock::time_point> deadline;
  while (running_ != 0) {
    if (!deadline && options_.stop && options_.stop->load(std::memory_order_relaxed)) {
      deadline = Clock::now() + kStopGrace;
      stopped_ = true;
      wake_.notify_all();
    }
    if (deadline && Clock::now() >= *deadline) {
      // A worker at work may still touch what the caller owns; one in the system checks this flag
      // first when it comes back, and one waiting for work touches nothing of it.
      abandoned_.store(true);
      lock.unlock();
      wake_.notify_all();
      for (Worker& worker : workers_)
        while (worker.state.load() == WorkerState::Working)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return true;
    }
    finished_.wait_for(lock, kStopPoll);
  }
  return false;
}

template <typename Call>
auto TreeWalk::Walk::outside(Worker& worker, Call&& call) {
  worker.state.store(WorkerState::InSystem);
  std::optional<decltype(call())> result;
  try {
    result.emplace(call());
  } catch (...) {
    comeBack(worker);
    throw;
  }
  comeBack(worker);
  return std::move(*result);
}

void TreeWalk::Walk::comeBack(Worker& worker) {
  worker.state.store(WorkerState::Working);
  if (abandoned_.load()) throw LeftBehind{};
}

bool TreeWalk::Walk::stopRequested() {
  return stopped_.load(std::memory_order_relaxed) ||
         (options_.stop && options_.stop->load(std::memory_order_relaxed));
}

void TreeWalk::Walk::work(Worker& worker) {
  std::unique_lock lock(mutex_);
  for (;;) {
    bool queued = !sizeBatches_.empty() || !directories_.empty();
    if (queued && stopRequested()) {
      stopped_ = true;
      break;
    }
    if (!queued) {
      if (busy_ == 0) break;  // nothing queued and nobody left to queue more
      ++idle_;
      worker.state.store(WorkerState::InSystem);
      wake_.wait(lock);
      worker.state.store(WorkerState::Working);
      --idle_;
      if (abandoned_.load()) break;
      continue;
    }
    ++busy_;
    try {
      if (!sizeBatches_.empty()) {
        SizeBatch batch = std::move(sizeBatches_.front());
        sizeBatches_.pop_front();
        lock.unlock();
        fill(batch.listing, batch.entries, worker);
        queueFound(worker);
      } else {
        PendingDirectory directory = std::move(directories_.back());
        directories_.pop_back();
        lock.unlock();
        list(std::move(directory), worker);
      }
    } catch (const LeftBehind&) {
      if (!lock.owns_lock()) lock.lock();
      --busy_;
      break;
    } catch (...) {
      // Exhausted memory and the like end the whole walk and reach the caller.
      if (!lock.owns_lock()) lock.lock();
      if (!failure_) failure_ = std::current_exception();
      stopped_ = true;
      --busy_;
      break;
    }
    lock.lock();
    --busy_;
  }
  lock.unlock();
  wake_.notify_all();
}

void TreeWalk::Walk::finish(Worker& worker) {
  worker.reopened.reset();
  worker.reopenedNode.reset();
  std::lock_guard lock(mutex_);
  worker.state.store(WorkerState::Done);
  --running_;
  finished_.notify_all();
}

std::string TreeWalk::Walk::pathOf(const DirectoryNode* parent, const std::string& name,
                                   const DirectoryNode* folder) const {
  if (!parent) return rootOpenPath_;
  std::size_t length = name.size();
  for (const DirectoryNode* node = parent; node != folder; node = node->parent.get())
    length += node->name.size() + 1;
  std::string path(length, delimiter_);
  std::size_t end = length - name.size();
  name.copy(path.data() + end, name.size());
  for (const DirectoryNode* node = parent; node != folder; node = node->parent.get()) {
    end -= node->name.size() + 1;
    node->name.copy(path.data() + end, node->name.size());
  }
  return path;
}

std::optional<platform::OpenResult> TreeWalk::Walk::open(const PendingDirectory& directory,
                                                         Worker& worker) {
  if (!directory.parent)
    return outside(worker, [&] { return platform_.openDirectory(rootOpenPath_, true); });
  std::shared_ptr<OpenedDirectory> parent = directory.parentOpened;
  if (!parent) parent = reopen(directory.parent, worker);
  if (!parent) return std::nullopt;
  return outside(worker, [&] { return parent->directory->openSubdirectory(directory.name); });
}

namespace {

// The folders of `feeds` that a directory repeating `repeated` belongs to: a folder above the
// directory it repeats would meet it inside itself and not enter it, one below would not.
std::shared_ptr<const std::vector<DirectoryNode::Feed>> FeedsBelow(
    const std::shared_ptr<const std::vector<DirectoryNode::Feed>>& feeds,
    const DirectoryNode* repeated) {
  if (!repeated || !feeds) return feeds;
  auto below = std::make_shared<std::vector<DirectoryNode::Feed>>();
  for (const DirectoryNode::Feed& feed : *feeds) {
    bool under = false;
    for (const DirectoryNode* at = feed.folder->parent.get(); at && !under; at = at->parent.get())
      under = at == repeated;
    if (under) below->push_back(feed);
  }
  if (below->empty()) return nullptr;
  return below;
}

bool Leads(const platform::OpenResult& result, const DirectoryNode& node) {
  return result.status == OpenStatus::Opened && result.directory->identity() == node.identity &&
         result.directory->mount() == node.mount;
}

}  // namespace

// Opens a listed directory whose descriptor is closed: by its path where that still leads to the
// directory listed, else through its parent, each step checked against the identity its listing
// gave. Null when it can no longer be found, moved or deleted while the walk ran.
std::shared_ptr<OpenedDirectory> TreeWalk::Walk::reopen(const std::shared_ptr<DirectoryNode>& node,
                                                        Worker& worker) {
  if (worker.reopenedNode == node) return worker.reopened;
  std::shared_ptr<OpenedDirectory> base;
  std::vector<const DirectoryNode*> down;
  for (const DirectoryNode* at = node.get();; at = at->parent.get()) {
    if ((base = at->opened.lock())) break;
    platform::OpenResult result = outside(worker, [&] {
      return platform_.openDirectory(pathOf(at->parent.get(), at->name), !at->parent);
    });
    if (Leads(result, *at)) {
      base = std::make_shared<OpenedDirectory>();
      base->directory = std::move(result.directory);
      break;
    }
    if (!at->parent) return nullptr;
    down.push_back(at);
  }
  for (; !down.empty(); down.pop_back()) {
    platform::OpenResult result =
        outside(worker, [&] { return base->directory->openSubdirectory(down.back()->name); });
    if (!Leads(result, *down.back())) return nullptr;
    base = std::make_shared<OpenedDirectory>();
    base->directory = std::move(result.directory);
  }
  worker.reopenedNode = node;
  worker.reopened = base;
  return base;
}

void TreeWalk::Walk::list(PendingDirectory directory, Worker& worker) {
  std::optional<platform::OpenResult> opened = open(directory, worker);
  if (!opened) {
    reportNotEntered(directory.parent.get(), directory.name, NotEntered::Changed, worker);
    return;
  }
  // A subdirectory deleted while the walk ran holds nothing to measure, like a file that vanished;
  // only the folder asked for is reported when it is missing.
  if (opened->status == OpenStatus::Missing && directory.parent) return;
  if (opened->status != OpenStatus::Opened) {
    reportNotEntered(directory.parent.get(), directory.name,
                     opened->status == OpenStatus::PseudoFileSystem ? NotEntered::PseudoFileSystem
                                                                    : NotEntered::Unreadable,
                     worker);
    return;
  }
  auto node = std::make_shared<DirectoryNode>();
  node->parent = std::move(directory.parent);
  node->name = std::move(directory.name);
  node->identity = opened->directory->identity();
  node->mount = opened->directory->mount();
  const DirectoryNode* parent = node->parent.get();
  const bool sameRun = parent && node->mount != 0 && node->mount == parent->mount &&
                       node->identity.device == parent->identity.device;
  node->runTop = sameRun ? parent->runTop : node.get();
  node->insideLoop = parent && parent->insideLoop;
  const DirectoryNode* repeated = nullptr;  // the directory above that this one is again
  for (const DirectoryNode* above = node->runTop->parent.get(); above && !repeated;
       above = above->parent.get())
    if (above->identity == node->identity) repeated = above;
  const bool loop = repeated != nullptr;

  if (graph_) {
    // The folder's own files are gathered from its first listing on, when it is not listed yet.
    if (!parent && options_.largest)
      graph_->expectFolder(node->identity, node->mount,
                           {options_.largestCount, options_.largestAllocated});
    const DirectoryGraph::Claim claim =
        graph_->claim(node->identity, node->mount, parent ? parent->graphNode : nullptr,
                      parent ? std::string_view(node->name) : std::string_view());
    if (parent)
      worker.edges.push_back({parent->graphNode, claim.node});
    else
      root_ = claim.node;
    if (loop) reportNotEntered(parent, node->name, NotEntered::Loop, worker);
    node->feeds = parent ? FeedsBelow(parent->feeds, repeated) : nullptr;
    if (!claim.fresh) {
      // A folder an earlier walk listed: its largest files are those of the folders above, unless
      // its tree leads back up (a mount of a directory above it), where the folders above would
      // not enter; those folders then find their files another way.
      if (claim.earlier && claim.node->largestFiles && node->feeds) {
        const bool whole = graph_->whole(*claim.node) && claim.node->largestFiles->complete();
        for (const DirectoryNode::Feed& feed : *node->feeds)
          if (whole)
            feed.files->merge(*claim.node->largestFiles,
                              pathOf(parent, node->name, feed.folder) + delimiter_);
          else
            feed.files->markIncomplete();
      }
      return;
    }
    // The edge is kept and the directory listed even where it is inside itself: another walk may
    // come to it by a way on which it is not, and find its listing here.
    node->insideLoop = node->insideLoop || loop;
    node->graphNode = claim.node;
    if (LargestList* files = claim.node->largestFiles) {
      auto feeds = std::make_shared<std::vector<DirectoryNode::Feed>>();
      if (node->feeds) *feeds = *node->feeds;
      feeds->push_back({files, node.get()});
      node->feeds = std::move(feeds);
    }
  } else if (loop) {
    reportNotEntered(parent, node->name, NotEntered::Loop, worker);
    return;
  }
  if (options_.progress) options_.progress->directories.fetch_add(1, std::memory_order_relaxed);
  auto listing = std::make_shared<Listing>();
  listing->opened = std::make_shared<OpenedDirectory>();
  listing->opened->directory = std::move(opened->directory);
  listing->revisit = options_.links && !options_.links->firstSight(node->identity);
  node->opened = listing->opened;
  listing->node = std::move(node);

  std::vector<DirectoryEntry> batch;
  for (;;) {
    if (stopRequested()) {
      stopped_ = true;
      return;
    }
    batch.clear();
    if (!outside(worker, [&] { return listing->opened->directory->read(batch); })) break;
    measure(listing, batch, worker);
  }
  if (listing->opened->directory->failed()) markUnreadable(*listing, worker);
}

void TreeWalk::Walk::reportNotEntered(const DirectoryNode* parent, const std::string& name,
                                      NotEntered why, Worker& worker) {
  if (parent && parent->insideLoop) return;
  WalkReport& report = worker.report;
  // A survey meets a folder that cannot be read as a row's folder and again inside another row's
  // tree: it is one folder, reported once.
  std::string path;
  if (report.keepPaths || graph_) path = pathOf(parent, name);
  if (graph_ && !graph_->firstReport(path)) return;
  switch (why) {
    case NotEntered::Unreadable:
      ++report.unreadableDirectories;
      break;
    case NotEntered::PseudoFileSystem:
      ++report.pseudoFileSystems;
      break;
    case NotEntered::Loop:
      ++report.loops;
      break;
    case NotEntered::Changed:
      ++report.changedDirectories;
      break;
  }
  if (!report.keepPaths) return;
  (why == NotEntered::Unreadable ? report.unreadablePaths
   : why == NotEntered::Changed  ? report.changedPaths
                                 : report.notEnteredPaths)
      .push_back(std::move(path));
}

void TreeWalk::Walk::markUnreadable(Listing& listing, Worker& worker) {
  const DirectoryNode& node = *listing.node;
  if (node.insideLoop || listing.unreadable.exchange(true)) return;
  ++worker.report.unreadableDirectories;
  if (worker.report.keepPaths)
    worker.report.unreadablePaths.push_back(pathOf(node.parent.get(), node.name));
}

// Counts what a batch already knows, and measures the rest here or hands it to an idle worker.
void TreeWalk::Walk::measure(const std::shared_ptr<Listing>& listing,
                             std::vector<DirectoryEntry>& batch, Worker& worker) {
  // A directory met again has no file left to count, only its subdirectories to find.
  if (listing->revisit)
    std::erase_if(batch, [](const DirectoryEntry& entry) { return entry.kind == EntryKind::File; });
  auto unsized = std::partition(batch.begin(), batch.end(), [](const DirectoryEntry& entry) {
    return entry.kind == EntryKind::Directory || entry.sizeKnown;
  });
  count(listing, {batch.begin(), unsized}, worker);
  batch.erase(batch.begin(), unsized);
  if (batch.empty() || !offerBatch(listing, batch)) fill(listing, batch, worker);
  queueFound(worker);
}

bool TreeWalk::Walk::offerBatch(const std::shared_ptr<Listing>& listing,
                                std::vector<DirectoryEntry>& entries) {
  if (entries.size() < kShareMinimum || idle_.load(std::memory_order_relaxed) == 0) return false;
  {
    std::lock_guard lock(mutex_);
    // Batches beyond the idle workers would only hold listings open.
    if (sizeBatches_.size() >= idle_.load(std::memory_order_relaxed)) return false;
    sizeBatches_.push_back({listing, std::move(entries)});
  }
  entries = {};
  wake_.notify_one();
  return true;
}

void TreeWalk::Walk::fill(const std::shared_ptr<Listing>& listing,
                          std::span<DirectoryEntry> entries, Worker& worker) {
  for (std::size_t start = 0; start < entries.size(); start += kFillChunk) {
    if (stopRequested()) {
      stopped_ = true;
      return;
    }
    auto chunk = entries.subspan(start, std::min(kFillChunk, entries.size() - start));
    if (!outside(worker, [&] { return listing->opened->directory->fillSizes(chunk); }))
      markUnreadable(*listing, worker);
    count(listing, chunk, worker);
  }
}

void TreeWalk::Walk::count(const std::shared_ptr<Listing>& listing,
                           std::span<DirectoryEntry> entries, Worker& worker) {
  std::uint64_t measured = 0;
  // With a graph the listing's own measure goes to its node, whence every walk that meets the
  // directory sums it.
  FolderMeasure own;
  // For a map: the batch's largest files, handed to the directory's record once per batch.
  DirectoryGraph::Node* const graphNode = listing->node->graphNode;
  const std::size_t mapFiles = graphNode && options_.map ? options_.mapFiles : 0;
  std::vector<LargestItem> mapped;
  std::uint64_t mapThreshold = 0;
  for (DirectoryEntry& entry : entries) {
    if (entry.kind == EntryKind::Directory) {
      if (!listing->revisit) ++own.directories;
      if (includeSubfolders_) worker.found.push_back(std::move(entry.name));
      continue;
    }
    if (listing->revisit) continue;
    ++measured;
    // A file of one name needs no look-up; one whose names the listing does not count does.
    if (options_.links && entry.links != 1 && !options_.links->firstSight(entry.file)) continue;
    own += FolderMeasure{entry.size, entry.allocated, 1, 0, entry.onlineOnly ? entry.size : 0};
    if (mapFiles != 0 && entry.size > mapThreshold) {
      mapped.push_back({entry.name, entry.size});
      if (mapped.size() == 2 * mapFiles) {
        KeepLargest(mapped, mapFiles);
        mapThreshold = mapped.back().bytes;
      }
    }
    if (const auto& feeds = listing->node->feeds) {
      const std::uint64_t ranked = options_.largestAllocated ? entry.allocated : entry.size;
      for (const DirectoryNode::Feed& feed : *feeds)
        if (feed.files->wants(ranked))
          feed.files->offer(ranked, pathOf(listing->node.get(), entry.name, feed.folder));
    }
  }
  if (!worker.found.empty()) worker.foundIn = listing;
  if (!mapped.empty()) graph_->keepOwnFiles(*graphNode, mapped, mapFiles);
  if (graphNode)
    graphNode->add(own);
  else
    worker.measure += own;
  if (options_.progress && measured != 0)
    options_.progress->entries.fetch_add(measured, std::memory_order_relaxed);
}

void TreeWalk::Walk::queueFound(Worker& worker) {
  if (worker.found.empty()) return;
  bool wake;
  {
    std::lock_guard lock(mutex_);
    Listing& listing = *worker.foundIn;
    // Held for its subdirectories while few others are, so that a deep tree cannot run out of
    // descriptors; those beyond are opened again when their subdirectories' turn comes.
    if (listing.hold == Listing::Hold::Undecided) {
      listing.hold = Listing::Hold::NotHeld;
      if (held_.load(std::memory_order_relaxed) < options_.heldDirectories) {
        held_.fetch_add(1, std::memory_order_relaxed);
        listing.opened->held = &held_;
        listing.hold = Listing::Hold::Held;
      }
    }
    std::shared_ptr<OpenedDirectory> parentOpened;
    if (listing.hold == Listing::Hold::Held) parentOpened = listing.opened;
    for (std::string& name : worker.found)
      directories_.push_back({listing.node, std::move(name), parentOpened});
    // The last directory queued is this worker's next: others are woken only for more than one,
    // so that a chain of single subdirectories is walked by one worker without hand-overs.
    wake = idle_.load(std::memory_order_relaxed) != 0 && directories_.size() > 1;
  }
  worker.found.clear();
  worker.foundIn.reset();
  if (wake) wake_.notify_all();
}

}  // namespace tarnwick
