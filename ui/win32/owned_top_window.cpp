/*
 * Creates and manages a row's top-level window owned by the main window. createOver saves the
 * styles so that outerSize and limitTracking can later turn client sizes into outer sizes. The
 * window is centred over its owner and kept inside the owner's monitor work area. followOwner
 * hides the window when its owner is minimised and shows it again afterwards. hiddenWithOwner_
 * records whether the hide was done here.
 */
#include "ui/win32/owned_top_window.h"

#include <algorithm>

namespace tarnwick::ui::win32 {

void OwnedTopWindow::createOver(HWND owner, const WindowClass& kind, DWORD exStyle, DWORD style,
                                int clientWidth, int clientHeight, const char* operation) {
  // Stored before outerSize, which reads them.
  style_ = style;
  exStyle_ = exStyle;
  const SIZE outer = outerSize(clientWidth, clientHeight);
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
  create(kind, exStyle, L"", style, RECT{left, top, left + outer.cx, top + outer.cy}, owner,
         operation);
}

SIZE OwnedTopWindow::outerSize(int clientWidth, int clientHeight) const {
  const RECT outer = OuterRect(clientWidth, clientHeight, style_, exStyle_);
  return SIZE{outer.right, outer.bottom};
}

LRESULT OwnedTopWindow::limitTracking(LPARAM minMaxInfo, int clientWidth, int clientHeight) const {
  const SIZE smallest = outerSize(clientWidth, clientHeight);
  reinterpret_cast<MINMAXINFO*>(minMaxInfo)->ptMinTrackSize = {smallest.cx, smallest.cy};
  return 0;
}

void OwnedTopWindow::followOwner(bool ownerMinimised) {
  // Only a window hidden here is shown again, and SW_SHOWNA shows it without activating it.
  if (ownerMinimised && IsWindowVisible(hwnd())) {
    ShowWindow(hwnd(), SW_HIDE);
    hiddenWithOwner_ = true;
  } else if (!ownerMinimised && hiddenWithOwner_) {
    ShowWindow(hwnd(), SW_SHOWNA);
    hiddenWithOwner_ = false;
  }
}

void OwnedTopWindow::activate() {
  ShowWindow(hwnd(), SW_SHOWNORMAL);
  SetActiveWindow(hwnd());
}

void OwnedTopWindow::close() {
  // Posted: a control that reports a key goes on with its own handling after the report, and
  // must not find itself destroyed.
  PostMessageW(hwnd(), WM_CLOSE, 0, 0);
}

}  // namespace tarnwick::ui::win32
