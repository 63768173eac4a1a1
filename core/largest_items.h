// What takes the space inside a folder: its largest directories (whole-tree size) and files,
// gathered by the survey's own walk so that asking costs no second listing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarnwick {

struct LargestItem {
  std::string path;         // the full path, beginning with the folder's path as measured
  std::uint64_t bytes = 0;  // the folder's measure: logical, or allocated on disk
  friend bool operator==(const LargestItem&, const LargestItem&) = default;
};

// A folder's largest items, largest first, equal sizes by path. Items of no size are left out:
// they take no space.
struct LargestItems {
  std::string folder;       // the folder's path as it was measured
  std::uint64_t bytes = 0;  // the folder's own size in the same measure: the whole of the shares
  std::vector<LargestItem> directories;  // every directory beneath the folder, nested ones too
  std::vector<LargestItem> files;
  bool measured = false;  // set by a survey that gathered them for this folder
  friend bool operator==(const LargestItems&, const LargestItems&) = default;
};

}  // namespace tarnwick
