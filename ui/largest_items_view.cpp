/*
 * Builds the texts of the Largest items window from the largest directories and files gathered for
 * one FolderList row, and decides what a double-click opens. ViewOfLargestItems makes the two
 * sections. ShowChangesSince may later add a change column to the folders' section, and
 * LargestRowTextsOf reads each row back with that change when present. Names are shown beneath the
 * surveyed folder, and shares are in tenths of a percent of its total.
 */
#include "ui/largest_items_view.h"

#include <algorithm>
#include <cstdint>

#include "core/size_text.h"
#include "history/growth.h"

namespace tarnwick::ui {

namespace {

// The path beneath the folder; the whole path where it does not begin with the folder's.
std::string NameBeneath(const std::string& path, const std::string& folder, char delimiter) {
  std::string prefix = folder;
  // The trailing delimiter keeps folder "/tmp" from matching "/tmpx/a". Path "/tmp/cache/x" gives
  // "cache/x", and the folder's own path stays whole because of the strict length check.
  if (prefix.empty() || prefix.back() != delimiter) prefix += delimiter;
  if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0)
    return path.substr(prefix.size());
  return path;
}

LargestSection SectionOf(const std::vector<LargestItem>& items, bool files,
                         const LargestItems& largest, char delimiter, char separator) {
  LargestSection section;
  section.heading = files ? "Largest files" : "Largest folders";
  section.emptyText = files ? "No file in this folder takes any space."
                            : "No folder in this folder takes any space.";
  for (const LargestItem& item : items)
    section.entries.push_back({files, NameBeneath(item.path, largest.folder, delimiter),
                               SizeToText(item.bytes, separator),
                               ShareText(item.bytes, largest.bytes, separator), item.path});
  return section;
}

}  // namespace

// `index` must lie within section.entries. `changes` may be shorter or empty, which gives an empty
// fourth text.
LargestRowTexts LargestRowTextsOf(const LargestSection& section, std::size_t index) {
  const LargestEntry& entry = section.entries[index];
  return {entry.name, entry.size, entry.share,
          index < section.changes.size() ? section.changes[index] : std::string()};
}

std::optional<LargestEntry> LargestEntryAt(const std::vector<LargestEntry>& entries, int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= entries.size()) return std::nullopt;
  return entries[static_cast<std::size_t>(row)];
}

bool OffersLargestItems(const FolderList& list, std::size_t row) {
  // Checking the range first keeps list.rows() from being indexed past its end.
  if (row >= list.rows().size()) return false;
  const FolderRow& shown = list.rows()[row];
  return shown.Checked && !shown.SubItems.empty() && list.largestItems(row).measured;
}

// Expects `row` in range, as OffersLargestItems checks.
LargestItemsView ViewOfLargestItems(const FolderList& list, std::size_t row,
                                    const platform::PathStyle& style) {
  const LargestItems& largest = list.largestItems(row);
  const char decimalSeparator = list.regionalSettings().decimalSeparator;
  LargestItemsView view;
  view.caption = "Largest items: " + list.rows()[row].Caption;
  view.heading = largest.folder + "  (" + SizeToText(largest.bytes, decimalSeparator) + ")";
  view.directories =
      SectionOf(largest.directories, false, largest, style.delimiter, decimalSeparator);
  view.files = SectionOf(largest.files, true, largest, style.delimiter, decimalSeparator);
  return view;
}

void ShowChangesSince(LargestItemsView& view, const std::string& since, const EarlierSizes& earlier,
                      const std::vector<LargestItem>& directories, char decimalSeparator) {
  view.changeSince = "Change since " + since;
  LargestSection& section = view.directories;
  section.showsChange = true;
  section.changeTitle = LargestChangeColumn;
  // The files' section gets only the flag, with no title or changes, so its column stays blank.
  view.files.showsChange = true;
  section.changes.assign(section.entries.size(), {});
  for (std::size_t i = 0; i < section.entries.size(); ++i) {
    const LargestEntry& entry = section.entries[i];
    // The current size is looked up by full path, but the earlier one by the name beneath the
    // folder. An entry missing from either keeps its empty change.
    const auto item = std::find_if(directories.begin(), directories.end(),
                                   [&](const LargestItem& d) { return d.path == entry.path; });
    const auto then = earlier.bytes.find(entry.name);
    if (item == directories.end() || then == earlier.bytes.end()) continue;
    section.changes[i] =
        history::ChangeText(history::SizeChange(item->bytes, then->second), decimalSeparator);
  }
}

std::string LargestEntryTarget(const LargestEntry& entry, const platform::PathStyle& style) {
  if (!entry.isFile) return entry.path;
  // A file's target is everything before its last delimiter, and a path with none is returned
  // whole.
  const std::size_t last = entry.path.find_last_of(style.delimiter);
  if (last == std::string::npos) return entry.path;
  // A file directly in the POSIX root has the root for its folder.
  if (last == 0 && style.loneDelimiterIsRoot) return entry.path.substr(0, 1);
  // One directly in a drive's root keeps the delimiter: a bare "C:" is the drive's current
  // directory, not its root.
  if (!style.loneDelimiterIsRoot && last == 2 && entry.path[1] == ':')
    return entry.path.substr(0, 3);
  return entry.path.substr(0, last);
}

void OpenLargestEntry(const LargestEntry& entry, platform::Platform& platform, Launcher& launcher) {
  const std::string target = LargestEntryTarget(entry, platform.pathStyle());
  // The target is checked at the double-click itself, so a folder that has vanished or is no
  // longer a directory opens nothing.
  if (!platform.directoryExists(target)) return;
  OpenFolder(launcher, target);
}

std::string ShareText(std::uint64_t part, std::uint64_t whole, char decimalSeparator) {
  if (whole == 0) return "";
  if (part >= whole) return "100%";
  // In tenths of a percent, rounded; long double keeps counts past 2^53 exact enough.
  const auto tenths = static_cast<std::uint64_t>(
      static_cast<long double>(part) * 1000.0L / static_cast<long double>(whole) + 0.5L);
  if (tenths == 0) return "<0" + std::string(1, decimalSeparator) + "1%";
  // A part just short of the whole is not shown as all of it.
  if (tenths >= 1000) return "99" + std::string(1, decimalSeparator) + "9%";
  return std::to_string(tenths / 10) + decimalSeparator + std::to_string(tenths % 10) + "%";
}

}  // namespace tarnwick::ui
