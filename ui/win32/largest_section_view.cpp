#include "ui/win32/largest_section_view.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/win32_platform.h"
#include "ui/middle_cut.h"
#include "ui/win32/checked.h"

namespace tarnwick::ui::win32 {

namespace {

// At 96 dpi with a text height of 13.
constexpr int SizeColumnWidth = 80;
constexpr int ShareColumnWidth = 56;
constexpr int ChangeColumnWidth = 84;
constexpr int SmallestNameWidth = 60;
// What the list keeps free around a name in its column, at 96 dpi.
constexpr int NameMargin = 14;

enum Column { NameColumn, SizeColumn, ShareColumn, ChangeColumn, ColumnCount };

void SetItemText(HWND list, int row, int column, const std::string& text) {
  std::wstring wide = WideListingText(text);
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = wide.data();
  SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

}  // namespace

std::wstring WideListingText(const std::string& text) { return platform::win32::DisplayWide(text); }

HWND CreateLargestItemsControl(HWND parent, const wchar_t* className, DWORD style, DWORD exStyle,
                               int id) {
  return Checked(
      CreateWindowExW(exStyle, className, L"", WS_CHILD | style, 0, 0, 0, 0, parent,
                      reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleW(nullptr), nullptr),
      "Creating a control of the largest items window");
}

LargestSectionView::LargestSectionView(HWND parent, int headingId, int listId, int emptyId)
    : heading_(CreateLargestItemsControl(parent, WC_STATICW, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0,
                                         headingId)),
      list_(CreateLargestItemsControl(parent, WC_LISTVIEWW,
                                      WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER,
                                      WS_EX_CLIENTEDGE, listId)),
      empty_(CreateLargestItemsControl(parent, WC_STATICW, SS_LEFT | SS_NOPREFIX, 0, emptyId)) {
  // A name the column cuts short is cut in its middle; the tip holds the whole path.
  const DWORD extended =
      LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP;
  SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
  const struct {
    const char* title;
    int format;
  } columns[ColumnCount] = {{LargestNameColumn, LVCFMT_LEFT},
                            {LargestSizeColumn, LVCFMT_RIGHT},
                            {LargestShareColumn, LVCFMT_RIGHT},
                            {LargestChangeColumn, LVCFMT_RIGHT}};
  for (int column = 0; column < ColumnCount; ++column) {
    std::wstring title = WideListingText(columns[column].title);
    LVCOLUMNW header{};
    header.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM | LVCF_FMT;
    header.fmt = columns[column].format;
    header.cx = 100;
    header.pszText = title.data();
    header.iSubItem = column;
    if (SendMessageW(list_, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&header)) < 0)
      ThrowLastError("Adding a column to the largest items window");
  }
}

void LargestSectionView::setFonts(HFONT font, HFONT headingFont) {
  SendMessageW(heading_, WM_SETFONT, reinterpret_cast<WPARAM>(headingFont), FALSE);
  SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageW(empty_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void LargestSectionView::show(const LargestSection& section) {
  entries_ = section.entries;
  showsChange_ = section.showsChange;
  std::wstring changeTitle = WideListingText(section.changeTitle);
  LVCOLUMNW title{};
  // The format again: a column given its text alone comes back aligned left under Wine.
  title.mask = LVCF_TEXT | LVCF_FMT;
  title.fmt = LVCFMT_RIGHT;
  title.pszText = changeTitle.data();
  SendMessageW(list_, LVM_SETCOLUMNW, ChangeColumn, reinterpret_cast<LPARAM>(&title));
  SetWindowTextW(heading_, WideListingText(section.heading).c_str());
  SetWindowTextW(empty_, WideListingText(section.emptyText).c_str());
  SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
  for (std::size_t index = 0; index < entries_.size(); ++index) {
    const LargestEntry& entry = entries_[index];
    std::wstring name = WideListingText(cutName(entry.name));
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(index);
    item.pszText = name.data();
    if (SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)) < 0)
      ThrowLastError("Adding an entry to the largest items window");
    SetItemText(list_, static_cast<int>(index), SizeColumn, entry.size);
    SetItemText(list_, static_cast<int>(index), ShareColumn, entry.share);
    if (index < section.changes.size())
      SetItemText(list_, static_cast<int>(index), ChangeColumn, section.changes[index]);
  }
  if (!empty()) {
    // The first entry selected, so that the list shows where the keys are as soon as it has the
    // focus, and Enter opens it at once.
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list_, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
  }
  ShowWindow(list_, empty() ? SW_HIDE : SW_SHOWNA);
  ShowWindow(empty_, empty() ? SW_SHOWNA : SW_HIDE);
}

std::optional<LargestEntry> LargestSectionView::entryAt(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= entries_.size()) return std::nullopt;
  return entries_[static_cast<std::size_t>(row)];
}

std::optional<LargestEntry> LargestSectionView::selectedEntry() const {
  return entryAt(static_cast<int>(SendMessageW(list_, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)));
}

void LargestSectionView::fitColumns(const DisplayScale& scale) {
  const int size = scale(SizeColumnWidth);
  const int share = scale(ShareColumnWidth);
  // Only where the store holds an earlier survey to count from.
  const int change = showsChange_ ? scale(ChangeColumnWidth) : 0;
  const int smallestName = scale(SmallestNameWidth);
  SendMessageW(list_, LVM_SETCOLUMNWIDTH, SizeColumn, size);
  SendMessageW(list_, LVM_SETCOLUMNWIDTH, ShareColumn, share);
  SendMessageW(list_, LVM_SETCOLUMNWIDTH, ChangeColumn, change);
  // Columns wider than the list bring a horizontal scroll bar, which can bring a vertical one
  // that narrows the list: the width is read once the columns are at their narrowest.
  SendMessageW(list_, LVM_SETCOLUMNWIDTH, NameColumn, smallestName);
  RECT client{};
  GetClientRect(list_, &client);
  SendMessageW(list_, LVM_SETCOLUMNWIDTH, NameColumn,
               std::max<int>(client.right - size - share - change, smallestName));
  nameMargin_ = scale(NameMargin);
  for (std::size_t index = 0; index < entries_.size(); ++index)
    SetItemText(list_, static_cast<int>(index), NameColumn, cutName(entries_[index].name));
}

std::string LargestSectionView::cutName(const std::string& name) const {
  const int room =
      static_cast<int>(SendMessageW(list_, LVM_GETCOLUMNWIDTH, NameColumn, 0)) - nameMargin_;
  return CutInTheMiddle(name, room, [this](std::string_view text) {
    const std::wstring wide = WideListingText(std::string(text));
    return static_cast<int>(
        SendMessageW(list_, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(wide.c_str())));
  });
}

void LargestSectionView::fillTip(NMLVGETINFOTIPW& tip) const {
  const std::optional<LargestEntry> entry = entryAt(tip.iItem);
  if (!entry || tip.cchTextMax <= 0) return;
  const std::wstring path = WideListingText(entry->path);
  const std::size_t room = static_cast<std::size_t>(tip.cchTextMax) - 1;
  const std::size_t length = std::min(path.size(), room);
  path.copy(tip.pszText, length);
  tip.pszText[length] = L'\0';
}

}  // namespace tarnwick::ui::win32
