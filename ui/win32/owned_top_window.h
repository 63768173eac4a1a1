// A top-level window of one of the list's rows, owned by the main window: it opens centred over
// its owner on the owner's monitor, stays above it, has no taskbar button, and hides and comes
// back with it. The largest items and the map windows are made this way.
#pragma once

#include <windows.h>

#include "ui/win32/window_base.h"

namespace tarnwick::ui::win32 {

class OwnedTopWindow : public WindowBase {
 public:
  // The owner was minimised, or shown again after it: the window hides and comes back with it.
  // Windows does so itself; Wine leaves owned windows on screen.
  void followOwner(bool ownerMinimised);
  // Brings the window back where the user left it, active.
  void activate();
  // Posted, so that a handler of the window still on the stack does not find it gone.
  void close();

 protected:
  // Creates the window with a client area of the given size, centred over `owner` and kept on
  // the owner's monitor.
  void createOver(HWND owner, const WindowClass& kind, DWORD exStyle, DWORD style, int clientWidth,
                  int clientHeight, const char* operation);
  // The outer size of the given client size.
  SIZE outerSize(int clientWidth, int clientHeight) const;
  // WM_GETMINMAXINFO: the window is never made smaller than this client size.
  LRESULT limitTracking(LPARAM minMaxInfo, int clientWidth, int clientHeight) const;

 private:
  DWORD style_ = 0;
  DWORD exStyle_ = 0;
  bool hiddenWithOwner_ = false;
};

}  // namespace tarnwick::ui::win32
