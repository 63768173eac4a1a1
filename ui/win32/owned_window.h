// What the windows that the main window owns for one row share: where they open, their bold
// headings, the smallest size they may be dragged to, and hiding with their owner.
#pragma once

#include <windows.h>

#include "ui/win32/handles.h"

namespace tarnwick::ui::win32 {

// The window font in bold, for headings.
OwnedFont BoldOf(HFONT font);

// The outer rectangle of a window of the given client size and styles, centred on the owner and
// kept on the owner's monitor.
RECT PlaceOver(HWND owner, int clientWidth, int clientHeight, DWORD style, DWORD exStyle);

// WM_GETMINMAXINFO: the window is never dragged smaller than the given client size.
void LimitTrackSize(LPARAM minMaxInfo, int clientWidth, int clientHeight, DWORD style,
                    DWORD exStyle);

// Hides an owned window while its owner is minimised and shows it again after: Windows does so
// itself; Wine leaves owned windows on screen.
class OwnerFollower {
 public:
  void follow(HWND window, bool ownerMinimised);

 private:
  bool hiddenWithOwner_ = false;
};

}  // namespace tarnwick::ui::win32
