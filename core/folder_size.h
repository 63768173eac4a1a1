// Measurement of a directory tree: the sum of the logical lengths of every entry that is not a
// directory, each hard link counted once per entry, links never followed.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/largest_items.h"
#include "platform/platform.h"

namespace tarnwick {

// Counters a front end samples on a timer while a walk runs; the walk only adds to them.
struct WalkProgress {
  std::atomic<std::uint64_t> entries{0};      // entries other than directories measured so far
  std::atomic<std::uint64_t> directories{0};  // directories listed so far
};

// What a walk could not count, so that a total never hides what it dropped.
struct WalkReport {
  std::uint64_t unreadableDirectories = 0;  // could not be opened or read to the end
  std::uint64_t pseudoFileSystems = 0;      // proc, sysfs and their kin, not entered
  std::uint64_t loops = 0;                  // directories that contain themselves, not entered
  // Listed by their parent, but moved away before the walk could enter them: what lies below
  // them is not in the sum.
  std::uint64_t changedDirectories = 0;
  // Listed by their parent, but gone when opened or measured: a directory deleted or renamed
  // in the meantime, a file deleted. What they held is in no sum.
  std::uint64_t vanishedEntries = 0;
  // Kept only when `keepPaths` is set, sorted: the unreadable directories, those not entered
  // (pseudo file systems and loops), those that changed during the walk, and the entries that
  // vanished.
  std::vector<std::string> unreadablePaths;
  std::vector<std::string> notEnteredPaths;
  std::vector<std::string> changedPaths;
  std::vector<std::string> vanishedPaths;
  bool keepPaths = false;
  bool stopped = false;  // the stop request ended the walk early; the sum is partial
  void merge(const WalkReport& other);
};

// A sum of byte counts that stays at the largest count instead of wrapping past 2^64 (sparse
// files of exabytes each can get there).
constexpr std::uint64_t SaturatingSum(std::uint64_t a, std::uint64_t b) {
  return a + b < a ? ~std::uint64_t{0} : a + b;
}

// What a walk measured besides the logical sum.
struct FolderMeasure {
  std::uint64_t bytes = 0;        // logical lengths of the entries that are not directories
  std::uint64_t allocated = 0;    // the space the same entries take on disk
  std::uint64_t files = 0;        // entries that are not directories
  std::uint64_t directories = 0;  // directories beneath the folder, the folder itself not counted
  // The logical lengths of the online-only files among them: data held by a cloud provider, on
  // no disk here.
  std::uint64_t onlineOnly = 0;
  FolderMeasure& operator+=(const FolderMeasure& other);
  friend bool operator==(const FolderMeasure&, const FolderMeasure&) = default;
};

// What GetFolderSize measured, and what it could not count.
struct FolderMeasurement {
  FolderMeasure measure;  // `measure.bytes` is the folder's size
  WalkReport report;
};

class LinkRegister;
class FolderMap;

struct WalkOptions {
  unsigned threads = 0;  // 0: the default, eight whatever the cores (see tree_walk.cpp)
  WalkProgress* progress = nullptr;
  const std::atomic<bool>* stop = nullptr;
  // The paths of what could not be counted are kept in the report (WalkReport::keepPaths).
  bool keepPaths = false;
  // When set, a file of several names counts once, in the first walk that meets it of all those
  // given the same register; its other names count as nothing, not even as files. A directory
  // met again (the same folder given twice, or one inside another) then counts no file again.
  // Shared with the walk's workers, as everything they touch.
  std::shared_ptr<LinkRegister> links = nullptr;
  // Directories a walk keeps open for the subdirectories it has yet to enter; beyond them a
  // directory is opened again by its path, checked to be the one listed. Few enough that a walk
  // of eight threads stays within 64 descriptors.
  unsigned heldDirectories = 16;
  // When set, the walk fills it with the folder's `largestCount` largest directories and files,
  // ranked by the space they take on disk when `largestAllocated` is set, else by their logical
  // sizes.
  LargestItems* largest = nullptr;
  std::size_t largestCount = 10;
  bool largestAllocated = false;
  // When set, the walk fills it with the folder's map: every directory's whole-tree size and its
  // `mapFiles` largest files (by logical size), kept in the survey's record of directories as the
  // walk lists them.
  FolderMap* map = nullptr;
  std::size_t mapFiles = 8;
  // How many directories `largest` ranks, when more are wanted than files (the history store
  // keeps a folder's large directories); 0: `largestCount`.
  std::size_t largestDirectoryCount = 0;
};

// `path` may end in one delimiter; with `includeSubfolders` clear only the files directly inside
// count. Directories that cannot be read count as empty. When `stop` is set during the walk, the
// walk ends promptly and gives what it measured so far, marked stopped. The platform must be owned
// by a std::shared_ptr: the walk shares it with its workers, and a worker a stop leaves behind on
// a disk that does not answer keeps it until it comes back.
FolderMeasurement GetFolderSize(platform::Platform& platform, const std::string& path,
                                bool includeSubfolders, const WalkOptions& options = {});

// Walk threads of this process not yet ended: after a stop, those the system still holds, which
// end when it lets them go (or with the process).
unsigned RunningWalkers();

class DirectoryGraph;

// The folders of one survey run, measured with their subfolders: each folder's size is what
// GetFolderSize gives for it, but a directory met again (as another folder, or inside another
// folder's tree, however the path is spelled) is not listed again; its sum is used whole.
class FolderSizes {
 public:
  // The platform must be owned by a std::shared_ptr, as for GetFolderSize.
  explicit FolderSizes(platform::Platform& platform);
  ~FolderSizes();
  FolderSizes(const FolderSizes&) = delete;
  FolderSizes& operator=(const FolderSizes&) = delete;

  // Announces a folder a later `measure` will ask the largest items of, before the walks of the
  // earlier folders list it: its files are then gathered by whichever walk lists them. Returns at
  // once; the folder is opened on a thread of its own, so that a disk that does not answer holds
  // up no other folder.
  void expect(const std::string& path, const WalkOptions& options = {});
  // A folder that cannot be read is reported once however often it is met; so is a directory
  // that contains itself, where the walk that lists its parent finds it.
  FolderMeasurement measure(const std::string& path, const WalkOptions& options = {});
  // Distinct directories listed so far.
  std::size_t listed() const;

 private:
  // Walks what the record does not hold yet and sums the folder from the record.
  FolderMeasurement measureWhole(const std::string& path, const WalkOptions& options);
  // Tells the record the announced folders whose disks have answered.
  void announce(const std::atomic<bool>* stop);

  std::shared_ptr<platform::Platform> platform_;
  std::shared_ptr<DirectoryGraph> graph_;  // shared with the walks, as the platform
  struct Expected;
  std::vector<std::unique_ptr<Expected>> expected_;
};

}  // namespace tarnwick
