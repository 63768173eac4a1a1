#include "ui/win32/largest_items_window.h"

#include <commctrl.h>

#include <algorithm>

#include "ui/win32/checked.h"
#include "ui/win32/failure_box.h"

namespace tarnwick::ui::win32 {

namespace {

// Sizes at 96 dpi with a text height of 13: ten entries of each list show without scrolling.
constexpr int DesignClientWidth = 540;
constexpr int DesignClientHeight = 470;
constexpr int MinimumClientWidth = 300;
constexpr int MinimumClientHeight = 220;
constexpr int Margin = 8;
constexpr int LabelHeight = 16;
constexpr int LabelGap = 3;     // between a section's heading and its list
constexpr int SectionGap = 10;  // between the heading and a section, and between the sections

// A resizable frame with a close box; WS_EX_CONTROLPARENT lets the message loop give it the
// dialog manager's keys (Tab between the lists, Esc, Enter).
constexpr DWORD WindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr DWORD WindowExStyle = WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE;

const WindowClass LargestItemsClass{LargestItemsWindow::ClassName, CS_HREDRAW | CS_VREDRAW,
                                    reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), true};

}  // namespace

LargestItemsWindow::LargestItemsWindow(HWND owner, const LargestItemsView& view, OpenEntry open)
    : open_(std::move(open)) {
  font_ = MakeWindowFont(WindowDpi(owner));
  scale_ = DisplayScale(font_.textHeight);
  // A folder with nothing to list opens at the smallest height, not as a tall empty window.
  const bool nothingToList = view.directories.entries.empty() && view.files.entries.empty();
  createOver(owner, LargestItemsClass, WindowExStyle, WindowStyle, scale_(DesignClientWidth),
             scale_(nothingToList ? MinimumClientHeight : DesignClientHeight),
             "Creating the largest items window");
  createControls();
  showView(view);
}

void LargestItemsWindow::createControls() {
  heading_ = CreateLargestItemsControl(
      hwnd(), WC_STATICW, WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, 0, headingId);
  // Created in Tab order: the folders' list, then the files'.
  sections_.emplace_back(hwnd(), foldersHeadingId, foldersListId, foldersEmptyId);
  sections_.emplace_back(hwnd(), filesHeadingId, filesListId, filesEmptyId);
  applyFonts();
}

void LargestItemsWindow::applyFonts() {
  boldFont_ = BoldOf(font_.font.get());
  SendMessageW(heading_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.font.get()), FALSE);
  for (LargestSectionView& section : sections_)
    section.setFonts(font_.font.get(), boldFont_ ? boldFont_.get() : font_.font.get());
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
  const LargestSectionView* section = sectionOf(active ? GetFocus() : lastFocus_);
  if (section && !section->empty()) return;
  if (active)
    focusFirstList();
  else
    lastFocus_ = firstList();
}

void LargestItemsWindow::fill(const LargestItemsView& view) {
  const bool grow = !sections_[0].entryAt(0) && !sections_[1].entryAt(0) &&
                    (!view.directories.entries.empty() || !view.files.entries.empty());
  SetWindowTextW(hwnd(), WideListingText(view.caption).c_str());
  SetWindowTextW(heading_, WideListingText(view.heading).c_str());
  sections_[0].show(view.directories);
  sections_[1].show(view.files);
  if (grow) {
    // A window opened on a folder with nothing to list is at its smallest height: the lists of
    // another folder have room again.
    RECT outer{};
    GetWindowRect(hwnd(), &outer);
    SetWindowPos(
        hwnd(), nullptr, 0, 0, outer.right - outer.left,
        std::max<int>(outer.bottom - outer.top, outerSize(0, scale_(DesignClientHeight)).cy),
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  layout();
}

void LargestItemsWindow::focusFirstList() {
  lastFocus_ = firstList();
  // Both lists are empty: the window itself takes the keys, Esc among them.
  SetFocus(lastFocus_ ? lastFocus_ : hwnd());
}

HWND LargestItemsWindow::firstList() const {
  for (const LargestSectionView& section : sections_)
    if (!section.empty()) return section.list();
  return nullptr;
}

void LargestItemsWindow::onDpiChanged(int dpi, const RECT& suggested) {
  // The controls take the new fonts before the old ones go.
  WindowFont oldFont = std::move(font_);
  OwnedFont oldBold = std::move(boldFont_);
  font_ = MakeWindowFont(dpi);
  scale_ = DisplayScale(font_.textHeight);
  applyFonts();
  moveTo(suggested);
  // A window of the same size has had no WM_SIZE: the controls move here all the same.
  layout();
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void LargestItemsWindow::layout() {
  if (sections_.size() < 2) return;
  RECT client{};
  GetClientRect(hwnd(), &client);
  const int margin = scale_(Margin);
  const int label = scale_(LabelHeight);
  const int labelGap = scale_(LabelGap);
  const int sectionGap = scale_(SectionGap);
  const int width = std::max<int>(client.right - 2 * margin, 0);

  // An empty section needs a line for its text; the lists share what is left.
  int lists = 0;
  int fixed = margin + label + sectionGap + 2 * (label + labelGap) + sectionGap + margin;
  for (const LargestSectionView& section : sections_) {
    if (section.empty())
      fixed += label;
    else
      ++lists;
  }
  const int flexible = std::max<int>(client.bottom - fixed, 0);

  HDWP moves = BeginDeferWindowPos(7);
  const auto place = [&moves](HWND window, int x, int y, int w, int h) {
    if (moves)
      moves = DeferWindowPos(moves, window, nullptr, x, y, std::max(w, 0), std::max(h, 0),
                             SWP_NOZORDER | SWP_NOACTIVATE);
  };
  int top = margin;
  place(heading_, margin, top, width, label);
  top += label + sectionGap;
  int listsPlaced = 0;
  for (const LargestSectionView& section : sections_) {
    place(section.heading(), margin, top, width, label);
    top += label + labelGap;
    if (section.empty()) {
      place(section.emptyText(), margin, top, width, label);
      top += label;
    } else {
      // The last list takes what the division leaves over.
      ++listsPlaced;
      const int height =
          listsPlaced == lists ? flexible - flexible / lists * (lists - 1) : flexible / lists;
      place(section.list(), margin, top, width, height);
      top += height;
    }
    top += sectionGap;
  }
  if (moves) EndDeferWindowPos(moves);

  for (LargestSectionView& section : sections_) section.fitColumns(scale_);
}

// ---- Messages ------------------------------------------------------------------------------

LRESULT LargestItemsWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      layout();
      return 0;
    case WM_GETMINMAXINFO:
      return limitTracking(lParam, scale_(MinimumClientWidth), scale_(MinimumClientHeight));
    case WM_COMMAND:
      // The dialog manager's Enter and Esc.
      if (LOWORD(wParam) == IDOK) openSelectedEntry();
      if (LOWORD(wParam) == IDCANCEL) close();
      return 0;
    case WM_NOTIFY:
      return onNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_KEYDOWN:
      // The window itself has the focus when both lists are empty.
      if (wParam == VK_ESCAPE) {
        close();
        return 0;
      }
      break;
    case WM_ACTIVATE:
      // The focus returns to the list that had it when the window was last left.
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus && IsChild(hwnd(), focus)) lastFocus_ = focus;
      } else if (!HIWORD(wParam) && lastFocus_ && IsWindowVisible(lastFocus_)) {
        SetFocus(lastFocus_);
        return 0;
      }
      break;
    case WM_DPICHANGED:
      onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd());
      return 0;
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
    case LVN_KEYDOWN:
      // Esc reaches the list itself only where no dialog manager takes it first.
      if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_ESCAPE) close();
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
