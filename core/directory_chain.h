// The chain of directories a walk has opened: each queued subdirectory holds its parent, so every
// directory carries its ancestors, the names its path is built from and the identities a loop
// would repeat. A directory whose descriptor was let go is opened again through this chain, each
// step checked to lead to the directory that was listed.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/directory_graph.h"
#include "core/largest_list.h"
#include "platform/platform.h"

namespace tarnwick {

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

// A directory the walk has opened. The chain lives as long as its deepest queued descendant.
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

// Paths of the chain's directories.
struct ChainPaths {
  std::string rootOpenPath;  // the walk's root as it is opened
  char delimiter = '/';
  // The path of `name` in `parent` (the root's when `parent` is null); beneath `folder` when one
  // is given, else the whole path.
  std::string of(const DirectoryNode* parent, const std::string& name,
                 const DirectoryNode* folder = nullptr) const;
};

// The directory a worker opened again last, for its next subdirectory.
struct Reopened {
  std::shared_ptr<DirectoryNode> node;
  std::shared_ptr<OpenedDirectory> opened;
};

// Opens a listed directory whose descriptor is closed: by its path where that still leads to the
// directory listed, else through its parent, each step checked against the identity its listing
// gave. Null when it can no longer be found, moved or deleted while the walk ran.
std::shared_ptr<OpenedDirectory> Reopen(platform::Platform& platform, const ChainPaths& paths,
                                        const std::shared_ptr<DirectoryNode>& node, Reopened& last);

// The directory above `node` that it repeats: the walk met it inside itself. Null when none.
const DirectoryNode* RepeatedAbove(const DirectoryNode& node);

// The folders of `feeds` that a directory repeating `repeated` belongs to: a folder above the
// directory it repeats would meet it inside itself and not enter it, one below would not.
std::shared_ptr<const std::vector<DirectoryNode::Feed>> FeedsBelow(
    const std::shared_ptr<const std::vector<DirectoryNode::Feed>>& feeds,
    const DirectoryNode* repeated);

}  // namespace tarnwick
