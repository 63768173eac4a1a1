#include "ui/win32/largest_section_view.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/win32_platform.h"
#include "ui/middle_cut.h"
#include "ui/win32/report_list.h"

namespace tarnwick::ui::win32 {

namespace {

using platform::win32::DisplayWide;

// At 96 dpi with a text height of 13.
constexpr int SizeColumnWidth = 80;
constexpr int ShareColumnWidth = 56;
constexpr int ChangeColumnWidth = 84;
constexpr int SmallestNameWidth = 60;
// What the list keeps free around a name in its column, at 96 dpi.
constexpr int NameMargin = 14;

enum Column { NameColumn, SizeColumn, ShareColumn, ChangeColumn };

constexpr const char* Creating = "Creating a control of the largest items window";
constexpr const char* Adding = "Adding an entry to the largest items window";

}  // namespace

LargestSectionView::LargestSectionView(HWND parent, int headingId, int listId, int emptyId)
    : heading_(CreateChildControl(parent, WC_STATICW, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0,
                                  headingId, Creating)),
      // A name the column cuts short is cut in its middle; the tip holds the whole path.
      list_(CreateReportList(
          parent, listId, WS_TABSTOP | LVS_NOSORTHEADER,
          LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP,
          {{LargestNameColumn},
           {LargestSizeColumn, LVCFMT_RIGHT},
           {LargestShareColumn, LVCFMT_RIGHT},
           {LargestChangeColumn, LVCFMT_RIGHT}},
          Creating)),
      empty_(CreateChildControl(parent, WC_STATICW, SS_LEFT | SS_NOPREFIX, 0, emptyId, Creating)) {}

void LargestSectionView::setFonts(HFONT font, HFONT headingFont) {
  SendMessageW(heading_, WM_SETFONT, reinterpret_cast<WPARAM>(headingFont), FALSE);
  SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SendMessageW(empty_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void LargestSectionView::show(const LargestSection& section) {
  entries_ = section.entries;
  showsChange_ = section.showsChange;
  std::wstring changeTitle = DisplayWide(section.changeTitle);
  LVCOLUMNW title{};
  // The format again: a column given its text alone comes back aligned left under Wine.
  title.mask = LVCF_TEXT | LVCF_FMT;
  title.fmt = LVCFMT_RIGHT;
  title.pszText = changeTitle.data();
  SendMessageW(list_, LVM_SETCOLUMNW, ChangeColumn, reinterpret_cast<LPARAM>(&title));
  SetWindowTextW(heading_, DisplayWide(section.heading).c_str());
  SetWindowTextW(empty_, DisplayWide(section.emptyText).c_str());
  std::vector<std::vector<std::string>> rows;
  for (std::size_t index = 0; index < entries_.size(); ++index) {
    const LargestRowTexts texts = LargestRowTextsOf(section, index);
    rows.push_back(
        {cutName(texts[NameColumn]), texts[SizeColumn], texts[ShareColumn], texts[ChangeColumn]});
  }
  FillReportList(list_, rows, Adding);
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
  return LargestEntryAt(entries_, row);
}

std::optional<LargestEntry> LargestSectionView::selectedEntry() const {
  const std::optional<std::size_t> row = SelectedReportRow(list_);
  return row ? entryAt(static_cast<int>(*row)) : std::nullopt;
}

void LargestSectionView::fitColumns(const DisplayScale& scale) {
  const int size = scale(SizeColumnWidth);
  const int share = scale(ShareColumnWidth);
  // Only where the store holds an earlier survey to count from.
  const int change = showsChange_ ? scale(ChangeColumnWidth) : 0;
  FitFirstColumn(list_, scale(SmallestNameWidth), {size, share, change});
  nameMargin_ = scale(NameMargin);
  for (std::size_t index = 0; index < entries_.size(); ++index)
    SetReportText(list_, index, NameColumn, cutName(entries_[index].name));
}

std::string LargestSectionView::cutName(const std::string& name) const {
  const int room =
      static_cast<int>(SendMessageW(list_, LVM_GETCOLUMNWIDTH, NameColumn, 0)) - nameMargin_;
  return CutInTheMiddle(name, room, [this](std::string_view text) {
    const std::wstring wide = DisplayWide(std::string(text));
    return static_cast<int>(
        SendMessageW(list_, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(wide.c_str())));
  });
}

void LargestSectionView::fillTip(NMLVGETINFOTIPW& tip) const {
  const std::optional<LargestEntry> entry = entryAt(tip.iItem);
  if (!entry || tip.cchTextMax <= 0) return;
  const std::wstring path = DisplayWide(entry->path);
  const std::size_t room = static_cast<std::size_t>(tip.cchTextMax) - 1;
  const std::size_t length = std::min(path.size(), room);
  path.copy(tip.pszText, length);
  tip.pszText[length] = L'\0';
}

}  // namespace tarnwick::ui::win32
