#include "ui/map_history.h"

#include <algorithm>

#include "history/open_store.h"
#include "history/recording.h"

namespace tarnwick::ui {

std::optional<EarlierSizes> EarlierSizesOf(history::SurveyStore& store,
                                           const history::FolderKey& folder,
                                           history::UtcSeconds before,
                                           const std::string& location) {
  std::optional<history::FolderPoint> point;
  if (!store.latestAtOrBefore(folder, before - 1, point).ok() || !point) return std::nullopt;
  // Older recordings keep their totals only; a folder that moved has other directories.
  if (!point->hasDirectories || point->location != location) return std::nullopt;
  std::vector<history::RecordedDirectory> directories;
  if (!store.largeDirectories(point->survey, folder.caption, directories).ok()) return std::nullopt;
  EarlierSizes earlier;
  earlier.bytes[""] = point->bytes;
  earlier.time = point->time;
  std::uint64_t smallest = point->bytes;
  for (const history::RecordedDirectory& directory : directories) {
    earlier.bytes[directory.path] = directory.bytes;
    smallest = std::min(smallest, directory.bytes);
  }
  // The survey kept the directories of at least a thousandth of the folder, and no more than
  // its share of them: one not kept was smaller than the least of them.
  earlier.recordedFrom = std::max<std::uint64_t>(point->bytes / 1000, 1);
  if (directories.size() >= history::RecordedDirectoryCount)
    earlier.recordedFrom = std::max(earlier.recordedFrom, smallest + 1);
  return earlier;
}

std::map<std::string, EarlierSizes> EarlierSizesBefore(platform::Platform& platform,
                                                       const history::RecordedSurvey& survey) {
  std::map<std::string, EarlierSizes> found;
  const history::OpenedStore opened = history::OpenSurveyStore(platform, history::StoreUse::Read);
  if (!opened.store) return found;
  for (const history::RecordedFolder& folder : survey.folders) {
    const history::FolderKey key{survey.computer, folder.caption, survey.measure};
    if (auto earlier = EarlierSizesOf(*opened.store, key, survey.time, folder.location))
      found.emplace(folder.caption, std::move(*earlier));
  }
  return found;
}

}  // namespace tarnwick::ui
