/*
 * Wraps a report-style list view of folder rows with a check box on each item. createRows inserts
 * one item per row in order, so an item's index is the row's index, and showRow then sets that
 * item's check state image and its location and size texts. The query methods read the tick, the
 * selected row, the row under a screen point and the point a keyboard menu opens from. The column
 * widths come only from the list's client width, so divideColumns has to run again whenever that
 * width changes.
 */
#include "ui/win32/folder_list_view.h"

#include <commctrl.h>

#include <array>

#include "ui/main_window_layout.h"
#include "ui/win32/report_list.h"

namespace tarnwick::ui::win32 {

namespace {

enum Column { FolderColumn, LocationColumn, SizeColumn, ColumnCount };

// State image 1 is the empty box, 2 the ticked one.
constexpr UINT CheckStateImage(bool checked) { return INDEXTOSTATEIMAGEMASK(checked ? 2 : 1); }

}  // namespace

// Only a change that carries LVIF_STATE and moves the state image to a different, nonzero index is
// reported. Index 0 shows no box at all. For example, old image 1 and new image 2 give true, and
// old 2 and new 2 give nullopt.
std::optional<bool> CheckChangeOf(const NMLISTVIEW& change) {
  if (!(change.uChanged & LVIF_STATE)) return std::nullopt;
  const UINT now = change.uNewState & LVIS_STATEIMAGEMASK;
  if (now == 0 || now == (change.uOldState & LVIS_STATEIMAGEMASK)) return std::nullopt;
  return now == CheckStateImage(true);
}

FolderListView::FolderListView(HWND parent, int id, HFONT font) {
  // No LVS_SHOWSELALWAYS: the highlight shows only while the list has the focus. No sorting
  // style and no label editing; the header stays clickable and sorts nothing.
  hwnd_ = CreateReportList(
      parent, id, WS_VISIBLE | WS_TABSTOP,
      LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER,
      {{ListColumns[FolderColumn]}, {ListColumns[LocationColumn]}, {ListColumns[SizeColumn]}},
      "Creating the folder list");
  SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void FolderListView::createRows(const std::vector<FolderRow>& rows) {
  for (std::size_t index = 0; index < rows.size(); ++index) {
    InsertReportRow(hwnd_, index, rows[index].Caption, "Adding a row to the folder list");
    // The item exists before showRow runs, so its state and sub-item texts have an item to land
    // on.
    showRow(index, ShownRowOf(rows[index]));
  }
}

void FolderListView::showRow(std::size_t index, const ShownRow& row) {
  LVITEMA state{};
  state.stateMask = LVIS_STATEIMAGEMASK;
  state.state = CheckStateImage(row.checked);
  SendMessageA(hwnd_, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&state));
  SetReportText(hwnd_, index, LocationColumn, row.location);
  SetReportText(hwnd_, index, SizeColumn, row.size);
}

bool FolderListView::checked(std::size_t index) const {
  // LVM_GETITEMSTATE returns only the bits named in the mask, so the result compares directly with
  // the ticked image value.
  const auto state = SendMessageA(hwnd_, LVM_GETITEMSTATE, index, LVIS_STATEIMAGEMASK);
  return static_cast<UINT>(state) == CheckStateImage(true);
}

std::optional<std::size_t> FolderListView::selectedRow() const { return SelectedReportRow(hwnd_); }

std::optional<std::size_t> FolderListView::rowAt(POINT screen) const {
  LVHITTESTINFO hit{};
  hit.pt = screen;
  ScreenToClient(hwnd_, &hit.pt);
  const auto index = SendMessageA(hwnd_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  // LVM_HITTEST gives -1 when nothing is hit, and the flag test also turns away points in an
  // item's row that lie off its icon, label and check box.
  if (index < 0 || !(hit.flags & LVHT_ONITEM)) return std::nullopt;
  return static_cast<std::size_t>(index);
}

POINT FolderListView::menuPlace(std::size_t row) const {
  // The row is scrolled into view first, so the rectangle read below lies inside the client area.
  SendMessageA(hwnd_, LVM_ENSUREVISIBLE, row, FALSE);
  RECT label{};
  // LVM_GETITEMRECT reads which part of the item is wanted from the rectangle's left field before
  // it fills the rectangle in.
  label.left = LVIR_LABEL;
  SendMessageA(hwnd_, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&label));
  POINT place{label.left, label.bottom};
  ClientToScreen(hwnd_, &place);
  return place;
}

void FolderListView::divideColumns() {
  RECT client{};
  GetClientRect(hwnd_, &client);
  const std::array<int, 3> widths = ColumnWidths(client.right - client.left);
  SetColumnWidths(hwnd_, {widths[FolderColumn], widths[LocationColumn], widths[SizeColumn]});
}

}  // namespace tarnwick::ui::win32
