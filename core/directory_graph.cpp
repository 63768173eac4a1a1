#include "core/directory_graph.h"

namespace tarnwick {

namespace {

// Steps of a sum between two looks at the stop request.
constexpr std::uint64_t kStopCheck = 4096;

void AddSaturating(std::atomic<std::uint64_t>& sum, std::uint64_t more) {
  std::uint64_t now = sum.load(std::memory_order_relaxed);
  while (!sum.compare_exchange_weak(now, SaturatingSum(now, more), std::memory_order_relaxed)) {
  }
}

}  // namespace

void DirectoryGraph::Node::add(const FolderMeasure& measure) {
  AddSaturating(bytes, measure.bytes);
  AddSaturating(allocated, measure.allocated);
  files.fetch_add(measure.files, std::memory_order_relaxed);
  directories.fetch_add(measure.directories, std::memory_order_relaxed);
  AddSaturating(onlineOnly, measure.onlineOnly);
}

FolderMeasure DirectoryGraph::Node::own() const {
  return {bytes.load(std::memory_order_relaxed), allocated.load(std::memory_order_relaxed),
          files.load(std::memory_order_relaxed), directories.load(std::memory_order_relaxed),
          onlineOnly.load(std::memory_order_relaxed)};
}

DirectoryGraph::Claim DirectoryGraph::claim(const platform::DirectoryIdentity& identity,
                                            std::uint64_t mount) {
  std::lock_guard lock(mutex_);
  auto [found, inserted] = byKey_.try_emplace(Key{identity, mount}, nullptr);
  if (!inserted) return {found->second, false};
  Node& node = nodes_.emplace_back();
  found->second = &node;
  auto [inode, first] = byIdentity_.try_emplace(identity, nullptr);
  if (first) inode->second = &inodes_.emplace_back();
  node.inode = inode->second;
  // A directory seen through a second mount may lie on the way to a tree already summed, which
  // its sum then must not enter: no kept sum is trusted any more.
  if (++node.inode->nodes > 1) ++generation_;
  return {&node, true};
}

void DirectoryGraph::addEdges(std::span<const Edge> edges) {
  std::lock_guard lock(mutex_);
  for (const Edge& edge : edges) edge.parent->children.push_back(edge.child);
}

bool DirectoryGraph::firstReport(const std::string& path) {
  std::lock_guard lock(mutex_);
  return reported_.insert(path).second;
}

std::size_t DirectoryGraph::listed() const {
  std::lock_guard lock(mutex_);
  return nodes_.size();
}

// A depth-first sum over the directories as a walk from `root` would meet them, on a stack of
// its own since trees run thousands of levels deep. A tree that leads nowhere back up and holds
// no directory of two mounts is summed once and kept; any other depends on the way the walk came,
// and is summed again each time.
FolderMeasure DirectoryGraph::sum(Node& root, const std::atomic<bool>* stop) {
  std::lock_guard lock(mutex_);
  auto kept = [this](const Node& node) { return node.closed && node.generation == generation_; };
  if (kept(root)) return root.total;
  struct Frame {
    Node* node;
    std::size_t next = 0;
    FolderMeasure sum;
    bool closed = true;
  };
  auto enter = [](Node& node) {
    node.inode->onPath = true;
    return Frame{&node, 0, node.own(), node.inode->nodes == 1};
  };
  std::vector<Frame> path;
  path.push_back(enter(root));
  std::uint64_t steps = 0;
  for (;;) {
    Frame& frame = path.back();
    if (frame.next < frame.node->children.size()) {
      Node* child = frame.node->children[frame.next++];
      if (++steps % kStopCheck == 0 && stop && stop->load(std::memory_order_relaxed)) break;
      if (child->inode->onPath) {
        frame.closed = false;  // the walk does not enter a directory inside itself
      } else if (kept(*child)) {
        frame.sum += child->total;
      } else {
        path.push_back(enter(*child));
      }
      continue;
    }
    const Frame done = frame;
    path.pop_back();
    done.node->inode->onPath = false;
    if (done.closed) {
      done.node->closed = true;
      done.node->generation = generation_;
      done.node->total = done.sum;
    }
    if (path.empty()) return done.sum;
    path.back().sum += done.sum;
    path.back().closed = path.back().closed && done.closed;
  }
  // Stopped: the sum is partial, and the nodes on the way are left as they were.
  FolderMeasure partial;
  for (const Frame& frame : path) {
    frame.node->inode->onPath = false;
    partial += frame.sum;
  }
  return partial;
}

}  // namespace tarnwick
