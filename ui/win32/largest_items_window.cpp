#include "ui/win32/largest_items_window.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/win32_platform.h"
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
constexpr int SizeColumnWidth = 80;
constexpr int ShareColumnWidth = 56;
constexpr int SmallestNameWidth = 60;

// A resizable frame with a close box; WS_EX_CONTROLPARENT lets the message loop give it the
// dialog manager's keys (Tab between the lists, Esc, Enter).
constexpr DWORD WindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr DWORD WindowExStyle = WS_EX_CONTROLPARENT | WS_EX_WINDOWEDGE;

enum Column { NameColumn, SizeColumn, ShareColumn, ColumnCount };

// The program's texts and paths are in the ANSI code page, with the names that page cannot hold
// marked; the wide controls show them whole.
std::wstring Wide(const std::string& text) { return platform::win32::WidePath(text); }

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  if (GetClassInfoExW(instance, LargestItemsWindow::ClassName, &windowClass)) return;
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = LargestItemsWindow::ClassName;
  // The program's icon, a shared resource freed with the program, for the system menu.
  windowClass.hIconSm =
      static_cast<HICON>(LoadImageA(instance, "MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                    GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  windowClass.lpfnWndProc = procedure;
  Checked(RegisterClassExW(&windowClass), "Registering the largest items window's class");
}

HWND CreateChild(HWND parent, const wchar_t* className, DWORD style, DWORD exStyle, int id) {
  return Checked(
      CreateWindowExW(exStyle, className, L"", WS_CHILD | style, 0, 0, 0, 0, parent,
                      reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleW(nullptr), nullptr),
      "Creating a control of the largest items window");
}

void SetItemText(HWND list, int index, int column, const std::string& text) {
  std::wstring wide = Wide(text);
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = wide.data();
  SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

// The window font in bold, for the sections' headings.
OwnedFont BoldOf(HFONT font) {
  LOGFONTW face{};
  GetObjectW(font, sizeof face, &face);
  face.lfWeight = FW_BOLD;
  return OwnedFont(CreateFontIndirectW(&face));
}

// The outer rectangle of a window of the given client size, centred on the owner and kept on the
// owner's monitor.
RECT PlaceOver(HWND owner, int clientWidth, int clientHeight) {
  RECT outer{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&outer, WindowStyle, FALSE, WindowExStyle);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  RECT ownerRect{};
  GetWindowRect(owner, &ownerRect);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  const int left = std::clamp<int>((ownerRect.left + ownerRect.right - width) / 2, work.left,
                                   std::max<int>(work.left, work.right - width));
  const int top = std::clamp<int>((ownerRect.top + ownerRect.bottom - height) / 2, work.top,
                                  std::max<int>(work.top, work.bottom - height));
  return RECT{left, top, left + width, top + height};
}

}  // namespace

LargestItemsWindow::LargestItemsWindow(HWND owner, const LargestItemsView& view, OpenEntry open)
    : owner_(owner), open_(std::move(open)) {
  font_ = MakeWindowFont(WindowDpi(owner));
  scale_ = DisplayScale(font_.textHeight);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterWindowClass(instance, &LargestItemsWindow::Procedure);
  const RECT place = PlaceOver(owner, scale_(DesignClientWidth), scale_(DesignClientHeight));
  Checked(CreateWindowExW(WindowExStyle, ClassName, L"", WindowStyle, place.left, place.top,
                          place.right - place.left, place.bottom - place.top, owner, nullptr,
                          instance, this),
          "Creating the largest items window");
  // The procedure set hwnd_ while the window was being created.
  createControls();
  showView(view);
}

LargestItemsWindow::~LargestItemsWindow() {
  if (!hwnd_) return;
  const HWND window = hwnd_;
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  hwnd_ = nullptr;
  DestroyWindow(window);
}

void LargestItemsWindow::createControls() {
  heading_ = CreateChild(hwnd_, WC_STATICW, WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_PATHELLIPSIS, 0,
                         headingId);
  // Created in Tab order: the folders' list, then the files'.
  createSection(sections_[0], foldersHeadingId, foldersListId, foldersEmptyId);
  createSection(sections_[1], filesHeadingId, filesListId, filesEmptyId);
  applyFonts();
}

void LargestItemsWindow::createSection(Section& section, int headingId, int listId, int emptyId) {
  section.heading =
      CreateChild(hwnd_, WC_STATICW, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, headingId);
  section.list =
      CreateChild(hwnd_, WC_LISTVIEWW, WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER,
                  WS_EX_CLIENTEDGE, listId);
  const DWORD extended =
      LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP;
  SendMessageW(section.list, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
  const struct {
    const char* title;
    int format;
  } columns[ColumnCount] = {{LargestNameColumn, LVCFMT_LEFT},
                            {LargestSizeColumn, LVCFMT_RIGHT},
                            {LargestShareColumn, LVCFMT_RIGHT}};
  for (int column = 0; column < ColumnCount; ++column) {
    std::wstring title = Wide(columns[column].title);
    LVCOLUMNW header{};
    header.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM | LVCF_FMT;
    header.fmt = columns[column].format;
    header.cx = 100;
    header.pszText = title.data();
    header.iSubItem = column;
    if (SendMessageW(section.list, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&header)) <
        0)
      ThrowLastError("Adding a column to the largest items window");
  }
  section.empty = CreateChild(hwnd_, WC_STATICW, SS_LEFT | SS_NOPREFIX, 0, emptyId);
}

void LargestItemsWindow::applyFonts() {
  boldFont_ = BoldOf(font_.font.get());
  const auto setFont = [](HWND control, HFONT font) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  };
  setFont(heading_, font_.font.get());
  for (const Section& section : sections_) {
    setFont(section.heading, boldFont_ ? boldFont_.get() : font_.font.get());
    setFont(section.list, font_.font.get());
    setFont(section.empty, font_.font.get());
  }
}

void LargestItemsWindow::showView(const LargestItemsView& view) {
  fill(view);
  layout();
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  SetActiveWindow(hwnd_);
  focusFirstList();
}

void LargestItemsWindow::followOwner(bool ownerMinimised) {
  if (ownerMinimised && IsWindowVisible(hwnd_)) {
    ShowWindow(hwnd_, SW_HIDE);
    hiddenWithOwner_ = true;
  } else if (!ownerMinimised && hiddenWithOwner_) {
    ShowWindow(hwnd_, SW_SHOWNA);
    hiddenWithOwner_ = false;
  }
}

void LargestItemsWindow::fill(const LargestItemsView& view) {
  SetWindowTextW(hwnd_, Wide(view.caption).c_str());
  SetWindowTextW(heading_, Wide(view.heading).c_str());
  fillSection(sections_[0], view.directories);
  fillSection(sections_[1], view.files);
}

void LargestItemsWindow::fillSection(Section& section, const LargestSection& shown) {
  section.entries = shown.entries;
  SetWindowTextW(section.heading, Wide(shown.heading).c_str());
  SetWindowTextW(section.empty, Wide(shown.emptyText).c_str());
  SendMessageW(section.list, LVM_DELETEALLITEMS, 0, 0);
  for (std::size_t index = 0; index < shown.entries.size(); ++index) {
    const LargestEntry& entry = shown.entries[index];
    std::wstring name = Wide(entry.name);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(index);
    item.pszText = name.data();
    if (SendMessageW(section.list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)) < 0)
      ThrowLastError("Adding an entry to the largest items window");
    SetItemText(section.list, static_cast<int>(index), SizeColumn, entry.size);
    SetItemText(section.list, static_cast<int>(index), ShareColumn, entry.share);
  }
  const bool empty = shown.entries.empty();
  if (!empty) {
    // The first entry selected, so that the list shows where the keys are as soon as it has the
    // focus, and Enter opens it at once.
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(section.list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
  }
  ShowWindow(section.list, empty ? SW_HIDE : SW_SHOWNA);
  ShowWindow(section.empty, empty ? SW_SHOWNA : SW_HIDE);
}

void LargestItemsWindow::focusFirstList() {
  for (const Section& section : sections_) {
    if (section.entries.empty()) continue;
    SetFocus(section.list);
    lastFocus_ = section.list;
    return;
  }
  // Both lists are empty: the window itself takes the keys, Esc among them.
  SetFocus(hwnd_);
  lastFocus_ = nullptr;
}

void LargestItemsWindow::onDpiChanged(int dpi, const RECT& suggested) {
  // The controls take the new fonts before the old ones go.
  WindowFont oldFont = std::move(font_);
  OwnedFont oldBold = std::move(boldFont_);
  font_ = MakeWindowFont(dpi);
  scale_ = DisplayScale(font_.textHeight);
  applyFonts();
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  // A window of the same size has had no WM_SIZE: the controls move here all the same.
  layout();
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void LargestItemsWindow::layout() {
  if (!sections_[1].list) return;
  RECT client{};
  GetClientRect(hwnd_, &client);
  const int margin = scale_(Margin);
  const int label = scale_(LabelHeight);
  const int labelGap = scale_(LabelGap);
  const int sectionGap = scale_(SectionGap);
  const int width = std::max<int>(client.right - 2 * margin, 0);

  // An empty section needs a line for its text; the lists share what is left.
  int lists = 0;
  int fixed = margin + label + sectionGap + 2 * (label + labelGap) + sectionGap + margin;
  for (const Section& section : sections_) {
    if (section.entries.empty())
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
  for (const Section& section : sections_) {
    place(section.heading, margin, top, width, label);
    top += label + labelGap;
    if (section.entries.empty()) {
      place(section.empty, margin, top, width, label);
      top += label;
    } else {
      // The last list takes what the division leaves over.
      ++listsPlaced;
      const int height =
          listsPlaced == lists ? flexible - flexible / lists * (lists - 1) : flexible / lists;
      place(section.list, margin, top, width, height);
      top += height;
    }
    top += sectionGap;
  }
  if (moves) EndDeferWindowPos(moves);

  // Size and share keep their widths; the name takes the rest of the list's width.
  for (const Section& section : sections_) {
    RECT listClient{};
    const int size = scale_(SizeColumnWidth);
    const int share = scale_(ShareColumnWidth);
    const int smallestName = scale_(SmallestNameWidth);
    SendMessageW(section.list, LVM_SETCOLUMNWIDTH, SizeColumn, size);
    SendMessageW(section.list, LVM_SETCOLUMNWIDTH, ShareColumn, share);
    // Columns wider than the list bring a horizontal scroll bar, which can bring a vertical one
    // that narrows the list: the width is read once the columns are at their narrowest.
    SendMessageW(section.list, LVM_SETCOLUMNWIDTH, NameColumn, smallestName);
    GetClientRect(section.list, &listClient);
    SendMessageW(section.list, LVM_SETCOLUMNWIDTH, NameColumn,
                 std::max<int>(listClient.right - size - share, smallestName));
  }
}

// ---- Messages ------------------------------------------------------------------------------

LRESULT CALLBACK LargestItemsWindow::Procedure(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self =
        static_cast<LargestItemsWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<LargestItemsWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  try {
    return self->handleMessage(message, wParam, lParam);
  } catch (const std::exception& failure) {
    // Nothing unwinds through the system's frames: what a handler did not catch is shown here.
    ShowFailure(failure);
    return 0;
  }
}

LRESULT LargestItemsWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      layout();
      return 0;
    case WM_GETMINMAXINFO: {
      RECT smallest{0, 0, scale_(MinimumClientWidth), scale_(MinimumClientHeight)};
      AdjustWindowRectEx(&smallest, WindowStyle, FALSE, WindowExStyle);
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {smallest.right - smallest.left,
                                                               smallest.bottom - smallest.top};
      return 0;
    }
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
        if (focus && IsChild(hwnd_, focus)) lastFocus_ = focus;
      } else if (!HIWORD(wParam) && lastFocus_ && IsWindowVisible(lastFocus_)) {
        SetFocus(lastFocus_);
        return 0;
      }
      break;
    case WM_DPICHANGED:
      onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd_);
      return 0;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT LargestItemsWindow::onNotify(const NMHDR& header) {
  Section* section = sectionOf(header.hwndFrom);
  if (!section) return 0;
  switch (header.code) {
    case NM_DBLCLK:
      openEntry(*section, reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
      return 0;
    case NM_RETURN:
      // Enter reaches the list itself only where no dialog manager takes it first.
      openSelectedEntry();
      return 0;
    case LVN_KEYDOWN:
      // Esc reaches the list itself only where no dialog manager takes it first.
      if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_ESCAPE) close();
      return 0;
  }
  return 0;
}

void LargestItemsWindow::openEntry(const Section& section, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= section.entries.size()) return;
  // A copy: the handler may show a failure box, whose loop could see this window refilled.
  const LargestEntry entry = section.entries[static_cast<std::size_t>(index)];
  Guarded([this, &entry] { open_(entry); });
}

void LargestItemsWindow::openSelectedEntry() {
  Section* section = sectionOf(GetFocus());
  if (!section) return;
  const auto index = SendMessageW(section->list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED);
  openEntry(*section, static_cast<int>(index));
}

void LargestItemsWindow::close() {
  // Posted: a list that reports Esc goes on with its own handling after the report, and must not
  // find itself destroyed.
  PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}

LargestItemsWindow::Section* LargestItemsWindow::sectionOf(HWND list) {
  for (Section& section : sections_)
    if (list && section.list == list) return &section;
  return nullptr;
}

}  // namespace tarnwick::ui::win32
