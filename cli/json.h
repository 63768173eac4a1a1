// The command line's JSON documents: one object per run, its schema described in the README and
// kept stable (new members may be added, none is renamed or removed).
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/compare.h"
#include "core/folder_size.h"

namespace tarnwick::cli {

// A JSON string literal. Bytes that are not UTF-8 become U+FFFD, since a JSON text is Unicode.
std::string JsonString(std::string_view text);
// True when every byte of `text` belongs to well-formed UTF-8, so that JsonString keeps it whole.
bool IsUtf8(std::string_view text);
// The exact bytes of a text that is not UTF-8, two lower-case hexadecimal digits each, as the
// `location_bytes` member holds them; and back, nothing when the text has another shape.
std::string HexBytes(std::string_view bytes);
std::optional<std::string> BytesFromHex(std::string_view hex);

// One of a folder's largest items, with --top.
struct JsonItem {
  std::string path;
  std::uint64_t bytes = 0;
  std::string size;
};

struct JsonLargest {
  std::vector<JsonItem> directories;
  std::vector<JsonItem> files;
};

struct JsonFolder {
  std::string caption;                  // empty for "size", which names paths only
  std::optional<std::string> location;  // nothing when the folder was not found
  std::uint64_t bytes = 0;              // logical, or allocated with --disk-usage
  std::string size;
  std::uint64_t files = 0;
  std::uint64_t directories = 0;
  std::uint64_t onlineOnlyBytes = 0;   // logical length of the online-only files among them
  std::optional<FolderChange> change;  // with --compare, where there is one
  std::optional<JsonLargest> largest;  // with --top, where the folder was measured
};

struct JsonDocument {
  std::vector<JsonFolder> folders;
  std::uint64_t totalBytes = 0;
  std::string totalSize;
  std::uint64_t totalFiles = 0;
  std::uint64_t totalDirectories = 0;
  std::uint64_t totalOnlineOnlyBytes = 0;
  WalkReport report;
  bool top = false;  // every folder has a "largest" member, null where it was not measured
  bool diskUsage = false;
  bool countLinksOnce = false;
  // Who took the survey and when (UTC, "2026-12-13T07:25:05Z"): what a collector files it under.
  // "survey" writes them; "size" measures paths, not a computer's folders.
  std::string computer;
  std::string time;
  std::string programVersion;
  // With --compare: the file compared with, whether its sizes were read from size texts, and
  // the change of the total.
  std::optional<std::string> compareFile;
  // With --since: the time compared with ("last", or UTC as "2026-12-01T00:00:00Z").
  std::optional<std::string> compareSince;
  bool compareApproximate = false;
  FolderChange totalChange;
};

// "survey" writes captions and locations; "size" writes paths.
void WriteSurveyJson(std::ostream& out, const JsonDocument& document);
void WriteSizeJson(std::ostream& out, const JsonDocument& document);
// "list": the folders with caption and location, null where there is none.
void WriteListJson(std::ostream& out, const std::vector<JsonFolder>& folders);

}  // namespace tarnwick::cli
