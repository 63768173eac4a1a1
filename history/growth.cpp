/*
 * Measures how a folder changed between two of its surveys. GrowthSurveys picks the two surveys,
 * FindGrowth reads the large directories of each from the store, and CompareDirectories pairs them
 * by path and ranks them by the size of their change.
 */
#include "history/growth.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "core/size_text.h"

namespace tarnwick::history {

// Each difference is capped at INT64_MAX, so the result is never INT64_MIN; now 5, then 9 gives
// -4.
std::int64_t SizeChange(std::uint64_t now, std::uint64_t then) {
  return now >= then ? static_cast<std::int64_t>(std::min<std::uint64_t>(now - then, INT64_MAX))
                     : -static_cast<std::int64_t>(std::min<std::uint64_t>(then - now, INT64_MAX));
}

std::string ChangeText(std::int64_t change, char decimalSeparator) {
  if (change == 0) return SizeToText(0, decimalSeparator);
  // Negating in unsigned arithmetic keeps INT64_MIN from overflowing: it gives 2^63.
  const std::uint64_t size =
      change < 0 ? 0 - static_cast<std::uint64_t>(change) : static_cast<std::uint64_t>(change);
  std::string text(1, change < 0 ? '-' : '+');
  return text + SizeToText(size, decimalSeparator);
}

std::optional<std::pair<FolderPoint, FolderPoint>> GrowthSurveys(
    const std::vector<FolderPoint>& points, std::optional<UtcSeconds> since) {
  std::vector<const FolderPoint*> kept;
  for (const FolderPoint& point : points)
    if (point.hasDirectories) kept.push_back(&point);
  // Only surveys that recorded directories count, and fewer than two of them yield nothing.
  if (kept.size() < 2) return std::nullopt;
  const FolderPoint* after = kept.back();
  const FolderPoint* before = nullptr;
  // The loop stops at the latest, so `before` is never it. With times 10, 20, 30: since 15 gives
  // 10, since 5 gives 10, and no `since` gives 20.
  for (const FolderPoint* point : kept) {
    if (point == after) break;
    if (since && point->time > *since) {
      if (!before) before = point;  // none before the period: its first
      break;
    }
    before = point;
  }
  return std::pair{*before, *after};
}

std::vector<GrownDirectory> CompareDirectories(const std::vector<RecordedDirectory>& before,
                                               const std::vector<RecordedDirectory>& after,
                                               std::size_t listed) {
  std::map<std::string, GrownDirectory> byPath;
  for (const RecordedDirectory& d : before) byPath[d.path].before = d.bytes;
  // The map orders paths, and a path seen on one side only leaves the other optional empty,
  // counted as 0 below.
  for (const RecordedDirectory& d : after) byPath[d.path].after = d.bytes;
  // A directory kept on one side only held less than a thousandth of the folder on the other,
  // where it counts as nothing: the change is then right within that share.
  std::vector<GrownDirectory> grown;
  for (auto& [path, directory] : byPath) {
    directory.path = path;
    directory.change = SizeChange(directory.after.value_or(0), directory.before.value_or(0));
    grown.push_back(directory);
  }
  const auto magnitude = [](std::int64_t c) { return c < 0 ? -c : c; };
  // The sort is stable, so equal changes stay in path order.
  std::stable_sort(grown.begin(), grown.end(),
                   [&](const GrownDirectory& a, const GrownDirectory& b) {
                     return magnitude(a.change) > magnitude(b.change);
                   });
  // A `listed` of 0 leaves nothing.
  if (grown.size() > listed) grown.resize(listed);
  return grown;
}

StoreStatus FindGrowth(SurveyStore& store, const FolderKey& folder,
                       const std::vector<FolderPoint>& points, std::optional<UtcSeconds> since,
                       std::size_t listed, std::optional<Growth>& out) {
  out.reset();
  const auto surveys = GrowthSurveys(points, since);
  // No pair of surveys is no failure: the status is ok and `out` stays empty.
  if (!surveys) return {};
  std::vector<RecordedDirectory> was, is;
  // On a store failure `out` stays empty, since it was reset above.
  if (StoreStatus status = store.largeDirectories(surveys->first.survey, folder.caption, was);
      !status.ok())
    return status;
  if (StoreStatus status = store.largeDirectories(surveys->second.survey, folder.caption, is);
      !status.ok())
    return status;
  Growth& growth = out.emplace();
  growth.before = surveys->first;
  growth.after = surveys->second;
  growth.change = SizeChange(growth.after.bytes, growth.before.bytes);
  growth.directories = CompareDirectories(was, is, listed);
  // A folder of 5,000,000 bytes gives 5,000.
  growth.beforeLeast = growth.before.bytes / 1000;
  growth.afterLeast = growth.after.bytes / 1000;
  return {};
}

}  // namespace tarnwick::history
