#include "ui/win32/largest_items_window.h"

#include <commctrl.h>

#include "platform/win32/win32_platform.h"
#include "ui/row_window_layout.h"
#include "ui/win32/failure_box.h"
#include "ui/win32/report_list.h"

namespace tarnwick::ui::win32 {

namespace {

using platform::win32::DisplayWide;

// Ten entries of each list show without scrolling.
const ToolWindowDesign LargestItemsDesign{{LargestItemsWindow::ClassName, CS_HREDRAW | CS_VREDRAW,
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), true},
                                          WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE,
                                          {540, 470},
                                          {300, 220},
                                          &BoldOf,
                                          "Creating the largest items window"};

}  // namespace

LargestItemsWindow::LargestItemsWindow(HWND owner, const LargestItemsView& view, OpenEntry open)
    : ToolWindow(LargestItemsDesign), open_(std::move(open)) {
  // A folder with nothing to list opens at the smallest height, not as a tall empty window.
  createOver(owner, view.directories.entries.empty() && view.files.entries.empty());
  createControls();
  showView(view);
}

void LargestItemsWindow::createControls() {
  heading_ =
      CreateChildControl(hwnd(), WC_STATICW, WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS,
                         0, headingId, "Creating a control of the largest items window");
  // Created in Tab order: the folders' list, then the files'.
  sections_.emplace_back(hwnd(), foldersHeadingId, foldersListId, foldersEmptyId);
  sections_.emplace_back(hwnd(), filesHeadingId, filesListId, filesEmptyId);
  applyFonts();
}

void LargestItemsWindow::applyFonts() {
  SendMessageW(heading_, WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);
  for (LargestSectionView& section : sections_) section.setFonts(font(), accentFont());
}

void LargestItemsWindow::showView(const LargestItemsView& view) {
  fill(view);
  activate();
  focusFirstList();
}

void LargestItemsWindow::refill(const LargestItemsView& view) {
  fill(view);
  // The keys stay in the list the user left them in while it has entries; else they go to the
  // first list that has some, now if the window is active, or when it is activated.
  const bool active = GetActiveWindow() == hwnd();
  const LargestSectionView* section = sectionOf(active ? GetFocus() : lastFocus());
  if (section && !section->empty()) return;
  if (active)
    focusFirstList();
  else
    setLastFocus(firstList());
}

void LargestItemsWindow::fill(const LargestItemsView& view) {
  const bool grow = !sections_[0].entryAt(0) && !sections_[1].entryAt(0) &&
                    (!view.directories.entries.empty() || !view.files.entries.empty());
  SetWindowTextW(hwnd(), DisplayWide(view.caption).c_str());
  SetWindowTextW(heading_, DisplayWide(view.heading).c_str());
  sections_[0].show(view.directories);
  sections_[1].show(view.files);
  // A window opened on a folder with nothing to list is at its smallest height: the lists of
  // another folder have room again.
  if (grow) growToDesignHeight();
  layout();
}

void LargestItemsWindow::focusFirstList() {
  setLastFocus(firstList());
  // Both lists are empty: the window itself takes the keys, Esc among them.
  SetFocus(lastFocus() ? lastFocus() : hwnd());
}

HWND LargestItemsWindow::firstList() const {
  for (const LargestSectionView& section : sections_)
    if (!section.empty()) return section.list();
  return nullptr;
}

void LargestItemsWindow::layout() {
  if (sections_.size() < 2) return;
  RECT client{};
  GetClientRect(hwnd(), &client);
  const LargestItemsPlaces places = PlaceLargestItems(
      {client.right, client.bottom}, {!sections_[0].empty(), !sections_[1].empty()}, designScale());
  {
    ControlMoves moves(7);
    moves.place(heading_, places.heading);
    for (std::size_t index = 0; index < sections_.size(); ++index) {
      const LargestSectionView& section = sections_[index];
      moves.place(section.heading(), places.sections[index].heading);
      moves.place(section.empty() ? section.emptyText() : section.list(),
                  places.sections[index].body);
    }
  }
  for (LargestSectionView& section : sections_) section.fitColumns(scale());
}

// ---- Messages ------------------------------------------------------------------------------

LRESULT LargestItemsWindow::windowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // The dialog manager's Enter.
      if (LOWORD(wParam) == IDOK) openSelectedEntry();
      return 0;
    case WM_NOTIFY:
      return onNotify(*reinterpret_cast<const NMHDR*>(lParam));
  }
  return defaultHandling(message, wParam, lParam);
}

LRESULT LargestItemsWindow::onNotify(const NMHDR& header) {
  const LargestSectionView* section = sectionOf(header.hwndFrom);
  if (!section) return 0;
  switch (header.code) {
    case NM_DBLCLK:
      openEntry(section->entryAt(reinterpret_cast<const NMITEMACTIVATE&>(header).iItem));
      return 0;
    case NM_RETURN:
      // Enter reaches the list itself only where no dialog manager takes it first.
      openEntry(section->selectedEntry());
      return 0;
    case LVN_GETINFOTIPW:
      section->fillTip(
          const_cast<NMLVGETINFOTIPW&>(reinterpret_cast<const NMLVGETINFOTIPW&>(header)));
      return 0;
  }
  return 0;
}

void LargestItemsWindow::openEntry(const std::optional<LargestEntry>& entry) {
  // The handler works on a copy: it may show a failure box, whose loop could see this window
  // refilled.
  if (entry) Guarded([this, &entry] { open_(*entry); });
}

void LargestItemsWindow::openSelectedEntry() {
  if (const LargestSectionView* section = sectionOf(GetFocus()))
    openEntry(section->selectedEntry());
}

const LargestSectionView* LargestItemsWindow::sectionOf(HWND list) const {
  for (const LargestSectionView& section : sections_)
    if (list && section.list() == list) return &section;
  return nullptr;
}

}  // namespace tarnwick::ui::win32
