#include "core/folder_list.h"

#include <algorithm>

#include "core/size_text.h"

namespace tarnwick {

bool DirectoryExists(platform::Platform& platform, const std::string& path) {
  return !path.empty() && platform.directoryExists(path);
}

FolderList::FolderList(platform::Platform& platform, ComputerInfo& computerInfo)
    : platform_(platform), computerInfo_(computerInfo) {}

void FolderList::setStatus(const std::string& text) {
  status_ = text;
  if (statusSink_) statusSink_(text);
}

void FolderList::CreateBasicList() {
  for (const CatalogueEntry& entry : FolderCatalogue)
    rows_.push_back({std::string(entry.Caption), false, {}});
}

bool FolderList::RunSurvey(const SurveyOptions& options) {
  const auto stopRequested = [&options] {
    return options.walk.stop && options.walk.stop->load(std::memory_order_relaxed);
  };
  totalSize_ = 0;
  unanswered_.clear();
  setStatus("Retriving Data...");
  // One record of the directories listed for the whole run: a folder inside another row's tree,
  // or the same as another row's, is summed from it instead of being listed again.
  FolderSizes sizes(platform_);
  largest_.resize(rows_.size());
  maps_.resize(rows_.size());
  largeDirectories_.resize(rows_.size());
  WalkOptions walk = options.walk;
  walk.largestCount = options.largest;
  // One ranking gives both: the largest directories shown are the first of those kept.
  const bool ranked = options.largest != 0 || options.largeDirectories != 0;
  walk.largestDirectoryCount = std::max(options.largest, options.largeDirectories);
  if (options.largest != 0) {
    // A folder inside an earlier row's tree is listed by that row's walk, which must know to
    // gather its files; announcing opens each folder on a thread of its own and holds up nothing.
    for (std::size_t r = 0; r < rows_.size() && !stopRequested(); ++r)
      if (rows_[r].Checked)
        if (const std::string location = LocateFolder(computerInfo_, FolderCatalogue[r].Source);
            !location.empty())
          sizes.expect(location, walk);
  }
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    if (stopRequested()) {
      setStatus("Stopped");
      return false;
    }
    if (options.observer.rowStarted) options.observer.rowStarted(r);
    FolderRow& row = rows_[r];
    LargestItems largest;
    FolderMap map;
    const std::string location =
        row.Checked ? LocateFolder(computerInfo_, FolderCatalogue[r].Source) : std::string();
    const FolderAnswer answer =
        row.Checked
            ? AskDirectoryExists(platform_, location, options.folderAnswerWait, options.walk.stop)
            : FolderAnswer::NotADirectory;
    if (answer == FolderAnswer::Stopped) {
      setStatus("Stopped");
      return false;
    }
    if (answer == FolderAnswer::NoAnswer) {
      unanswered_.push_back(r);
      if (WalkReport* report = options.walk.report) {
        ++report->unreadableDirectories;
        if (report->keepPaths) report->unreadablePaths.push_back(location);
      }
    }
    std::vector<LargestItem> large;
    if (!row.Checked) {
      row.SubItems.clear();
    } else if (answer == FolderAnswer::Directory) {
      walk.largest = ranked ? &largest : nullptr;
      walk.map = options.map ? &map : nullptr;
      const std::uint64_t size = sizes.measure(location, walk);
      // A walk cut short gives a partial sum, which must not pass for the folder's size.
      if (stopRequested()) {
        setStatus("Stopped");
        return false;
      }
      // Appended, never replaced: a row ticked over several runs keeps every run's pair.
      row.SubItems.push_back(location);
      row.SubItems.push_back(SizeToText(size, settings_.decimalSeparator));
      totalSize_ = SaturatingSum(totalSize_, size);
      if (options.largeDirectories != 0) large = largest.directories;
      if (large.size() > options.largeDirectories) large.resize(options.largeDirectories);
      if (largest.directories.size() > options.largest) largest.directories.resize(options.largest);
      if (options.largest == 0) largest = {};
    }
    largest_[r] = std::move(largest);
    maps_[r] = map.empty() ? nullptr : std::make_shared<const FolderMap>(std::move(map));
    largeDirectories_[r] = std::move(large);
    if (options.observer.rowFinished) options.observer.rowFinished(r);
  }
  setStatus("Done");
  return true;
}

const LargestItems& FolderList::largestItems(std::size_t row) const {
  static const LargestItems none;
  return row < largest_.size() ? largest_[row] : none;
}

std::shared_ptr<const FolderMap> FolderList::map(std::size_t row) const {
  return row < maps_.size() ? maps_[row] : nullptr;
}

const std::vector<LargestItem>& FolderList::largeDirectories(std::size_t row) const {
  static const std::vector<LargestItem> none;
  return row < largeDirectories_.size() ? largeDirectories_[row] : none;
}

void FolderList::SelectAll() {
  for (FolderRow& row : rows_) row.Checked = true;
  setStatus("All System Folders are Selected");
}

void FolderList::SelectNone() {
  for (FolderRow& row : rows_) row.Checked = false;
  setStatus("All System Folders are Unselected");
}

bool FolderList::ClearList(const SurveyOptions& options) {
  SelectNone();
  SurveyOptions unstoppable = options;
  unstoppable.walk.stop = nullptr;
  const bool finished = RunSurvey(unstoppable);
  totalSize_ = 0;
  setStatus("All Cleared");
  return finished;
}

}  // namespace tarnwick
