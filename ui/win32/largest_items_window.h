// The "Largest items..." window of a surveyed row: a heading naming the folder and its size, then
// its largest folders and its largest files in two report lists, largest first.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <vector>

#include "ui/largest_items_view.h"
#include "ui/win32/largest_section_view.h"
#include "ui/win32/tool_window.h"

namespace tarnwick::ui::win32 {

class LargestItemsWindow : public ToolWindow {
 public:
  static constexpr const wchar_t* ClassName = L"TarnwickLargestItems";
  // What a double-click or Enter on an entry does with it.
  using OpenEntry = std::function<void(const LargestEntry&)>;

  // Creates the window over `owner`, at the owner's resolution, and shows it active.
  LargestItemsWindow(HWND owner, const LargestItemsView& view, OpenEntry open);

  // Shows the items, activated, with the keys in the first list that has entries.
  void showView(const LargestItemsView& view);
  // Shows the same row's items as a later run found them, neither showing nor activating the
  // window: the user is at the main window, which may be minimised.
  void refill(const LargestItemsView& view);

  // Control identifiers, for tests that look the controls up.
  enum ControlId : int {
    headingId = 201,
    foldersHeadingId,
    foldersListId,
    foldersEmptyId,
    filesHeadingId,
    filesListId,
    filesEmptyId,
  };

 private:
  LRESULT windowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void applyFonts() override;
  void layout() override;

  void createControls();
  // The view's texts and entries, laid out; a window at its smallest height grows when it has
  // entries again.
  void fill(const LargestItemsView& view);
  void focusFirstList();
  // The first list with entries, or nothing when both are empty.
  HWND firstList() const;
  LRESULT onNotify(const NMHDR& header);
  void openEntry(const std::optional<LargestEntry>& entry);
  // Enter: the selected entry of the list that has the focus.
  void openSelectedEntry();
  const LargestSectionView* sectionOf(HWND list) const;

  OpenEntry open_;
  HWND heading_ = nullptr;
  std::vector<LargestSectionView> sections_;  // folders, then files
};

}  // namespace tarnwick::ui::win32
