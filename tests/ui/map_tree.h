// Folder maps for the map's tests, built as a survey's record would give them.
#pragma once

#include <random>
#include <string>

#include "core/folder_map.h"

namespace tarnwick::testing {

// A random tree below "/f": directories up to `depth` deep, each with up to `files` files whose
// sizes spread over six orders of magnitude, so that some tiles are far too small to draw.
inline FolderMap RandomMap(unsigned seed, int depth = 4, int files = 8) {
  std::mt19937 rng(seed);
  FolderMap::Builder builder("/f", '/');
  auto grow = [&](auto& self, std::uint32_t parent, int level, const std::string& name) -> void {
    const int count = static_cast<int>(rng() % (files + 1));
    std::vector<std::uint64_t> sizes;
    std::uint64_t own = 0;
    for (int f = 0; f < count; ++f) {
      const std::uint64_t size = std::uint64_t{1} << (rng() % 20);
      sizes.push_back(size + rng() % size);
      own += sizes.back();
    }
    // A few more files than are listed, as the walk keeps only the largest.
    const std::uint64_t rest = rng() % 3 == 0 ? rng() % 4096 : 0;
    const std::uint32_t index = builder.add(parent, name, own + rest, count + (rest ? 5 : 0));
    std::sort(sizes.rbegin(), sizes.rend());
    for (int f = 0; f < count; ++f)
      builder.addFile(std::string("file").append(std::to_string(f)).append(".txt"), sizes[f]);
    if (level == depth) return;
    for (unsigned d = rng() % 5; d > 0; --d)
      self(self, index, level + 1, std::string("dir").append(std::to_string(d)));
  };
  grow(grow, 0, 0, "");
  return std::move(builder).finish();
}

}  // namespace tarnwick::testing
