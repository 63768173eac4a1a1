// The "Largest items..." window of a surveyed row, without a toolkit: what it lists, in which
// order, with which texts, and what a double-click opens. The Qt and Win32 windows only draw it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/folder_list.h"
#include "ui/map_image.h"
#include "platform/platform.h"
#include "ui/launcher.h"

namespace tarnwick::ui {

// The context menu's command on a surveyed row.
inline constexpr const char* LargestItemsCommand = "Largest items...";
// How many directories and how many files the window's survey keeps of each folder.
inline constexpr std::size_t LargestItemsKept = 10;

// The columns of both lists.
inline constexpr const char* LargestNameColumn = "Name";
inline constexpr const char* LargestSizeColumn = "Size";
inline constexpr const char* LargestShareColumn = "Share";
// The folders' list, where the history store holds an earlier size of them.
inline constexpr const char* LargestChangeColumn = "Change";

struct LargestEntry {
  bool isFile = false;
  std::string name;   // the path beneath the folder, as "cache/thumbnails"
  std::string size;   // SizeToText
  std::string share;  // of the folder's size: "42.5%", "<0.1%"
  std::string path;   // the full path
  friend bool operator==(const LargestEntry&, const LargestEntry&) = default;
};

struct LargestSection {
  std::string heading;                // "Largest folders", "Largest files"
  std::vector<LargestEntry> entries;  // largest first
  std::string emptyText;              // shown instead of the list when it has no entry
  // With the change column: each entry's change against the earlier survey
  // (`LargestItemsView::changeSince`), "+1.5 MB", in the entries' order; empty where the store
  // does not hold the entry's size then. The files' list keeps the column's room, blank and
  // untitled (the store keeps no files), so that the figures of both lists line up.
  bool showsChange = false;
  std::string changeTitle;
  std::vector<std::string> changes;
};

struct LargestItemsView {
  std::string caption;  // the window's caption: "Largest items: Temp"
  std::string heading;  // the folder and its size: "/tmp  (1.5 GB)"
  LargestSection directories;
  LargestSection files;
  // The earlier survey the changes are counted from, "Change since 12/1/26 3:04:05 PM"; empty
  // when the store holds none.
  std::string changeSince;
};

// The texts of an entry's row in its list: Name, Size, Share, and its change where the section
// shows changes (empty where the store does not hold the entry's earlier size).
using LargestRowTexts = std::array<std::string, 4>;
LargestRowTexts LargestRowTextsOf(const LargestSection& section, std::size_t index);

// The entry on a row of a list; nothing for no row (-1) or a row past the last.
std::optional<LargestEntry> LargestEntryAt(const std::vector<LargestEntry>& entries, int row);

// True when the row can show its largest items: ticked, surveyed, and measured by a run that
// gathered them. While a run lasts the window does not offer it at all.
bool OffersLargestItems(const FolderList& list, std::size_t row);

// Sizes and shares in the list's regional settings.
LargestItemsView ViewOfLargestItems(const FolderList& list, std::size_t row,
                                    const platform::PathStyle& style);

// Shows each listed folder's change since an earlier survey of the same folder, as the store
// recorded its large directories (sizes by path below the folder); `since` names that survey. The
// column appears even where no entry was recorded then, so that the window says what it compared
// with.
void ShowChangesSince(LargestItemsView& view, const std::string& since, const EarlierSizes& earlier,
                      const std::vector<LargestItem>& directories, char decimalSeparator);

// What a double-click on an entry hands the launcher: a directory itself, a file's folder.
std::string LargestEntryTarget(const LargestEntry& entry, const platform::PathStyle& style);

// The entry's double-click: opens its target with the launcher as the list's double-click does,
// provided it is still a directory. Nothing happens otherwise.
void OpenLargestEntry(const LargestEntry& entry, platform::Platform& platform, Launcher& launcher);

// "42.5%" of `whole`, one decimal with the given separator; "<0.1%" for a share too small to
// show, "100%" for the whole.
std::string ShareText(std::uint64_t part, std::uint64_t whole, char decimalSeparator);

}  // namespace tarnwick::ui
