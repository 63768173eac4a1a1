// Two lists of largest items compared as far as they are bound to agree.
#pragma once

#include <vector>

#include "core/largest_items.h"

namespace tarnwick::testing {

// Of several items of the smallest size shown, any may be the ones shown (hard links of one file
// are such items), so two lists agree when their sizes do and the paths of every larger size.
inline bool SameUpToTies(const std::vector<LargestItem>& a, const std::vector<LargestItem>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].bytes != b[i].bytes || (b[i].bytes != b.back().bytes && a[i].path != b[i].path))
      return false;
  return true;
}

inline bool SameUpToTies(const LargestItems& a, const LargestItems& b) {
  return a.folder == b.folder && a.bytes == b.bytes && a.measured == b.measured &&
         SameUpToTies(a.directories, b.directories) && SameUpToTies(a.files, b.files);
}

}  // namespace tarnwick::testing
