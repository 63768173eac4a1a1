// One C++ object per window. The base registers the window's class the first time (checked),
// keeps the object in the window's user data from its first message to its last, so that the
// window procedure hands each message to the object's `handleMessage`, and shows what a handler
// throws instead of letting it unwind through the system's frames.
#pragma once

#include <windows.h>

#include <functional>

namespace tarnwick::ui::win32 {

// How a kind of window is registered.
struct WindowClass {
  const wchar_t* name;
  UINT style = CS_HREDRAW | CS_VREDRAW;
  // Null: the window paints all of its client area itself.
  HBRUSH background = nullptr;
  // The program's icon in the title bar and the task switcher.
  bool programIcon = false;
};

class WindowBase {
 public:
  WindowBase(const WindowBase&) = delete;
  WindowBase& operator=(const WindowBase&) = delete;

  HWND hwnd() const { return hwnd_; }
  // False once the window is gone, closed by the user or destroyed with its owner.
  bool alive() const { return hwnd_ != nullptr; }

 protected:
  WindowBase() = default;
  // Destroys the window if it is still there; none of its last messages reach the object, which
  // is half gone by then.
  virtual ~WindowBase();

  // Registers `kind` if the program has not yet, and creates the window with this object in it;
  // either failing becomes the program's failure of `operation`.
  void create(const WindowClass& kind, DWORD exStyle, const wchar_t* caption, DWORD style,
              const RECT& outer, HWND owner, const char* operation);

  // The outer rectangle, at the screen's top left, of a window of `style` whose client area is
  // `clientWidth` by `clientHeight` pixels.
  static RECT OuterRect(int clientWidth, int clientHeight, DWORD style, DWORD exStyle);
  // WM_DPICHANGED: the window takes the place the system suggests.
  void moveTo(const RECT& suggested);

  // A message of the window; what it does not answer goes to `defaultHandling`.
  virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
  LRESULT defaultHandling(UINT message, WPARAM wParam, LPARAM lParam) const {
    return DefWindowProcW(hwnd_, message, wParam, lParam);
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND hwnd_ = nullptr;
};

// A window nobody sees, whose timers call `fired` with their id: the timers of an object that is
// no window itself.
class TimerWindow : public WindowBase {
 public:
  explicit TimerWindow(std::function<void(UINT_PTR id)> fired);

 private:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  std::function<void(UINT_PTR id)> fired_;
};

}  // namespace tarnwick::ui::win32
