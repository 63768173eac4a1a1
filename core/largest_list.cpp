/*
 * Keeps a list's largest items in a vector under a mutex, pruned to the top count whenever it
 * doubles. The smallest size left after a prune becomes an atomic threshold that callers check
 * before taking the lock. Readers get a pruned copy.
 */
#include "core/largest_list.h"

#include <algorithm>

namespace tarnwick {

void KeepLargest(std::vector<LargestItem>& items, std::size_t count) {
  // A path offered twice keeps its larger size.
  std::sort(items.begin(), items.end(), [](const LargestItem& a, const LargestItem& b) {
    // Equal paths end up together with the larger size first, so unique below keeps each path's
    // larger size: a at 5 and a at 9 keeps 9.
    return a.path != b.path ? a.path < b.path : a.bytes > b.bytes;
  });
  items.erase(
      std::unique(items.begin(), items.end(),
                  [](const LargestItem& a, const LargestItem& b) { return a.path == b.path; }),
      items.end());
  std::sort(items.begin(), items.end(), [](const LargestItem& a, const LargestItem& b) {
    return a.bytes != b.bytes ? a.bytes > b.bytes : a.path < b.path;
  });
  if (items.size() > count) items.resize(count);
}

void LargestList::offer(std::uint64_t bytes, std::string path) {
  std::lock_guard lock(mutex_);
  if (!wants(bytes)) return;  // the threshold may have risen since the caller looked
  items_.push_back({std::move(path), bytes});
  if (items_.size() >= 2 * count_) prune();
}

void LargestList::prune() {
  KeepLargest(items_, count_);
  // If repeated paths left fewer than count_, the threshold stays where it was.
  if (items_.size() == count_) threshold_.store(items_.back().bytes, std::memory_order_relaxed);
}

void LargestList::merge(const LargestList& other, const std::string& prefix) {
  for (LargestItem& item : other.items())
    if (wants(item.bytes)) offer(item.bytes, prefix + item.path);
}

std::vector<LargestItem> LargestList::items() const {
  std::lock_guard lock(mutex_);
  std::vector<LargestItem> items = items_;
  // Only the copy is pruned; the stored list is left as it is.
  KeepLargest(items, count_);
  return items;
}

}  // namespace tarnwick
