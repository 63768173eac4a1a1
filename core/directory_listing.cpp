// What a worker does with one directory: opens it (through its parent, or again through the chain
// of its ancestors), tells whether the walk enters it, reads its entries in batches, counts the
// files, hands large batches of size queries to idle workers and queues the subdirectories.
#include <algorithm>

#include "core/walk.h"

namespace tarnwick {

using platform::DirectoryEntry;
using platform::EntryKind;
using platform::OpenStatus;

namespace {

// A batch this large is worth handing to an idle worker; a smaller one costs more to hand over
// than to measure.
constexpr std::size_t kShareMinimum = 128;
// Size queries between two looks at the stop request.
constexpr std::size_t kFillChunk = 256;

}  // namespace

std::optional<platform::OpenResult> TreeWalk::Walk::open(const PendingDirectory& directory,
                                                         Worker& worker) {
  if (!directory.parent) return platform_->openDirectory(paths_.rootOpenPath, true);
  std::shared_ptr<OpenedDirectory> parent = directory.parentOpened;
  if (!parent) parent = Reopen(*platform_, paths_, directory.parent, worker.reopened);
  if (!parent) return std::nullopt;
  return parent->directory->openSubdirectory(directory.name);
}

void TreeWalk::Walk::list(PendingDirectory directory, Worker& worker) {
  std::optional<platform::OpenResult> opened = open(directory, worker);
  if (!opened) {
    reportNotEntered(directory.parent.get(), directory.name, NotEntered::Changed, worker);
    return;
  }
  // A subdirectory deleted or renamed while the walk ran is counted as vanished; the folder asked
  // for, when it is missing, is unreadable.
  if (directory.parent && opened->status == OpenStatus::Missing) {
    reportNotEntered(directory.parent.get(), directory.name, NotEntered::Vanished, worker);
    return;
  }
  // One that became a file (or a link) is counted as what it now is, in its parent.
  if (directory.parent && opened->status == OpenStatus::NotDirectory) {
    countReplaced(directory, worker);
    return;
  }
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
  const DirectoryNode* repeated = RepeatedAbove(*node);  // the directory above it is again

  if (graph_) {
    if (!enterInGraph(*node, repeated, worker)) return;
  } else if (repeated) {
    reportNotEntered(parent, node->name, NotEntered::Loop, worker);
    return;
  }
  tellCaller(0, 1);
  auto listing = std::make_shared<Listing>();
  listing->opened = std::make_shared<OpenedDirectory>();
  listing->opened->directory = std::move(opened->directory);
  listing->revisit = links_ && !links_->firstSight(node->identity);
  node->opened = listing->opened;
  listing->node = std::move(node);

  std::vector<DirectoryEntry> batch;
  for (;;) {
    if (stopRequested()) return;
    batch.clear();
    if (!listing->opened->directory->read(batch)) break;
    measure(listing, batch, worker);
  }
  if (listing->opened->directory->failed()) markUnreadable(*listing, worker);
}

// A directory that became a file (or a link) between its parent's listing and its own opening is
// counted in its parent as what it now is, as a listing made a moment later would have counted it.
void TreeWalk::Walk::countReplaced(const PendingDirectory& directory, Worker& worker) {
  std::shared_ptr<OpenedDirectory> parent = directory.parentOpened;
  if (!parent) parent = Reopen(*platform_, paths_, directory.parent, worker.reopened);
  std::vector<DirectoryEntry> entry{{directory.name, EntryKind::Unknown, false, 0, 0, 0, {}}};
  if (!parent || !parent->directory->fillSizes(entry) || entry[0].kind == EntryKind::Directory) {
    // Changed again, or its parent is gone: it is told as moved, not guessed at.
    reportNotEntered(directory.parent.get(), directory.name, NotEntered::Changed, worker);
    return;
  }
  auto listing = std::make_shared<Listing>();
  listing->opened = std::move(parent);
  listing->node = directory.parent;
  count(listing, entry, worker);
}

// Records the directory in the graph; false when it is not to be listed here: an earlier walk
// listed it, and its sums are taken from there.
bool TreeWalk::Walk::enterInGraph(DirectoryNode& node, const DirectoryNode* repeated,
                                  Worker& worker) {
  const DirectoryNode* parent = node.parent.get();
  // The folder's own files are gathered from its first listing on, when it is not listed yet.
  if (!parent && largest_)
    graph_->expectFolder(node.identity, node.mount, {largestCount_, largestAllocated_});
  const DirectoryGraph::Claim claim =
      graph_->claim(node.identity, node.mount, parent ? parent->graphNode : nullptr,
                    parent ? std::string_view(node.name) : std::string_view());
  if (parent)
    worker.edges.push_back({parent->graphNode, claim.node});
  else
    root_ = claim.node;
  if (repeated) reportNotEntered(parent, node.name, NotEntered::Loop, worker);
  node.feeds = parent ? FeedsBelow(parent->feeds, repeated) : nullptr;
  if (!claim.fresh) {
    // A folder an earlier walk listed: its largest files are those of the folders above, unless
    // its tree leads back up (a mount of a directory above it), where the folders above would
    // not enter; those folders then find their files another way.
    if (claim.earlier && claim.node->largestFiles && node.feeds) {
      const bool whole = graph_->whole(*claim.node) && claim.node->largestFiles->complete();
      for (const DirectoryNode::Feed& feed : *node.feeds)
        if (whole)
          feed.files->merge(*claim.node->largestFiles,
                            paths_.of(parent, node.name, feed.folder) + paths_.delimiter);
        else
          feed.files->markIncomplete();
    }
    return false;
  }
  // The edge is kept and the directory listed even where it is inside itself: another walk may
  // come to it by a way on which it is not, and find its listing here.
  node.insideLoop = node.insideLoop || repeated;
  node.graphNode = claim.node;
  if (LargestList* files = claim.node->largestFiles) {
    auto feeds = std::make_shared<std::vector<DirectoryNode::Feed>>();
    if (node.feeds) *feeds = *node.feeds;
    feeds->push_back({files, &node});
    node.feeds = std::move(feeds);
  }
  return true;
}

void TreeWalk::Walk::reportNotEntered(const DirectoryNode* parent, const std::string& name,
                                      NotEntered why, Worker& worker) {
  if (parent && parent->insideLoop) return;
  WalkReport& report = worker.report;
  // A survey meets a folder that cannot be read as a row's folder and again inside another row's
  // tree: it is one folder, reported once.
  std::string path;
  if (keepPaths_ || graph_) path = paths_.of(parent, name);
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
    case NotEntered::Vanished:
      ++report.vanishedEntries;
      break;
  }
  if (!keepPaths_) return;
  (why == NotEntered::Unreadable ? report.unreadablePaths
   : why == NotEntered::Changed  ? report.changedPaths
   : why == NotEntered::Vanished ? report.vanishedPaths
                                 : report.notEnteredPaths)
      .push_back(std::move(path));
}

void TreeWalk::Walk::markUnreadable(Listing& listing, Worker& worker) {
  const DirectoryNode& node = *listing.node;
  if (node.insideLoop || listing.unreadable.exchange(true)) return;
  ++worker.report.unreadableDirectories;
  if (keepPaths_) worker.report.unreadablePaths.push_back(paths_.of(node.parent.get(), node.name));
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
    if (stopRequested()) return;
    auto chunk = entries.subspan(start, std::min(kFillChunk, entries.size() - start));
    if (!listing->opened->directory->fillSizes(chunk)) markUnreadable(*listing, worker);
    count(listing, chunk, worker);
  }
}

void TreeWalk::Walk::count(const std::shared_ptr<Listing>& listing,
                           std::span<DirectoryEntry> entries, Worker& worker) {
  std::uint64_t measured = 0;
  // With a graph the listing's own measure goes to its node too, whence every walk that meets the
  // directory sums it.
  FolderMeasure own;
  // For a map: the batch's largest files, handed to the directory's record once per batch.
  DirectoryGraph::Node* const graphNode = listing->node->graphNode;
  const std::size_t mapFiles = graphNode ? mapFiles_ : 0;
  std::vector<LargestItem> mapped;
  std::uint64_t mapThreshold = 0;
  for (DirectoryEntry& entry : entries) {
    if (entry.kind == EntryKind::Directory) {
      if (!listing->revisit) ++own.directories;
      if (includeSubfolders_) worker.found.push_back(std::move(entry.name));
      continue;
    }
    if (listing->revisit) continue;
    if (entry.vanished) {
      reportNotEntered(listing->node.get(), entry.name, NotEntered::Vanished, worker);
      continue;
    }
    ++measured;
    // A file of one name needs no look-up; one whose names the listing does not count does.
    if (links_ && entry.links != 1 && !links_->firstSight(entry.file)) continue;
    own += FolderMeasure{entry.size, entry.allocated, 1, 0, entry.onlineOnly ? entry.size : 0};
    if (mapFiles != 0 && entry.size > mapThreshold) {
      mapped.push_back({entry.name, entry.size});
      if (mapped.size() == 2 * mapFiles) {
        KeepLargest(mapped, mapFiles);
        mapThreshold = mapped.back().bytes;
      }
    }
    if (const auto& feeds = listing->node->feeds) {
      const std::uint64_t ranked = largestAllocated_ ? entry.allocated : entry.size;
      for (const DirectoryNode::Feed& feed : *feeds)
        if (feed.files->wants(ranked))
          feed.files->offer(ranked, paths_.of(listing->node.get(), entry.name, feed.folder));
    }
  }
  if (!worker.found.empty()) worker.foundIn = listing;
  if (!mapped.empty()) graph_->keepOwnFiles(*graphNode, mapped, mapFiles);
  if (graphNode) graphNode->add(own);
  worker.measure += own;
  tellCaller(measured, 0);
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
      if (held_.load(std::memory_order_relaxed) < heldDirectories_) {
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
