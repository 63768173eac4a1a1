/*
 * Builds paths from a walk's chain of DirectoryNodes and reopens a directory whose descriptor was
 * closed. It also finds a loop above a node and filters a node's feeds to the folders below a
 * repeated directory. Reopen goes up the chain to the nearest ancestor that is still open or opens
 * by path, then comes back down by name. Each step must match the identity and mount that were
 * listed.
 */
#include "core/directory_chain.h"

namespace tarnwick {

// Makes two passes up the chain: the first adds up the length and the second copies names in from
// the end. The delimiters come from the initial fill. With `name` "c", parent "b" and `folder` as
// b's parent, the length is 3 and the path is "b/c".
std::string ChainPaths::of(const DirectoryNode* parent, const std::string& name,
                           const DirectoryNode* folder) const {
  if (!parent) return rootOpenPath;
  std::size_t length = name.size();
  for (const DirectoryNode* node = parent; node != folder; node = node->parent.get())
    length += node->name.size() + 1;
  std::string path(length, delimiter);
  std::size_t end = length - name.size();
  name.copy(path.data() + end, name.size());
  for (const DirectoryNode* node = parent; node != folder; node = node->parent.get()) {
    end -= node->name.size() + 1;
    node->name.copy(path.data() + end, node->name.size());
  }
  return path;
}

namespace {

bool Leads(const platform::OpenResult& result, const DirectoryNode& node) {
  return result.status == platform::OpenStatus::Opened &&
         result.directory->identity() == node.identity && result.directory->mount() == node.mount;
}

}  // namespace

std::shared_ptr<OpenedDirectory> Reopen(platform::Platform& platform, const ChainPaths& paths,
                                        const std::shared_ptr<DirectoryNode>& node,
                                        Reopened& last) {
  // The same node as the last call reuses its directory without opening anything.
  if (last.node == node) return last.opened;
  std::shared_ptr<OpenedDirectory> base;
  std::vector<const DirectoryNode*> down;
  // Goes up until a node is still open or opens by path and leads to the listed directory. Each
  // node that fails is queued in `down`, to be reached from its parent.
  for (const DirectoryNode* at = node.get();; at = at->parent.get()) {
    if ((base = at->opened.lock())) break;
    platform::OpenResult result =
        platform.openDirectory(paths.of(at->parent.get(), at->name), !at->parent);
    if (Leads(result, *at)) {
      base = std::make_shared<OpenedDirectory>();
      base->directory = std::move(result.directory);
      break;
    }
    // A root that cannot be opened leaves nothing to come down from.
    if (!at->parent) return nullptr;
    down.push_back(at);
  }
  // Comes down from the deepest node that opened, one name at a time; a step that leads elsewhere
  // gives up.
  for (; !down.empty(); down.pop_back()) {
    platform::OpenResult result = base->directory->openSubdirectory(down.back()->name);
    if (!Leads(result, *down.back())) return nullptr;
    base = std::make_shared<OpenedDirectory>();
    base->directory = std::move(result.directory);
  }
  last = {node, base};
  return base;
}

// The search starts above runTop because no directory in the run can be this directory again.
const DirectoryNode* RepeatedAbove(const DirectoryNode& node) {
  for (const DirectoryNode* above = node.runTop->parent.get(); above; above = above->parent.get())
    if (above->identity == node.identity) return above;
  return nullptr;
}

std::shared_ptr<const std::vector<DirectoryNode::Feed>> FeedsBelow(
    const std::shared_ptr<const std::vector<DirectoryNode::Feed>>& feeds,
    const DirectoryNode* repeated) {
  if (!repeated || !feeds) return feeds;
  auto below = std::make_shared<std::vector<DirectoryNode::Feed>>();
  for (const DirectoryNode::Feed& feed : *feeds) {
    bool under = false;
    // The search starts at the folder's parent, so a folder that is `repeated` itself is not
    // counted as under it.
    for (const DirectoryNode* at = feed.folder->parent.get(); at && !under; at = at->parent.get())
      under = at == repeated;
    if (under) below->push_back(feed);
  }
  // An empty result becomes null rather than an empty list.
  if (below->empty()) return nullptr;
  return below;
}

}  // namespace tarnwick
