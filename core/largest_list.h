// A bounded list of the largest items offered to it, from any number of threads: most offers
// are turned away by one relaxed load, so a walk pays next to nothing per file.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/largest_items.h"

namespace tarnwick {

class LargestList {
 public:
  explicit LargestList(std::size_t count) : count_(count) {}

  // Whether an item of this size may be among the largest; items of no size never are. One as
  // large as the smallest kept may still be, by its path.
  bool wants(std::uint64_t bytes) const {
    return count_ != 0 && bytes != 0 && bytes >= threshold_.load(std::memory_order_relaxed);
  }
  void offer(std::uint64_t bytes, std::string path);
  // Offers every item of `other`, its path under `prefix`.
  void merge(const LargestList& other, const std::string& prefix);
  // Largest first, equal sizes by path; each path once.
  std::vector<LargestItem> items() const;
  // Some files went by that could not be offered: the list is to be found another way.
  void markIncomplete() { complete_.store(false, std::memory_order_relaxed); }
  bool complete() const { return complete_.load(std::memory_order_relaxed); }

 private:
  void prune();

  const std::size_t count_;
  // The smallest size kept once the list is full: smaller items change nothing.
  std::atomic<std::uint64_t> threshold_{0};
  std::atomic<bool> complete_{true};
  mutable std::mutex mutex_;
  std::vector<LargestItem> items_;  // up to twice `count_`, pruned to it
};

// Sorts largest first (equal sizes by path), drops repeated paths and keeps the first `count`.
void KeepLargest(std::vector<LargestItem>& items, std::size_t count);

}  // namespace tarnwick
