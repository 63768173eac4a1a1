// The main window's controls: made in Tab order, given their fonts and pictures at the window's
// resolution, placed as the window's size asks, and drawn where the system leaves it to the window.
#include "ui/win32/main_window.h"

// After windows.h, which it needs.
#include <commctrl.h>

#include <algorithm>

#include "platform/win32/win32_platform.h"
#include "ui/win32/checked.h"
#include "ui/win32/geometry.h"
#include "ui/win32/picture_button.h"

namespace tarnwick::ui::win32 {

namespace {

constexpr int ProgressGap = 8;

}  // namespace

void MainWindow::createControls() {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  // Created in Tab order: the dialog manager visits the controls in the order they were made.
  for (std::size_t index : ToolbarTabOrder()) {
    Button& button = buttons_[index];
    button.hwnd = Checked(
        CreateWindowExA(0, WC_BUTTONA, button.entry.caption,
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, 0, 0, 0, hwnd(),
                        reinterpret_cast<HMENU>(INT_PTR(button.id)), instance, nullptr),
        "Creating a toolbar button");
  }
  lv1_ = std::make_unique<FolderListView>(hwnd(), lv1Id, font_.font.get());
  stat1_ =
      Checked(CreateWindowExA(
                  0, STATUSCLASSNAMEA, "",
                  WS_CHILD | WS_VISIBLE | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, 0, 0, 0,
                  0, hwnd(), reinterpret_cast<HMENU>(INT_PTR(stat1Id)), instance, nullptr),
              "Creating the status line");
  SendMessageA(stat1_, SB_SIMPLE, TRUE, 0);
  // What a run is doing, or what it could not read, at the right end of the status line.
  progress1_ =
      Checked(CreateWindowExA(0, WC_STATICA, "", WS_CHILD | SS_RIGHT | SS_NOPREFIX | SS_CENTERIMAGE,
                              0, 0, 0, 0, stat1_, reinterpret_cast<HMENU>(INT_PTR(progress1Id)),
                              instance, nullptr),
              "Creating the progress text");
  applyFonts();
}

void MainWindow::applyFonts() {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  const int pictureSize = scale_(ButtonPictureSize);
  for (Button& button : buttons_) {
    SendMessageA(button.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_.font.get()), FALSE);
    // Resource names ignore case: "get_data" is the icon GET_DATA. The icon files hold every
    // size the resolutions need, so each is drawn, not stretched.
    button.icon.reset(static_cast<HICON>(
        LoadImageA(instance, button.entry.picture, IMAGE_ICON, pictureSize, pictureSize, 0)));
  }
  SendMessageA(lv1_->hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.font.get()), FALSE);
  if (statusFont_)
    SendMessageA(stat1_, WM_SETFONT, reinterpret_cast<WPARAM>(statusFont_.get()), FALSE);
  SendMessageA(progress1_, WM_SETFONT,
               reinterpret_cast<WPARAM>(
                   statusFont_ ? statusFont_.get()
                               : reinterpret_cast<HFONT>(SendMessageA(stat1_, WM_GETFONT, 0, 0))),
               FALSE);
}

void MainWindow::layout() {
  if (!lv1_) return;
  RECT client{};
  GetClientRect(hwnd(), &client);
  const MainWindowPlaces places = PlaceMainWindowControls({client.right, client.bottom}, scale_);

  HDWP moves = BeginDeferWindowPos(static_cast<int>(buttons_.size()) + 2);
  const auto place = [&moves](HWND window, const Rect& box) {
    if (moves)
      moves = DeferWindowPos(moves, window, nullptr, box.left, box.top, std::max(box.width(), 0),
                             std::max(box.height(), 0), SWP_NOZORDER | SWP_NOACTIVATE);
  };
  for (std::size_t i = 0; i < buttons_.size(); ++i) place(buttons_[i].hwnd, places.buttons[i]);
  place(lv1_->hwnd(), places.list);
  place(stat1_, places.status);
  if (moves) EndDeferWindowPos(moves);
  lv1_->divideColumns();
  // The progress text keeps to the right end of the status line.
  showProgress(std::string(progressText_));
  // The bevels move with the edges.
  InvalidateRect(hwnd(), nullptr, TRUE);
}

void MainWindow::paintPanels() {
  PaintContext paint(hwnd());
  RECT client{};
  GetClientRect(hwnd(), &client);
  const MainWindowPlaces places = PlaceMainWindowControls({client.right, client.bottom}, scale_);
  for (const Rect& panel : {places.toolbarPanel, places.listPanel}) {
    RECT edge = ToRECT(panel);
    DrawEdge(paint.dc(), &edge, BDR_RAISEDINNER, BF_RECT);
  }
}

void MainWindow::onDrawItem(const DRAWITEMSTRUCT& item) {
  for (const Button& button : buttons_)
    if (button.hwnd == item.hwndItem)
      DrawPictureButton(item, button.icon.get(), font_.font.get(), scale_(ButtonPictureSize),
                        scale_(ButtonPictureGap));
}

void MainWindow::showProgress(const std::string& text) {
  progressText_ = text;
  const std::wstring wide = platform::win32::DisplayWide(text);
  SetWindowTextW(progress1_, wide.c_str());
  if (text.empty()) {
    ShowWindow(progress1_, SW_HIDE);
    return;
  }
  RECT bar{};
  GetClientRect(stat1_, &bar);
  SIZE extent{};
  {
    const WindowContext context(progress1_);
    GdiSelection selected(context.dc(),
                          reinterpret_cast<HFONT>(SendMessageA(progress1_, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32W(context.dc(), wide.c_str(), static_cast<int>(wide.size()), &extent);
  }
  const int gap = scale_(ProgressGap);
  const int width = std::min<int>(extent.cx + gap, bar.right / 2);
  SetWindowPos(progress1_, nullptr, bar.right - width - gap / 2, 0, width, bar.bottom,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(progress1_, nullptr, TRUE);
}

}  // namespace tarnwick::ui::win32
