/*
 * Ties each window to one C++ object. `create` registers the window's class when its name is not
 * yet known and passes the object as the creation parameter. At WM_NCCREATE, Procedure stores the
 * object in the window's user data and from then on hands each message to `handleMessage`.
 * WM_NCDESTROY or the destructor cuts that link, which makes `alive()` false. TimerWindow builds
 * on this as a message-only window that forwards each timer's id to a callback.
 */
#include "ui/win32/window_base.h"

#include <exception>
#include <utility>

#include "ui/win32/checked.h"
#include "ui/win32/failure_box.h"

namespace tarnwick::ui::win32 {

namespace {

void Register(const WindowClass& kind, HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // A name already registered for this instance keeps its first registration, so a later `kind`
  // with the same name changes nothing.
  if (GetClassInfoExW(instance, kind.name, &windowClass)) return;
  windowClass.style = kind.style;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  // IDC_ARROW is an integer resource id passed as a pointer.
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = kind.background;
  windowClass.lpszClassName = kind.name;
  if (kind.programIcon) {
    // Shared resources, freed with the program.
    windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXICON),
                                                      GetSystemMetrics(SM_CYICON), LR_SHARED));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                        GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  }
  Checked(RegisterClassExW(&windowClass), "Registering a window class");
}

}  // namespace

WindowBase::~WindowBase() {
  if (!hwnd_) return;
  const HWND window = hwnd_;
  // The link is cut before DestroyWindow, so the window's last messages go to DefWindowProcW and
  // not to an object whose derived part is already destroyed.
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  hwnd_ = nullptr;
  DestroyWindow(window);
}

void WindowBase::create(const WindowClass& kind, DWORD exStyle, const wchar_t* caption, DWORD style,
                        const RECT& outer, HWND owner, const char* operation) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  Register(kind, instance, &WindowBase::Procedure);
  // The procedure sets hwnd_ at the window's first message.
  Checked(CreateWindowExW(exStyle, kind.name, caption, style, outer.left, outer.top,
                          outer.right - outer.left, outer.bottom - outer.top, owner, nullptr,
                          instance, this),
          operation);
}

RECT WindowBase::OuterRect(int clientWidth, int clientHeight, DWORD style, DWORD exStyle) {
  RECT outer{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  // AdjustWindowRectEx pushes the left and top edges out to negative values for the frame. Moving
  // the rectangle to the origin makes right and bottom the outer size. For example, (-8, -31, 408,
  // 308) becomes (0, 0, 416, 339).
  OffsetRect(&outer, -outer.left, -outer.top);
  return outer;
}

void WindowBase::moveTo(const RECT& suggested) {
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK WindowBase::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<WindowBase*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->hwnd_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<WindowBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages that come before WM_NCCREATE, or after the link is cut, find no object and get the
  // default handling.
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    // WM_NCDESTROY is the window's last message; after it, `alive()` reports false.
    self->hwnd_ = nullptr;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  try {
    return self->handleMessage(message, wParam, lParam);
  } catch (const std::exception& failure) {
    // Nothing unwinds through the system's frames: what a handler did not catch is shown here.
    ShowFailure(failure);
    // Whatever the message, a thrown handler answers 0.
    return 0;
  }
}

TimerWindow::TimerWindow(std::function<void(UINT_PTR id)> fired) : fired_(std::move(fired)) {
  static const WindowClass TimerClass{L"TarnwickTimers", 0};
  RECT none{};
  // A parent of HWND_MESSAGE makes a message-only window: it has no size and is never shown, but
  // it still receives WM_TIMER.
  create(TimerClass, 0, L"", 0, none, HWND_MESSAGE, "Creating the timers' window");
}

LRESULT TimerWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_TIMER) return defaultHandling(message, wParam, lParam);
  // wParam carries the id that the timer was set with.
  fired_(static_cast<UINT_PTR>(wParam));
  return 0;
}

}  // namespace tarnwick::ui::win32
