/*
 * Wraps the list-view control in report style for the program's windows. CreateReportList builds
 * the control and its columns. FillReportList replaces every row: it adds each row with the text
 * of its first column, then sets the other cells by sub-item index, so a row must exist before its
 * other cells can be set. FitFirstColumn and SetColumnWidths size the columns, and
 * SelectedReportRow reads the single selection back. When creating the control, adding a column or
 * adding a row fails, the failure is reported under the caller's `operation` name.
 */
#include "ui/win32/report_list.h"

#include <algorithm>

#include "platform/win32/win32_platform.h"
#include "ui/win32/checked.h"

namespace tarnwick::ui::win32 {

using platform::win32::DisplayWide;

HWND CreateChildControl(HWND parent, const wchar_t* className, DWORD style, DWORD exStyle, int id,
                        const char* operation) {
  // The control id travels in the menu parameter, where a child window takes its id; the control
  // starts at zero size until its window lays it out.
  return Checked(
      CreateWindowExW(exStyle, className, L"", WS_CHILD | style, 0, 0, 0, 0, parent,
                      reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleW(nullptr), nullptr),
      operation);
}

HWND CreateReportList(HWND parent, int id, DWORD style, DWORD extended,
                      const std::vector<ReportColumn>& columns, const char* operation) {
  const HWND list = CreateChildControl(parent, WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL | style,
                                       WS_EX_CLIENTEDGE, id, operation);
  // The first argument is the mask and the second the values, so only the bits of `extended` are
  // set and other extended styles are left alone.
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
  int index = 0;
  for (const ReportColumn& column : columns) {
    std::wstring title = DisplayWide(column.title);
    LVCOLUMNW header{};
    header.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM | LVCF_FMT;
    header.fmt = column.format;
    header.cx = 100;  // until the window fits its columns
    // The text points into `title`, which lives until the message below returns.
    header.pszText = title.data();
    header.iSubItem = index;
    // LVM_INSERTCOLUMNW answers with the new column's index, or -1 when it fails.
    if (SendMessageW(list, LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&header)) < 0)
      ThrowLastError(operation);
    ++index;
  }
  return list;
}

void InsertReportRow(HWND list, std::size_t row, const std::string& first, const char* operation) {
  std::wstring text = DisplayWide(first);
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = static_cast<int>(row);
  item.pszText = text.data();
  if (SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)) < 0)
    ThrowLastError(operation);
}

void SetReportText(HWND list, std::size_t row, int column, const std::string& text) {
  std::wstring wide = DisplayWide(text);
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = wide.data();
  // This message reads only the sub-item and text of the item, so no mask is set; its result is
  // not read.
  SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

void FillReportList(HWND list, const std::vector<std::vector<std::string>>& rows,
                    const char* operation) {
  // Redrawing stays off while the rows go in, so the list draws once at the end rather than once
  // per cell.
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (std::size_t column = 0; column < rows[row].size(); ++column) {
      if (column == 0)
        InsertReportRow(list, row, rows[row][column], operation);
      else
        SetReportText(list, row, static_cast<int>(column), rows[row][column]);
    }
  }
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  // Turning redrawing back on does not repaint by itself; the whole list is invalidated so the new
  // rows show.
  InvalidateRect(list, nullptr, TRUE);
}

void SetColumnWidths(HWND list, std::initializer_list<int> widths) {
  int column = 0;
  // Widths go to columns 0, 1, 2 and so on, in order; columns past the end of `widths` keep their
  // width.
  for (const int width : widths) SendMessageW(list, LVM_SETCOLUMNWIDTH, column++, width);
}

void FitFirstColumn(HWND list, int smallestFirst, std::initializer_list<int> widths) {
  int column = 1;
  int taken = 0;
  for (const int width : widths) {
    SendMessageW(list, LVM_SETCOLUMNWIDTH, column++, width);
    taken += width;
  }
  // Columns wider than the list bring a horizontal scroll bar, which can bring a vertical one
  // that narrows the list: the width is read once the columns are at their narrowest.
  SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, smallestFirst);
  RECT client{};
  GetClientRect(list, &client);
  // For example, a client width of 500 and widths {80, 60} leave 360 for the first column; a
  // client width of 200 would leave 60, so the first column takes `smallestFirst` instead.
  SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, std::max<int>(client.right - taken, smallestFirst));
}

std::optional<std::size_t> SelectedReportRow(HWND list) {
  // Searching from -1 starts before the first row; the answer is -1 when no row is selected.
  const auto row = SendMessageW(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED);
  if (row < 0) return std::nullopt;
  return static_cast<std::size_t>(row);
}

}  // namespace tarnwick::ui::win32
