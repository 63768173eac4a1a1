// What grew inside a folder between two of its surveys: the surveys chosen for a period, and the
// directories whose size changed most between them. The command line's --grew and the window's
// History window both show this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/survey_record.h"
#include "history/survey_store.h"

namespace tarnwick::history {

// now − then, held within the signed range.
std::int64_t SizeChange(std::uint64_t now, std::uint64_t then);

// "+1.5 MB", "-512 bytes", and "0 bytes" for no change.
std::string ChangeText(std::int64_t change, char decimalSeparator);

struct GrownDirectory {
  std::string path;                            // below the folder
  std::optional<std::uint64_t> before, after;  // nothing: under a thousandth of the folder then
  std::int64_t change = 0;  // where one side is missing, counted from the share that was kept
};

struct Growth {
  FolderPoint before, after;
  std::int64_t change = 0;  // of the whole folder
  // Those that changed most first.
  std::vector<GrownDirectory> directories;
  // A directory kept on one side only held less than this there.
  std::uint64_t beforeLeast = 0, afterLeast = 0;
};

// Of the folder's recordings (oldest first), the two to compare: the latest that keeps its
// directories, against the latest such before `since` (without it, the one before the latest);
// where none lies before the period, its first. Nothing when fewer than two keep their directories.
std::optional<std::pair<FolderPoint, FolderPoint>> GrowthSurveys(
    const std::vector<FolderPoint>& points, std::optional<UtcSeconds> since);

// The directories that changed between the two lists, the `listed` that changed most first.
std::vector<GrownDirectory> CompareDirectories(const std::vector<RecordedDirectory>& before,
                                               const std::vector<RecordedDirectory>& after,
                                               std::size_t listed);

// The folder's growth over the period, asked of the store; `out` stays empty when there are not
// two surveys to compare. `points` are the folder's recordings when the caller has them already.
StoreStatus FindGrowth(SurveyStore& store, const FolderKey& folder,
                       const std::vector<FolderPoint>& points, std::optional<UtcSeconds> since,
                       std::size_t listed, std::optional<Growth>& out);

}  // namespace tarnwick::history
