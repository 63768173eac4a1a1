// The directories one survey run has listed, each once, with what its listing held: the measure
// of its own entries and the directories inside it. A folder met again, as another row's folder
// or inside another row's tree, is summed from here instead of being listed again.
//
// A directory is one node per mount it is seen through: a bind mount shows the same directory
// with other subdirectories (what is mounted on inside one view is the covered directory in the
// other), so its identity alone does not say what a walk finds below it. Whether a walk enters a
// directory inside itself is still judged by identity, as a walk alone judges it.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/folder_map.h"
#include "core/folder_size.h"
#include "core/largest_list.h"
#include "platform/platform.h"

namespace tarnwick {

class DirectoryGraph {
 public:
  // What the nodes of one identity share: a sum passing through one of them must not enter
  // another.
  struct Inode {
    unsigned nodes = 0;
    bool onPath = false;
  };
  struct Node {
    // What its own listing held: its files, and one directory for each subdirectory entry. A
    // listing is counted in batches by several workers, hence the atomics.
    std::atomic<std::uint64_t> bytes{0};
    std::atomic<std::uint64_t> allocated{0};
    std::atomic<std::uint64_t> files{0};
    std::atomic<std::uint64_t> directories{0};
    std::atomic<std::uint64_t> onlineOnly{0};
    // One per subdirectory entry that opened, in no order; the same node twice when two entries
    // lead to one directory (bind mounts), as a walk would enter it twice.
    std::vector<Node*> children;
    Inode* inode = nullptr;
    // Set once nothing below leads back to a directory of the sum's way, and no directory below
    // is seen through two mounts: then `total` is the tree's sum wherever a walk comes from, as
    // long as no directory has since been met through a second mount (`generation`).
    bool closed = false;
    std::uint64_t generation = 0;
    FolderMeasure total;
    // The way it was first met, for the paths of the largest items: the directory whose listing
    // held it (null for a folder walked first), and the name it had there.
    Node* parent = nullptr;
    std::string name;
    // The way the last ranking sum came to it: the directory above and the name there.
    const Node* via = nullptr;
    const std::string* viaName = nullptr;
    std::uint64_t walk = 0;  // the walk that listed it
    // The largest files below it, when it is a folder whose largest items were asked for before
    // any walk listed it; every walk that lists a directory below it offers that directory's files.
    LargestList* largestFiles = nullptr;
    // Its own largest files, by name, for a map of a folder above: kept when the walk is asked to.
    std::vector<LargestItem> ownFiles;

    void add(const FolderMeasure& measure);
    FolderMeasure own() const;
  };
  struct Edge {
    Node* parent;
    Node* child;
  };
  struct Claim {
    Node* node;
    bool fresh;    // the caller is the first to meet the directory, and lists it
    bool earlier;  // listed by an earlier walk, whose files are all counted
  };
  // Where the largest items of a folder come from.
  struct Ranking {
    std::size_t count = 0;
    bool allocated = false;  // by the space taken on disk, not the logical size
  };

  // `parent` and `name`: how the caller met the directory; null and empty for a walk's root.
  Claim claim(const platform::DirectoryIdentity& identity, std::uint64_t mount, Node* parent,
              std::string_view name);
  // Starts a walk: the directories it lists tell their files to the folders above them.
  void beginWalk();
  // A folder whose largest files are gathered as soon as a walk lists it, or nothing when a walk
  // has listed it already without them. The same list for the same directory.
  LargestList* expectFolder(const platform::DirectoryIdentity& identity, std::uint64_t mount,
                            const Ranking& ranking);
  // Appends the edges a walk met; every edge of a node comes from the walk that listed it.
  void addEdges(std::span<const Edge> edges);
  // Keeps the largest of `files` (names in the node's listing) among the node's own, `count` at
  // most; `files` is left in any order.
  void keepOwnFiles(Node& node, std::vector<LargestItem>& files, std::size_t count);
  // True for the first report of a path this run: a folder that cannot be read is counted once,
  // whether it is met as a row's folder or inside another row's tree.
  bool firstReport(const std::string& path);

  // The sum a walk from `root` gives: every file below it, a directory that is its own ancestor
  // on the way not entered again. Returns early, with a partial sum, once `stop` is set. With a
  // `ranking`, every directory below is summed, none taken whole from an earlier sum, and the
  // largest of them go to `largest` with their paths beneath the root, `delimiter` apart.
  FolderMeasure sum(Node& root, const std::atomic<bool>* stop, const Ranking* ranking = nullptr,
                    std::vector<LargestItem>* largest = nullptr, char delimiter = '/');

  // The map of the tree below `root` as a walk from it meets it (see `sum`), the folder's path
  // being `folder`; nothing once `stop` is set.
  FolderMap map(Node& root, std::string folder, char delimiter, const std::atomic<bool>* stop);

  std::size_t listed() const;
  // Whether the tree below the node sums the same whichever way a walk comes to it: it leads
  // nowhere back up and holds no directory seen through two mounts.
  bool whole(const Node& node) const;

 private:
  struct Key {
    platform::DirectoryIdentity identity;
    std::uint64_t mount;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct IdentityHash {
    std::size_t operator()(const platform::DirectoryIdentity& identity) const {
      return std::hash<std::uint64_t>()(identity.inode * 0x9E3779B97F4A7C15ull ^ identity.device);
    }
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const {
      return IdentityHash()(key.identity) + key.mount * 0xC2B2AE3D27D4EB4Full;
    }
  };

  mutable std::mutex mutex_;
  std::deque<Node> nodes_;  // deques: claimed nodes never move
  std::deque<Inode> inodes_;
  std::unordered_map<Key, Node*, KeyHash> byKey_;
  std::unordered_map<platform::DirectoryIdentity, Inode*, IdentityHash> byIdentity_;
  std::uint64_t generation_ = 0;  // counts the directories met through a second mount
  std::uint64_t walk_ = 0;
  std::set<std::string> reported_;
  std::unordered_map<Key, std::unique_ptr<LargestList>, KeyHash> largestFiles_;
  // The names of a directory met again under another parent than the one it was first met in
  // (two entries that lead to one directory), by parent and directory.
  std::map<std::pair<const Node*, const Node*>, std::string> otherNames_;
};

}  // namespace tarnwick
