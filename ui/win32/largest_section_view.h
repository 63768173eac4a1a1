// One section of the largest items window: its heading, its report list of entries (Name, Size
// and Share, the sizes right-aligned, and Change where the store holds an earlier survey) and the
// text shown in place of the list when it has none.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/largest_items_view.h"
#include "ui/win32/display_scale.h"

namespace tarnwick::ui::win32 {

class LargestSectionView {
 public:
  // Creates the controls in Tab order at the end of the parent's children.
  LargestSectionView(HWND parent, int headingId, int listId, int emptyId);

  HWND heading() const { return heading_; }
  HWND list() const { return list_; }
  HWND emptyText() const { return empty_; }
  bool empty() const { return entries_.empty(); }

  void setFonts(HFONT font, HFONT headingFont);
  // Shows the section's texts and entries in their order, the first selected; the list is
  // hidden and the empty text shown when there is none.
  void show(const LargestSection& section);

  // The entry of a row of the list, or nothing past the last.
  std::optional<LargestEntry> entryAt(int row) const;
  std::optional<LargestEntry> selectedEntry() const;

  // Size and Share keep their widths at the window's scale; Name takes the rest of the list, its
  // names cut in the middle to fit it.
  void fitColumns(const DisplayScale& scale);
  // The list's tip of a row: the entry's whole path.
  void fillTip(NMLVGETINFOTIPW& tip) const;

 private:
  std::string cutName(const std::string& name) const;
  int nameMargin_ = 0;
  HWND heading_;
  HWND list_;
  HWND empty_;
  std::vector<LargestEntry> entries_;
  bool showsChange_ = false;
};

}  // namespace tarnwick::ui::win32
