#include "core/directory_graph.h"

#include <algorithm>
#include <optional>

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
                                            std::uint64_t mount, Node* parent,
                                            std::string_view name) {
  std::lock_guard lock(mutex_);
  const Key key{identity, mount};
  auto [found, inserted] = byKey_.try_emplace(key, nullptr);
  if (!inserted) {
    Node& node = *found->second;
    if (parent && parent != &node) {
      // A folder walked first, met now inside another folder's tree: the way down to it.
      if (!node.parent) {
        node.parent = parent;
        node.name = name;
      } else if (node.parent != parent) {
        otherNames_.try_emplace({parent, &node}, name);
      }
    }
    return {&node, false, node.walk != walk_};
  }
  Node& node = nodes_.emplace_back();
  found->second = &node;
  node.parent = parent;
  node.name = name;
  node.walk = walk_;
  if (auto expected = largestFiles_.find(key); expected != largestFiles_.end())
    node.largestFiles = expected->second.get();
  auto [inode, first] = byIdentity_.try_emplace(identity, nullptr);
  if (first) inode->second = &inodes_.emplace_back();
  node.inode = inode->second;
  // A directory seen through a second mount may lie on the way to a tree already summed, which
  // its sum then must not enter: no kept sum is trusted any more.
  if (++node.inode->nodes > 1) ++generation_;
  return {&node, true, false};
}

void DirectoryGraph::beginWalk() {
  std::lock_guard lock(mutex_);
  ++walk_;
}

LargestList* DirectoryGraph::expectFolder(const platform::DirectoryIdentity& identity,
                                          std::uint64_t mount, const Ranking& ranking) {
  std::lock_guard lock(mutex_);
  const Key key{identity, mount};
  if (auto expected = largestFiles_.find(key); expected != largestFiles_.end())
    return expected->second.get();
  // Listed already: its files went by unseen.
  if (byKey_.contains(key)) return nullptr;
  return (largestFiles_[key] = std::make_unique<LargestList>(ranking.count)).get();
}

void DirectoryGraph::addEdges(std::span<const Edge> edges) {
  std::lock_guard lock(mutex_);
  for (const Edge& edge : edges) edge.parent->children.push_back(edge.child);
}

void DirectoryGraph::keepOwnFiles(Node& node, std::vector<LargestItem>& files, std::size_t count) {
  std::lock_guard lock(mutex_);
  if (node.ownFiles.empty()) {
    node.ownFiles.swap(files);
  } else {
    node.ownFiles.insert(node.ownFiles.end(), std::make_move_iterator(files.begin()),
                         std::make_move_iterator(files.end()));
  }
  KeepLargest(node.ownFiles, count);
  node.ownFiles.shrink_to_fit();
}

bool DirectoryGraph::firstReport(const std::string& path) {
  std::lock_guard lock(mutex_);
  return reported_.insert(path).second;
}

bool DirectoryGraph::whole(const Node& node) const {
  std::lock_guard lock(mutex_);
  return node.closed && node.generation == generation_;
}

std::size_t DirectoryGraph::listed() const {
  std::lock_guard lock(mutex_);
  return nodes_.size();
}

namespace {

// The path of `node` beneath `root` along the way the last ranking sum came to it; nothing
// when that way does not lead up to `root` within `limit` steps.
std::optional<std::string> PathBeneath(const DirectoryGraph::Node& root,
                                       const DirectoryGraph::Node& node, char delimiter,
                                       std::size_t limit) {
  std::vector<const std::string*> names;
  for (const DirectoryGraph::Node* at = &node; at != &root; at = at->via) {
    if (!at || !at->viaName || names.size() > limit) return std::nullopt;
    names.push_back(at->viaName);
  }
  std::string path;
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (!path.empty()) path += delimiter;
    path += **name;
  }
  return path;
}

}  // namespace

// A depth-first sum over the directories as a walk from `root` would meet them, on a stack of
// its own since trees run thousands of levels deep. A tree that leads nowhere back up and holds
// no directory of two mounts is summed once and kept; any other depends on the way the walk came,
// and is summed again each time.
FolderMeasure DirectoryGraph::sum(Node& root, const std::atomic<bool>* stop, const Ranking* ranking,
                                  std::vector<LargestItem>* largest, char delimiter) {
  std::lock_guard lock(mutex_);
  // Ranking the directories below needs each one's sum, so nothing is taken whole.
  auto kept = [this, ranking](const Node& node) {
    return !ranking && node.closed && node.generation == generation_;
  };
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
  // The largest directories met so far, pruned to the count asked for whenever twice as many.
  // Every directory as large as the last one kept stays too: among equal sizes the path decides,
  // and paths are known only at the end, so the order of the walk must not.
  struct Ranked {
    std::uint64_t bytes;
    const Node* node;
  };
  std::vector<Ranked> ranked;
  std::uint64_t threshold = 0;
  std::size_t pruneAt = ranking ? 2 * ranking->count : 0;
  auto rank = [&](const Frame& done) {
    const std::uint64_t bytes = ranking->allocated ? done.sum.allocated : done.sum.bytes;
    if (ranking->count == 0 || bytes == 0 || bytes < threshold) return;
    ranked.push_back({bytes, done.node});
    if (ranked.size() < pruneAt) return;
    std::nth_element(ranked.begin(), ranked.begin() + ranking->count - 1, ranked.end(),
                     [](const Ranked& a, const Ranked& b) { return a.bytes > b.bytes; });
    threshold = ranked[ranking->count - 1].bytes;
    ranked.erase(std::partition(ranked.begin(), ranked.end(),
                                [threshold](const Ranked& r) { return r.bytes >= threshold; }),
                 ranked.end());
    // Many of one size would otherwise be pruned again at every one more.
    pruneAt = std::max(pruneAt, 2 * ranked.size());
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
        if (ranking) {
          child->via = frame.node;
          const auto other = child->parent == frame.node ? otherNames_.end()
                                                         : otherNames_.find({frame.node, child});
          child->viaName = other == otherNames_.end() ? &child->name : &other->second;
        }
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
    if (path.empty()) {
      if (ranking && largest) {
        largest->clear();
        for (const Ranked& r : ranked)
          if (auto beneath = PathBeneath(root, *r.node, delimiter, nodes_.size()))
            largest->push_back({std::move(*beneath), r.bytes});
        KeepLargest(*largest, ranking->count);
      }
      return done.sum;
    }
    if (ranking) rank(done);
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

// The same way down as `sum` takes, each directory added as it is entered: a directory two
// entries lead to is on the map twice, as it is in the sum.
FolderMap DirectoryGraph::map(Node& root, std::string folder, char delimiter,
                              const std::atomic<bool>* stop) {
  std::lock_guard lock(mutex_);
  FolderMap::Builder builder(std::move(folder), delimiter);
  struct Frame {
    Node* node;
    std::size_t next;
    std::uint32_t index;
  };
  auto enter = [&builder](Node& node, std::uint32_t parent, std::string_view name) {
    node.inode->onPath = true;
    const FolderMeasure own = node.own();
    const std::uint32_t index = builder.add(parent, name, own.bytes, own.files);
    for (const LargestItem& file : node.ownFiles) builder.addFile(file.path, file.bytes);
    return Frame{&node, 0, index};
  };
  std::vector<Frame> path;
  path.push_back(enter(root, 0, {}));
  std::uint64_t steps = 0;
  bool stopped = false;
  while (!path.empty()) {
    Frame& frame = path.back();
    if (frame.next == frame.node->children.size()) {
      frame.node->inode->onPath = false;
      path.pop_back();
      continue;
    }
    Node* child = frame.node->children[frame.next++];
    if (++steps % kStopCheck == 0 && stop && stop->load(std::memory_order_relaxed)) {
      stopped = true;
      for (const Frame& open : path) open.node->inode->onPath = false;
      break;
    }
    if (child->inode->onPath) continue;
    const auto other =
        child->parent == frame.node ? otherNames_.end() : otherNames_.find({frame.node, child});
    const std::string& name = other == otherNames_.end() ? child->name : other->second;
    path.push_back(enter(*child, frame.index, name));
  }
  if (stopped) return {};
  return std::move(builder).finish();
}

}  // namespace tarnwick
