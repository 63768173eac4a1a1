#include "core/folder_size.h"

#include "core/directory_graph.h"
#include "core/directory_identification.h"
#include "core/largest_list.h"
#include "core/system_folders.h"
#include "core/tree_walk.h"

namespace tarnwick {

void WalkReport::merge(const WalkReport& other) {
  unreadableDirectories += other.unreadableDirectories;
  pseudoFileSystems += other.pseudoFileSystems;
  loops += other.loops;
  changedDirectories += other.changedDirectories;
  changedPaths.insert(changedPaths.end(), other.changedPaths.begin(), other.changedPaths.end());
  vanishedEntries += other.vanishedEntries;
  vanishedPaths.insert(vanishedPaths.end(), other.vanishedPaths.begin(), other.vanishedPaths.end());
  unreadablePaths.insert(unreadablePaths.end(), other.unreadablePaths.begin(),
                         other.unreadablePaths.end());
  notEnteredPaths.insert(notEnteredPaths.end(), other.notEnteredPaths.begin(),
                         other.notEnteredPaths.end());
  stopped = stopped || other.stopped;
}

FolderMeasure& FolderMeasure::operator+=(const FolderMeasure& other) {
  bytes = SaturatingSum(bytes, other.bytes);
  allocated = SaturatingSum(allocated, other.allocated);
  files += other.files;
  directories += other.directories;
  onlineOnly = SaturatingSum(onlineOnly, other.onlineOnly);
  return *this;
}

namespace {

struct WalkRoot {
  std::string openPath;
  std::string prefix;  // what the paths below it start with
};

WalkRoot RootOf(platform::Platform& platform, const std::string& path) {
  std::string root = RemoveTrailingDelimiter(platform, path);
  // The POSIX root keeps its delimiter; the paths below it must not repeat it.
  const char delimiter = platform.pathStyle().delimiter;
  std::string prefix = root.size() == 1 && root[0] == delimiter ? std::string() : root;
  return {std::move(root), std::move(prefix)};
}

}  // namespace

FolderMeasurement GetFolderSize(platform::Platform& platform, const std::string& path,
                                bool includeSubfolders, const WalkOptions& options) {
  // The largest directories need each directory's sum, which a record of the walk keeps.
  if ((options.largest || options.map) && includeSubfolders)
    return FolderSizes(platform).measure(path, options);
  const WalkRoot root = RootOf(platform, path);
  return TreeWalk(platform.shared_from_this(), includeSubfolders, options)
      .run(root.openPath, root.prefix);
}

// How long after its announcement a folder's disk may take to answer before walks go on without
// it: a disk that answers at all answers far sooner, and one that does not must not hold up the
// folders before it.
constexpr auto kAnnounceWait = std::chrono::milliseconds(250);

struct FolderSizes::Expected {
  Expected(std::shared_ptr<platform::Platform> platform, const std::string& path,
           const std::atomic<bool>* stop, const DirectoryGraph::Ranking& ranking)
      : identification(std::move(platform), path, stop), ranking(ranking) {}
  DirectoryIdentification identification;
  std::chrono::steady_clock::time_point asked = std::chrono::steady_clock::now();
  DirectoryGraph::Ranking ranking;
};

FolderSizes::FolderSizes(platform::Platform& platform)
    : platform_(platform.shared_from_this()), graph_(std::make_shared<DirectoryGraph>()) {}

FolderSizes::~FolderSizes() = default;

void FolderSizes::expect(const std::string& path, const WalkOptions& options) {
  if (options.links) return;  // each folder is walked by itself, which gathers its own files
  expected_.push_back(std::make_unique<Expected>(
      platform_, RootOf(*platform_, path).openPath, options.stop,
      DirectoryGraph::Ranking{options.largestCount, options.largestAllocated}));
}

void FolderSizes::announce(const std::atomic<bool>* stop) {
  // A folder whose disk has not answered is left for the next walk; if a walk lists it first, its
  // files are found by a walk of its own when it is measured.
  std::erase_if(expected_, [&](const std::unique_ptr<Expected>& expected) {
    if (!expected->identification.wait(expected->asked + kAnnounceWait, stop)) return false;
    if (const std::optional<DirectoryKey>& key = expected->identification.key())
      graph_->expectFolder(key->identity, key->mount, expected->ranking);
    return true;
  });
}

FolderMeasurement FolderSizes::measure(const std::string& path, const WalkOptions& options) {
  // A file of several names counts where it is first seen, which may be another folder's tree:
  // a sum kept from there would hold names this folder must not count. Each folder is walked.
  if (options.links) {
    if (!options.largest && !options.map) return GetFolderSize(*platform_, path, true, options);
    return FolderSizes(*platform_).measureWhole(path, options);
  }
  return measureWhole(path, options);
}

FolderMeasurement FolderSizes::measureWhole(const std::string& path, const WalkOptions& options) {
  const WalkRoot root = RootOf(*platform_, path);
  if (!expected_.empty()) announce(options.stop);
  graph_->beginWalk();
  TreeWalk walk(platform_, true, options, graph_);
  FolderMeasurement result = walk.run(root.openPath, root.prefix);
  if (walk.stopped()) {
    // What was measured before the stop, as a walk alone tells it; no largest items, which would
    // pass for the folder's. A worker left behind may still add to the record, which is then
    // read no more: the workers that ended tell what they listed.
    if (!walk.leftBehind() && walk.root()) result.measure = graph_->sum(*walk.root(), nullptr);
    // Directories cut short would pass for listed: the next folder starts afresh.
    graph_ = std::make_shared<DirectoryGraph>();
    return result;
  }
  LargestItems* largest = options.largest;
  if (largest) *largest = {path, 0, {}, {}, true};
  if (options.map) *options.map = {};
  if (!walk.root()) return result;
  if (options.map)
    *options.map =
        graph_->map(*walk.root(), root.openPath, platform_->pathStyle().delimiter, options.stop);
  const DirectoryGraph::Ranking ranking{
      options.largestDirectoryCount != 0 ? options.largestDirectoryCount : options.largestCount,
      options.largestAllocated};
  std::vector<LargestItem> directories;
  const char delimiter = platform_->pathStyle().delimiter;
  result.measure = graph_->sum(*walk.root(), options.stop, largest ? &ranking : nullptr,
                               &directories, delimiter);
  if (!largest) return result;

  largest->bytes = options.largestAllocated ? result.measure.allocated : result.measure.bytes;
  const std::string above = root.prefix + delimiter;
  for (LargestItem& item : directories)
    largest->directories.push_back({above + item.path, item.bytes});
  LargestList* files = walk.root()->largestFiles;
  if (options.largestCount == 0) {
    // Only directories were asked for.
  } else if (files && files->complete()) {
    for (LargestItem& item : files->items())
      largest->files.push_back({above + item.path, item.bytes});
  } else {
    // Listed by an earlier folder's walk before anyone asked for its files, or holding a folder
    // whose tree leads back up into this one (both rare: the survey announces its folders first,
    // and the second takes a bind mount of a directory above): they are found by a walk of the
    // folder alone.
    LargestItems alone;
    WalkOptions quiet = options;
    quiet.keepPaths = false;
    quiet.progress = nullptr;
    quiet.largest = &alone;
    quiet.map = nullptr;
    FolderSizes(*platform_).measureWhole(path, quiet);
    largest->files = std::move(alone.files);
  }
  return result;
}

std::size_t FolderSizes::listed() const { return graph_->listed(); }

}  // namespace tarnwick
