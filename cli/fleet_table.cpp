/*
 * Builds the fleet table from each computer's stored figures. Each computer becomes a row of its
 * latest folder sizes, with a change per folder measured against its base figures when it has
 * some. Rows are sorted by computer name, and captions are listed in catalogue order, limited to
 * those some row holds. Each caption then gets a summary: how many computers hold it, nearest-rank
 * median and 90th percentile, the largest, and the largest positive growth. A final pass collects
 * the computers that grew most, cut to GrewMostShown, and those last heard before `since`.
 */
#include "cli/fleet_table.h"

#include <algorithm>
#include <limits>
#include <set>

#include "core/folder_catalogue.h"

namespace tarnwick::cli {

namespace {

// Sizes above the int64 maximum are clamped, so the signed subtraction below stays in range.
std::int64_t Signed(std::uint64_t bytes) {
  constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  return static_cast<std::int64_t>(std::min(bytes, kLargest));
}

std::uint64_t NearestRank(const std::vector<std::uint64_t>& sorted, int percent) {
  // Nearest rank is ceil(n * p / 100). Worked examples: n = 5 and p = 50 give (250 + 99) / 100 =
  // 3, so sorted[2]; n = 5 and p = 90 give 5, so sorted[4].
  const std::size_t rank = (sorted.size() * static_cast<std::size_t>(percent) + 99) / 100;
  return sorted[std::max<std::size_t>(rank, 1) - 1];
}

// Orders by larger bytes first and breaks ties by the name in ascending order. It is used both as
// the sort comparator and as the test for replacing the current best.
bool MoreGrowth(const ComputerBytes& a, const ComputerBytes& b) {
  return a.bytes != b.bytes ? a.bytes > b.bytes : a.computer < b.computer;
}

}  // namespace

FleetTable MakeFleetTable(const std::vector<history::FleetComputer>& computers,
                          history::UtcSeconds since, const std::optional<std::string>& folder) {
  FleetTable table;
  table.since = since;
  std::set<std::string> present;
  for (const history::FleetComputer& figures : computers) {
    FleetRow row{figures.computer, figures.latestTime, {}, {}};
    // Base figures are used only when baseTime is set; otherwise `before` stays empty and no cell
    // gets a change.
    std::map<std::string, std::uint64_t> before;
    if (figures.baseTime)
      for (const history::FolderBytes& then : figures.base) before[then.caption] = then.bytes;
    for (const history::FolderBytes& now : figures.latest) {
      // With a folder filter, the other captions are neither shown in the row nor added to
      // `present`.
      if (folder && now.caption != *folder) continue;
      FleetCell cell{now.bytes, {}};
      if (const auto then = before.find(now.caption); then != before.end()) {
        cell.change = Signed(now.bytes) - Signed(then->second);
        // row.change stays empty unless at least one shown folder has an earlier figure, so a
        // computer with one survey shows no change rather than 0.
        row.change = row.change.value_or(0) + *cell.change;
      }
      row.folders[now.caption] = cell;
      present.insert(now.caption);
    }
    table.rows.push_back(std::move(row));
  }
  std::sort(table.rows.begin(), table.rows.end(),
            [](const FleetRow& a, const FleetRow& b) { return a.computer < b.computer; });
  // Captions that are not in FolderCatalogue never become columns, even if a row holds them.
  for (const CatalogueEntry& entry : FolderCatalogue)
    if (present.contains(std::string(entry.Caption))) table.captions.emplace_back(entry.Caption);

  for (const std::string& caption : table.captions) {
    FleetFolderSummary summary{caption, 0, 0, 0, {}, {}};
    std::vector<std::uint64_t> sizes;
    for (const FleetRow& row : table.rows) {
      const auto cell = row.folders.find(caption);
      if (cell == row.folders.end()) continue;
      sizes.push_back(cell->second.bytes);
      const ComputerBytes size{row.computer, Signed(cell->second.bytes)};
      // The first computer found with the folder starts off as the largest; later ones replace it
      // only through MoreGrowth.
      if (sizes.size() == 1 || MoreGrowth(size, summary.largest)) summary.largest = size;
      // Only positive changes count as growth, so grewMost stays empty when every computer shrank
      // or stayed the same.
      if (cell->second.change && *cell->second.change > 0) {
        const ComputerBytes growth{row.computer, *cell->second.change};
        if (!summary.grewMost || MoreGrowth(growth, *summary.grewMost)) summary.grewMost = growth;
      }
    }
    std::sort(sizes.begin(), sizes.end());
    summary.computers = sizes.size();
    summary.median = NearestRank(sizes, 50);
    summary.percentile90 = NearestRank(sizes, 90);
    table.folders.push_back(std::move(summary));
  }

  for (const FleetRow& row : table.rows) {
    if (row.change && *row.change > 0) table.grewMost.push_back({row.computer, *row.change});
    // The comparison is strict, so a computer last heard exactly at `since` counts as heard from.
    if (row.lastHeard < since) table.notHeardFrom.push_back({row.computer, row.lastHeard});
  }
  std::sort(table.grewMost.begin(), table.grewMost.end(), MoreGrowth);
  // Sorting first and then cutting keeps the ten largest growths, with ties settled by name.
  if (table.grewMost.size() > GrewMostShown) table.grewMost.resize(GrewMostShown);
  return table;
}

}  // namespace tarnwick::cli
