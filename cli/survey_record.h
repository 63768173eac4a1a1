// One complete survey as a collector receives it from a computer: who, when, how it was measured
// and each found folder's figures. A `--line`, a `survey --json` document and a CSV report all
// carry one, with more or less of the detail.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::cli {

struct RecordedFolder {
  std::string caption;
  std::uint64_t bytes = 0;
  std::optional<std::string> location;  // left out of a line that had no room for it
  // Left out of a line that had no room for them, and never in a report.
  std::optional<std::uint64_t> files, directories, onlineOnlyBytes;
  bool approximate = false;  // read from a report's rounded size text
};

struct SurveyRecord {
  std::string computer;
  std::string time;  // "2026-12-13T07:25:05Z": UTC, to the second
  std::string version;
  bool diskUsage = false;
  bool countLinksOnce = false;
  std::vector<RecordedFolder> folders;  // the found ones, in catalogue order
};

}  // namespace tarnwick::cli
