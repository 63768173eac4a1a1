/*
 * Picks the folder a double-click opens from the selected row, and hands it to the launcher only
 * after checking that it is still a directory.
 */
#include "ui/double_click.h"

namespace tarnwick::ui {

std::optional<std::string> DoubleClickTarget(const std::vector<FolderRow>& rows,
                                             std::optional<std::size_t> selectedRow) {
  if (!selectedRow || *selectedRow >= rows.size()) return std::nullopt;
  const FolderRow& row = rows[*selectedRow];
  if (!row.Checked || row.SubItems.empty()) return std::nullopt;
  return row.SubItems.front();
}

void OpenDoubleClickedFolder(const std::vector<FolderRow>& rows,
                             std::optional<std::size_t> selectedRow, platform::Platform& platform,
                             Launcher& launcher) {
  const std::optional<std::string> target = DoubleClickTarget(rows, selectedRow);
  // A target that is no longer a directory is skipped without a message.
  if (!target || !platform.directoryExists(*target)) return;
  OpenFolder(launcher, *target);
}

}  // namespace tarnwick::ui
