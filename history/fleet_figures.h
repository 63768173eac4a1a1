// What the fleet's table is made of: each computer's latest survey and the one its change over a
// period is counted from, folder by folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/survey_record.h"

namespace tarnwick::history {

struct FolderBytes {
  std::string caption;
  std::uint64_t bytes = 0;
  friend bool operator==(const FolderBytes&, const FolderBytes&) = default;
};

struct FleetComputer {
  std::string computer;
  UtcSeconds latestTime = 0;
  std::vector<FolderBytes> latest;  // in catalogue order
  // The survey the change is counted from: the latest at or before the period's start, else the
  // first in the period; nothing when that is the latest itself.
  std::optional<UtcSeconds> baseTime;
  std::vector<FolderBytes> base;
  friend bool operator==(const FleetComputer&, const FleetComputer&) = default;
};

}  // namespace tarnwick::history
