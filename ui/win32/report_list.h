// The list views in report style that the program's windows show: the folder list, the largest
// items, the surveys and what grew. Made, filled, measured and read here, so that each window
// says only which columns it has and what goes in them.
#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::ui::win32 {

// A child control of a window, hidden until `style` says WS_VISIBLE; `operation` names the
// failure.
HWND CreateChildControl(HWND parent, const wchar_t* className, DWORD style, DWORD exStyle, int id,
                        const char* operation);

struct ReportColumn {
  const char* title;
  int format = LVCFMT_LEFT;  // LVCFMT_RIGHT for figures
};

// A report-style list with a sunken edge, one row selected at the most, `extended` for its
// extended styles and `style` for the window's own (WS_VISIBLE, WS_TABSTOP, LVS_...).
HWND CreateReportList(HWND parent, int id, DWORD style, DWORD extended,
                      const std::vector<ReportColumn>& columns, const char* operation);

// Adds a row at `row` with the text of its first column.
void InsertReportRow(HWND list, std::size_t row, const std::string& first, const char* operation);
void SetReportText(HWND list, std::size_t row, int column, const std::string& text);
// Replaces the rows with `rows`, each the texts of its columns in order, drawn once at the end.
void FillReportList(HWND list, const std::vector<std::vector<std::string>>& rows,
                    const char* operation);

// The columns after the first take `widths`; the first takes what they leave of the list's
// width, and never less than `smallestFirst`.
void FitFirstColumn(HWND list, int smallestFirst, std::initializer_list<int> widths);
void SetColumnWidths(HWND list, std::initializer_list<int> widths);

std::optional<std::size_t> SelectedReportRow(HWND list);

}  // namespace tarnwick::ui::win32
