// The fleet's table: each computer's folders at its latest survey and their change over a period,
// and per folder what the fleet holds: median, 90th percentile and largest, who grew most, and who
// was not heard from.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "history/fleet_figures.h"

namespace tarnwick::cli {

struct FleetCell {
  std::uint64_t bytes = 0;
  // Now less at the period's start; nothing where the folder was not in the earlier survey or
  // the computer has only one.
  std::optional<std::int64_t> change;
};

struct FleetRow {
  std::string computer;
  history::UtcSeconds lastHeard = 0;
  std::map<std::string, FleetCell> folders;  // by caption
  std::optional<std::int64_t> change;        // of the folders shown, summed
};

struct ComputerBytes {
  std::string computer;
  std::int64_t bytes = 0;
};

struct ComputerTime {
  std::string computer;
  history::UtcSeconds time = 0;
};

struct FleetFolderSummary {
  std::string caption;
  std::size_t computers = 0;  // that have the folder
  // By nearest rank: the value at rank ceil(p * n) of the n sizes in ascending order.
  std::uint64_t median = 0;
  std::uint64_t percentile90 = 0;
  ComputerBytes largest;
  std::optional<ComputerBytes> grewMost;  // the largest growth, when one grew
};

struct FleetTable {
  history::UtcSeconds since = 0;
  std::vector<std::string> captions;  // the folders shown, in catalogue order
  std::vector<FleetRow> rows;         // by computer name
  std::vector<FleetFolderSummary> folders;
  std::vector<ComputerBytes> grewMost;     // the computers whose folders grew most, at most ten
  std::vector<ComputerTime> notHeardFrom;  // no survey since the period's start, and the last
};

// The table from the store's figures; `folder` keeps one caption alone.
FleetTable MakeFleetTable(const std::vector<history::FleetComputer>& computers,
                          history::UtcSeconds since, const std::optional<std::string>& folder);

inline constexpr std::size_t GrewMostShown = 10;

}  // namespace tarnwick::cli
