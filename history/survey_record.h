// A survey as the store keeps it: plain data, the same for every engine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::history {

// How a survey measured: the logical lengths or the space taken on disk, and whether a file of
// several names counted once. Sizes of two measures are never compared with each other.
struct Measure {
  bool diskUsage = false;
  bool countLinksOnce = false;
  friend bool operator==(const Measure&, const Measure&) = default;
};

// The measure's name in the store and in documents: "logical", "disk-usage", with
// "+links-once" after either.
std::string MeasureName(const Measure& measure);
std::optional<Measure> MeasureFromName(std::string_view name);

// A directory inside a folder that holds a share of it worth remembering.
struct RecordedDirectory {
  std::string path;         // below the folder, with the system's delimiter
  std::uint64_t bytes = 0;  // its whole tree, in the survey's measure
  friend bool operator==(const RecordedDirectory&, const RecordedDirectory&) = default;
};

struct RecordedFolder {
  std::string caption;
  std::string location;
  std::uint64_t bytes = 0;  // in the survey's measure
  std::uint64_t files = 0;
  std::uint64_t directories = 0;
  std::uint64_t onlineOnlyBytes = 0;
  std::uint64_t unreadable = 0;  // directories that could not be read, counted as empty
  // Largest first; only the directories of at least about a thousandth of the folder.
  std::vector<RecordedDirectory> largeDirectories;
  friend bool operator==(const RecordedFolder&, const RecordedFolder&) = default;
};

// Seconds since 1970-01-01 00:00 UTC.
using UtcSeconds = std::int64_t;

struct RecordedSurvey {
  std::int64_t id = 0;  // given by the store when recorded
  UtcSeconds time = 0;
  std::string computer;
  std::string user;
  std::string version;
  Measure measure;
  std::vector<RecordedFolder> folders;  // the folders measured, in catalogue order
  friend bool operator==(const RecordedSurvey&, const RecordedSurvey&) = default;
};

// One recording of a folder, without its directories.
struct FolderPoint {
  std::int64_t survey = 0;
  UtcSeconds time = 0;
  std::string location;
  std::uint64_t bytes = 0;
  std::uint64_t files = 0;
  std::uint64_t directories = 0;
  std::uint64_t onlineOnlyBytes = 0;
  std::uint64_t unreadable = 0;
  bool hasDirectories = false;  // its large directories are still kept (older ones are thinned)
  friend bool operator==(const FolderPoint&, const FolderPoint&) = default;
};

}  // namespace tarnwick::history
