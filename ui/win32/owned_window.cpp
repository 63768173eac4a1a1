/*
 * Holds free functions that the row's owned windows share: placing a window over its owner,
 * bounding drag sizes, a bold font, and following the owner's minimising. PlaceOver and
 * LimitTrackSize each turn a client size into an outer size from the styles passed in.
 * OwnerFollower keeps one flag for each window, so it shows again only a window it hid.
 */
#include "ui/win32/owned_window.h"

#include <algorithm>

namespace tarnwick::ui::win32 {

OwnedFont BoldOf(HFONT font) {
  LOGFONTW face{};
  GetObjectW(font, sizeof face, &face);
  face.lfWeight = FW_BOLD;
  return OwnedFont(CreateFontIndirectW(&face));
}

RECT PlaceOver(HWND owner, int clientWidth, int clientHeight, DWORD style, DWORD exStyle) {
  RECT outer{0, 0, clientWidth, clientHeight};
  // The adjusted rectangle may start at negative coordinates, so width and height are taken as
  // differences.
  AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  RECT ownerRect{};
  GetWindowRect(owner, &ownerRect);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  // The max keeps the clamp valid when the window is larger than the work area: then it starts at
  // the work area's left or top edge.
  const int left = std::clamp<int>((ownerRect.left + ownerRect.right - width) / 2, work.left,
                                   std::max<int>(work.left, work.right - width));
  const int top = std::clamp<int>((ownerRect.top + ownerRect.bottom - height) / 2, work.top,
                                  std::max<int>(work.top, work.bottom - height));
  return RECT{left, top, left + width, top + height};
}

void LimitTrackSize(LPARAM minMaxInfo, int clientWidth, int clientHeight, DWORD style,
                    DWORD exStyle) {
  RECT smallest{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&smallest, style, FALSE, exStyle);
  reinterpret_cast<MINMAXINFO*>(minMaxInfo)->ptMinTrackSize = {smallest.right - smallest.left,
                                                               smallest.bottom - smallest.top};
}

void OwnerFollower::follow(HWND window, bool ownerMinimised) {
  // A window already hidden when the owner is minimised is left alone and not shown again later.
  if (ownerMinimised && IsWindowVisible(window)) {
    ShowWindow(window, SW_HIDE);
    hiddenWithOwner_ = true;
  } else if (!ownerMinimised && hiddenWithOwner_) {
    ShowWindow(window, SW_SHOWNA);
    hiddenWithOwner_ = false;
  }
}

}  // namespace tarnwick::ui::win32
