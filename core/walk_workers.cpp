// The workers of a walk: threads, the queue they share, the stop, its grace and leaving behind.
//
// A worker touches only what the walk owns: the platform, the record of directories, the register
// of linked files, the queue and the counts of the walk's own. Every worker thread holds the walk
// by a shared pointer, and the walk holds the rest the same way, so nothing a worker can reach is
// destroyed before the worker has ended. Of the caller's objects a worker reaches only the stop
// request and the progress, and only through the walk under a lock, under which the caller takes
// them back before it goes on.
//
// The caller goes on once every worker has ended or, after a stop request, once the grace has
// passed: a worker still out then (inside the system, on a disk that does not answer) is left
// behind, and the caller reads nothing it gathered. A worker that comes back late finds the walk
// stopped, drops its work and ends; the last one out releases the walk, and with it the platform
// if the caller has let that go.
#include <algorithm>
#include <mutex>
#include <thread>

#include "core/walk.h"
#include "core/walk_workers.h"

namespace tarnwick {

namespace {

// More threads than this gain little on one disk, and each holds a few descriptors: its listing,
// one it opened again, a batch it handed out; eight stay well within a limit of 64 descriptors.
constexpr unsigned kMaxThreads = 8;
// Whatever the number of cores: a first walk after boot waits on the disk, and more walkers keep
// more reads in flight (on 2 cores, 8 threads walked a cold tree of 600,000 files in 0.87x the
// time of 2), while with the tree in the cache 8 threads were as fast as 2 or faster.
constexpr unsigned kDefaultThreads = 8;

unsigned ThreadCount(unsigned requested) {
  unsigned threads = requested != 0 ? requested : kDefaultThreads;
  return std::clamp(threads, 1u, kMaxThreads);
}

}  // namespace

std::atomic<unsigned>& WalkerCount::running() {
  static std::atomic<unsigned> count{0};
  return count;
}

unsigned RunningWalkers() { return WalkerCount::running().load(); }

TreeWalk::TreeWalk(std::shared_ptr<platform::Platform> platform, bool includeSubfolders,
                   const WalkOptions& options, std::shared_ptr<DirectoryGraph> graph)
    : walk_(std::make_shared<Walk>(std::move(platform), includeSubfolders, options,
                                   std::move(graph))),
      stop_(options.stop),
      progress_(options.progress) {}

TreeWalk::~TreeWalk() = default;

FolderMeasurement TreeWalk::run(const std::string& openPath, const std::string& prefix) {
  return walk_->run(openPath, prefix, stop_, progress_);
}

DirectoryGraph::Node* TreeWalk::root() const { return walk_->root_.load(); }

bool TreeWalk::stopped() const { return walk_->stopped_.load(); }

bool TreeWalk::leftBehind() const { return walk_->leftBehind_; }

TreeWalk::Walk::Walk(std::shared_ptr<platform::Platform> platform, bool includeSubfolders,
                     const WalkOptions& options, std::shared_ptr<DirectoryGraph> graph)
    : platform_(std::move(platform)),
      graph_(std::move(graph)),
      links_(options.links),
      includeSubfolders_(includeSubfolders),
      largest_(options.largest != nullptr),
      largestCount_(options.largestCount),
      largestAllocated_(options.largestAllocated),
      mapFiles_(options.map ? options.mapFiles : 0),
      heldDirectories_(options.heldDirectories),
      keepPaths_(options.keepPaths),
      threads_(ThreadCount(options.threads)),
      paths_{{}, platform_->pathStyle().delimiter},
      workers_(threads_) {}

FolderMeasurement TreeWalk::Walk::run(const std::string& openPath, const std::string& prefix,
                                      const std::atomic<bool>* stop, WalkProgress* progress) {
  paths_.rootOpenPath = openPath;
  directories_.push_back({nullptr, prefix, nullptr});
  callerStop_ = stop;
  callerProgress_ = progress;
  if (stop && stop->load()) stopped_ = true;
  // Every worker is a thread of its own, the caller's thread only waits: a worker the system
  // holds can then be left behind.
  running_ = threads_;
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < threads_; ++i) {
    try {
      threads.emplace_back([walk = shared_from_this(), i, counted = WalkerCount()]() mutable {
        walk->work(walk->workers_[i]);
        walk->finish(walk->workers_[i]);
        walk.reset();
      });
    } catch (...) {
      std::lock_guard lock(mutex_);
      running_ -= threads_ - i;
      for (unsigned never = i; never < threads_; ++never) workers_[never].ended = true;
      if (i == 0) throw;
      break;  // fewer threads walk the same tree
    }
  }
  leftBehind_ = !waitForWorkers(stop);
  {
    std::unique_lock lock(callerMutex_);
    callerStop_ = nullptr;
    callerProgress_ = nullptr;
  }

  // What is still queued holds directories open: dropped now, whoever is still out.
  std::vector<PendingDirectory> dropped;
  std::deque<SizeBatch> droppedBatches;
  std::vector<bool> ended;
  std::exception_ptr failure;
  FolderMeasurement result;
  std::vector<DirectoryGraph::Edge> edges;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(directories_);
    droppedBatches.swap(sizeBatches_);
    for (const Worker& worker : workers_) ended.push_back(worker.ended);
    failure = failure_;
    result = {measure_, report_};
    edges = edges_;
  }
  // Threads that have ended are joined, so that none is still on its way out when the caller
  // goes on (a fork then copies no lock a dying thread holds); only those still out are let go.
  for (std::size_t i = 0; i < threads.size(); ++i) {
    if (ended[i])
      threads[i].join();
    else
      threads[i].detach();
  }
  if (failure && !leftBehind_) std::rethrow_exception(failure);

  if (graph_) graph_->addEdges(edges);
  result.report.keepPaths = keepPaths_;
  result.report.stopped = stopped_.load();
  std::sort(result.report.unreadablePaths.begin(), result.report.unreadablePaths.end());
  std::sort(result.report.notEnteredPaths.begin(), result.report.notEnteredPaths.end());
  std::sort(result.report.changedPaths.begin(), result.report.changedPaths.end());
  std::sort(result.report.vanishedPaths.begin(), result.report.vanishedPaths.end());
  std::sort(result.report.vanishedPaths.begin(), result.report.vanishedPaths.end());
  return result;
}

// Waits until every worker has ended, true then. After a stop request, workers still out once the
// grace has passed are left behind: false.
bool TreeWalk::Walk::waitForWorkers(const std::atomic<bool>* stop) {
  using Clock = std::chrono::steady_clock;
  std::optional<Clock::time_point> deadline;
  bool all = true;
  std::unique_lock lock(mutex_);
  while (running_ != 0) {
    if (!deadline && stop && stop->load(std::memory_order_relaxed)) {
      deadline = Clock::now() + kStopGrace;
      stopped_ = true;
      wake_.notify_all();
    }
    if (deadline && Clock::now() >= *deadline) {
      all = false;
      break;
    }
    finished_.wait_for(lock, kStopPoll);
  }
  return all;
}

void TreeWalk::Walk::tellCaller(std::uint64_t entries, std::uint64_t directories) {
  std::shared_lock lock(callerMutex_);
  if (callerStop_ && callerStop_->load(std::memory_order_relaxed)) stopped_ = true;
  if (!callerProgress_) return;
  if (entries != 0) callerProgress_->entries.fetch_add(entries, std::memory_order_relaxed);
  if (directories != 0)
    callerProgress_->directories.fetch_add(directories, std::memory_order_relaxed);
}

void TreeWalk::Walk::work(Worker& worker) {
  std::unique_lock lock(mutex_);
  for (;;) {
    // A stop drops what is queued; with nothing queued, a worker ends once nobody can queue more.
    const bool queued = !sizeBatches_.empty() || !directories_.empty();
    if (queued) tellCaller(0, 0);
    if (stopRequested()) break;
    if (!queued) {
      if (busy_ == 0) break;
      ++idle_;
      wake_.wait(lock);
      --idle_;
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
    handOver(worker);
  }
  lock.unlock();
  wake_.notify_all();
}

void TreeWalk::Walk::handOver(Worker& worker) {
  measure_ += worker.measure;
  worker.measure = {};
  report_.merge(worker.report);
  worker.report = {};
  edges_.insert(edges_.end(), worker.edges.begin(), worker.edges.end());
  worker.edges.clear();
}

void TreeWalk::Walk::finish(Worker& worker) {
  worker.reopened = {};
  worker.foundIn.reset();
  std::lock_guard lock(mutex_);
  handOver(worker);
  worker.ended = true;
  --running_;
  finished_.notify_all();
}

}  // namespace tarnwick
