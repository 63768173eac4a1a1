/*
 * Keeps a measured folder's tree in flat arrays that point into each other by offset and count:
 * directories, a children index, files and one pool of names. The Builder takes directories in
 * depth-first order, each followed by its files. finish then sums every subtree, drops empty
 * directories and orders files and children largest first. Paths are rebuilt by following parents
 * up to directory 0.
 */
#include "core/folder_map.h"

#include <algorithm>
#include <numeric>

#include "core/folder_size.h"

namespace tarnwick {

std::uint64_t FolderMap::listedFileBytes(const Directory& d) const {
  std::uint64_t sum = 0;
  // Only the files recorded for the directory are summed; ownBytes also holds those that were not.
  for (const File* f = filesBegin(d); f != filesEnd(d); ++f) sum = SaturatingSum(sum, f->bytes);
  return sum;
}

std::vector<std::uint32_t> FolderMap::chain(std::uint32_t directory) const {
  std::vector<std::uint32_t> up{directory};
  while (up.back() != 0) up.push_back(directories_[up.back()].parent);
  std::reverse(up.begin(), up.end());
  return up;
}

std::string FolderMap::relativePath(std::uint32_t directory) const {
  std::string path;
  for (std::uint32_t d : chain(directory)) {
    // The folder adds no name, so its own relative path is empty.
    if (d == 0) continue;
    if (!path.empty()) path += delimiter_;
    path += name(directories_[d]);
  }
  return path;
}

std::string FolderMap::path(std::uint32_t directory) const {
  const std::string relative = relativePath(directory);
  if (relative.empty()) return folder_;
  // The POSIX root ends in its delimiter already.
  if (!folder_.empty() && folder_.back() == delimiter_) return folder_ + relative;
  return folder_ + delimiter_ + relative;
}

std::string FolderMap::path(std::uint32_t directory, const File& file) const {
  std::string above = path(directory);
  if (above.empty() || above.back() != delimiter_) above += delimiter_;
  return above + std::string(name(file));
}

std::size_t FolderMap::memoryBytes() const {
  // Capacities, not sizes, are counted, which is why finish shrinks the vectors.
  return sizeof(*this) + directories_.capacity() * sizeof(Directory) +
         children_.capacity() * sizeof(std::uint32_t) + files_.capacity() * sizeof(File) +
         names_.capacity() + folder_.capacity();
}

FolderMap::Builder::Builder(std::string folder, char delimiter) {
  map_.folder_ = std::move(folder);
  map_.delimiter_ = delimiter;
}

std::uint32_t FolderMap::Builder::nameOf(std::string_view name) {
  const auto at = static_cast<std::uint32_t>(map_.names_.size());
  // Names lie end to end with no separator; this offset and the stored length pick one out.
  map_.names_ += name;
  return at;
}

std::uint32_t FolderMap::Builder::add(std::uint32_t parent, std::string_view name,
                                      std::uint64_t ownBytes, std::uint64_t ownFileCount) {
  const auto index = static_cast<std::uint32_t>(map_.directories_.size());
  Directory& d = map_.directories_.emplace_back();
  d.parent = index == 0 ? 0 : parent;
  d.name = nameOf(name);
  d.nameLength = static_cast<std::uint32_t>(name.size());
  d.ownBytes = ownBytes;
  d.ownFileCount = ownFileCount;
  d.bytes = ownBytes;
  // The files counted against this directory are those addFile receives before the next add.
  d.firstFile = static_cast<std::uint32_t>(map_.files_.size());
  return index;
}

void FolderMap::Builder::addFile(std::string_view name, std::uint64_t bytes) {
  map_.files_.push_back({nameOf(name), static_cast<std::uint32_t>(name.size()), bytes});
  ++map_.directories_.back().fileCount;
}

FolderMap FolderMap::Builder::finish() && {
  std::vector<Directory>& all = map_.directories_;
  // Parents come before their subdirectories, so one pass from the end sums every tree.
  for (std::size_t i = all.size(); i-- > 1;)
    all[all[i].parent].bytes = SaturatingSum(all[all[i].parent].bytes, all[i].bytes);

  // Directories of no size take no room on the map: only the folder is kept among them.
  std::vector<std::uint32_t> renumbered(all.size(), 0);
  std::vector<Directory> kept;
  std::vector<File> files;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i != 0 && all[i].bytes == 0) continue;
    renumbered[i] = static_cast<std::uint32_t>(kept.size());
    Directory d = all[i];
    // A directory of no size has only empty descendants, so a kept directory's parent was kept
    // earlier and is already renumbered.
    d.parent = renumbered[d.parent];
    const auto first = map_.files_.begin() + d.firstFile;
    d.firstFile = static_cast<std::uint32_t>(files.size());
    // Files of dropped directories are left behind.
    files.insert(files.end(), first, first + d.fileCount);
    std::sort(files.begin() + d.firstFile, files.end(),
              [](const File& a, const File& b) { return a.bytes > b.bytes; });
    kept.push_back(d);
  }

  // Every directory's subdirectories in one run, largest first: sorted by parent, then size.
  std::vector<std::uint32_t> order(kept.size() > 0 ? kept.size() - 1 : 0);
  std::iota(order.begin(), order.end(), 1u);
  // Being stable, the sort keeps siblings of equal size in the order they were added; directory 0
  // is not in the list, so it is no one's child.
  std::stable_sort(order.begin(), order.end(), [&kept](std::uint32_t a, std::uint32_t b) {
    if (kept[a].parent != kept[b].parent) return kept[a].parent < kept[b].parent;
    return kept[a].bytes > kept[b].bytes;
  });
  for (std::size_t i = 0; i < order.size(); ++i) {
    Directory& parent = kept[kept[order[i]].parent];
    // Each parent's children now lie in one run: order 2, 1, 3 with 3 under 1 gives directory 0
    // firstChild 0, childCount 2, and directory 1 firstChild 2, childCount 1.
    if (parent.childCount++ == 0) parent.firstChild = static_cast<std::uint32_t>(i);
  }
  map_.children_ = std::move(order);
  map_.directories_ = std::move(kept);
  map_.files_ = std::move(files);
  map_.directories_.shrink_to_fit();
  map_.files_.shrink_to_fit();
  map_.names_.shrink_to_fit();
  return std::move(map_);
}

}  // namespace tarnwick
