#include "ui/win32/tool_window.h"

#include <commctrl.h>

#include <algorithm>

namespace tarnwick::ui::win32 {

// A resizable frame with a close box.
constexpr DWORD ToolWindowStyle =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;

void ToolWindow::createOver(HWND owner, bool smallestHeight) {
  makeFonts(WindowDpi(owner));
  const SIZE outer = outerSize(scale_(design_.client.cx),
                               scale_(smallestHeight ? design_.smallest.cy : design_.client.cy));
  RECT ownerRect{};
  GetWindowRect(owner, &ownerRect);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  const int left = std::clamp<int>((ownerRect.left + ownerRect.right - outer.cx) / 2, work.left,
                                   std::max<int>(work.left, work.right - outer.cx));
  const int top = std::clamp<int>((ownerRect.top + ownerRect.bottom - outer.cy) / 2, work.top,
                                  std::max<int>(work.top, work.bottom - outer.cy));
  create(design_.kind, design_.exStyle, L"", ToolWindowStyle,
         RECT{left, top, left + outer.cx, top + outer.cy}, owner, design_.creating);
}

void ToolWindow::makeFonts(int dpi) {
  font_ = MakeWindowFont(dpi);
  accent_ = design_.accentOf(font_.font.get());
  scale_ = DisplayScale(font_.textHeight);
}

SIZE ToolWindow::outerSize(int clientWidth, int clientHeight) const {
  const RECT outer = OuterRect(clientWidth, clientHeight, ToolWindowStyle, design_.exStyle);
  return SIZE{outer.right, outer.bottom};
}

void ToolWindow::growToDesignHeight() {
  RECT outer{};
  GetWindowRect(hwnd(), &outer);
  SetWindowPos(hwnd(), nullptr, 0, 0, outer.right - outer.left,
               std::max<int>(outer.bottom - outer.top, outerSize(0, scale_(design_.client.cy)).cy),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ToolWindow::followOwner(bool ownerMinimised) {
  if (ownerMinimised && IsWindowVisible(hwnd())) {
    ShowWindow(hwnd(), SW_HIDE);
    hiddenWithOwner_ = true;
  } else if (!ownerMinimised && hiddenWithOwner_) {
    ShowWindow(hwnd(), SW_SHOWNA);
    hiddenWithOwner_ = false;
  }
}

void ToolWindow::activate() {
  ShowWindow(hwnd(), SW_SHOWNORMAL);
  SetActiveWindow(hwnd());
}

void ToolWindow::close() {
  // Posted: a control that reports a key goes on with its own handling after the report, and
  // must not find itself destroyed.
  PostMessageW(hwnd(), WM_CLOSE, 0, 0);
}

void ToolWindow::onDpiChanged(int dpi, const RECT& suggested) {
  // The controls take the new fonts before the old ones go.
  WindowFont oldFont = std::move(font_);
  OwnedFont oldAccent = std::move(accent_);
  makeFonts(dpi);
  applyFonts();
  moveTo(suggested);
  // A window of the same size has had no WM_SIZE: the controls move here all the same.
  layout();
  InvalidateRect(hwnd(), nullptr, TRUE);
}

bool ToolWindow::onActivate(WPARAM state) {
  if (LOWORD(state) == WA_INACTIVE) {
    // Only a control that Tab reaches keeps the keys; a drop-down list the user merely opened
    // gives them back to the window.
    const HWND focus = GetFocus();
    if (focus && IsChild(hwnd(), focus) && (GetWindowLongPtrW(focus, GWL_STYLE) & WS_TABSTOP))
      lastFocus_ = focus;
    return false;
  }
  if (HIWORD(state)) return false;  // activated minimised
  // The focus returns to the control that had it when the window was last left (a list since
  // emptied is hidden); else the window itself takes the keys.
  SetFocus(lastFocus_ && IsWindowVisible(lastFocus_) ? lastFocus_ : hwnd());
  return true;
}

LRESULT ToolWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      layout();
      return 0;
    case WM_GETMINMAXINFO: {
      const SIZE smallest = outerSize(scale_(design_.smallest.cx), scale_(design_.smallest.cy));
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {smallest.cx, smallest.cy};
      return 0;
    }
    case WM_DPICHANGED:
      onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_ACTIVATE:
      if (onActivate(wParam)) return 0;
      break;
    case WM_COMMAND:
      // The dialog manager's Esc.
      if (LOWORD(wParam) == IDCANCEL) {
        close();
        return 0;
      }
      break;
    case WM_KEYDOWN:
      // The window itself has the focus when no control of it takes the keys.
      if (wParam == VK_ESCAPE) {
        close();
        return 0;
      }
      break;
    case WM_NOTIFY:
      // Esc reaches a list itself only where no dialog manager takes it first.
      if (const auto* header = reinterpret_cast<const NMHDR*>(lParam);
          header->code == LVN_KEYDOWN &&
          reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey == VK_ESCAPE) {
        close();
        return 0;
      }
      break;
    case WM_CLOSE:
      DestroyWindow(hwnd());
      return 0;
  }
  return windowMessage(message, wParam, lParam);
}

ControlMoves::~ControlMoves() {
  if (moves_) EndDeferWindowPos(moves_);
}

void ControlMoves::place(HWND control, const Rect& place) {
  if (moves_)
    moves_ = DeferWindowPos(moves_, control, nullptr, place.left, place.top, place.width(),
                            place.height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tarnwick::ui::win32
