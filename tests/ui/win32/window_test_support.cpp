/*
 * Drives windows in tests the way a user would and runs code at set points inside a window's
 * message loop. PumpFor and PumpUntil dispatch the calling thread's messages while they wait, so
 * windows on that thread keep working; MovePointer, ClickAt and PressKey inject real input with
 * SendInput, while DoubleClickItem sends list view messages straight to the list. Steps keeps a
 * process-wide map from thread-timer IDs to running Steps objects, since a window-less timer
 * callback receives only its ID; each step's timer is removed before the step runs and a new one
 * armed after. The remaining helpers read the cursor, a screen pixel and font heights through GDI.
 */
#include "tests/ui/win32/window_test_support.h"

#include <commctrl.h>

#include <map>

namespace tarnwick::ui::win32::testing {

namespace {

// Timer IDs to their Steps; an entry is added when a timer is armed and erased when it is killed,
// so Fire ignores any ID it does not find.
std::map<UINT_PTR, Steps*>& RunningSteps() {
  static std::map<UINT_PTR, Steps*> steps;
  return steps;
}

// The owner window needs no behaviour of its own.
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

void SendMouse(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

}  // namespace

OwnerWindow::OwnerWindow(int left, int top, int width, int height) {
  WNDCLASSW cls{};
  cls.lpfnWndProc = OwnerProc;
  cls.hInstance = GetModuleHandleW(nullptr);
  cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  cls.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  cls.lpszClassName = L"TarnwickTestOwner";
  // A second OwnerWindow registers the class again; that registration fails, but the class from
  // the first still serves CreateWindowExW.
  RegisterClassW(&cls);
  window_ = CreateWindowExW(0, cls.lpszClassName, L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, left,
                            top, width, height, nullptr, nullptr, cls.hInstance, nullptr);
  SetForegroundWindow(window_);
  // Dispatches the messages of its first show and activation before the test goes on.
  PumpFor(100);
}

OwnerWindow::~OwnerWindow() { DestroyWindow(window_); }

void PumpFor(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  MSG message;
  // Unsigned subtraction keeps the elapsed time right even across a GetTickCount wrap.
  while (GetTickCount() - start < milliseconds) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    // Waits up to 10 ms, waking early when input arrives, so the loop does not spin.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

std::optional<DWORD> PumpUntil(const std::function<bool()>& condition, DWORD milliseconds) {
  const DWORD start = GetTickCount();
  MSG message;
  for (;;) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    const DWORD elapsed = GetTickCount() - start;
    // The condition is tested after each drain and before the timeout check, so one that becomes
    // true at the deadline still counts.
    if (condition()) return elapsed;
    if (elapsed >= milliseconds) return std::nullopt;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

void MovePointer(POINT screen) {
  // Absolute input coordinates run from 0 to 65535 over the primary screen.
  INPUT input{};
  input.type = INPUT_MOUSE;
  // For a screen 1024 wide, x = 512 gives 512 × 65536 / 1024 + 1 = 32769.
  input.mi.dx = MulDiv(screen.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
  input.mi.dy = MulDiv(screen.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof input);
}

void ClickAt(POINT screen) {
  MovePointer(screen);
  // Under Wine a move reaches the display in its own time, and the display's report of an earlier
  // move can still come in after it: the press waits until the pointer has stayed on the spot.
  for (int still = 0, tries = 0; still < 3 && tries < 100; ++tries) {
    // Up to 100 tries 10 ms apart, about a second: the press needs 3 readings in a row at the
    // target, and each miss sends the move again and restarts the count; after the last try it
    // presses wherever the pointer is.
    Sleep(10);
    POINT at{};
    GetCursorPos(&at);
    if (at.x == screen.x && at.y == screen.y) {
      ++still;
    } else {
      still = 0;
      MovePointer(screen);
    }
  }
  SendMouse(MOUSEEVENTF_LEFTDOWN);
  SendMouse(MOUSEEVENTF_LEFTUP);
}

void PressKey(WORD virtualKey) {
  INPUT inputs[2]{};
  // Down and up go in one SendInput call, so no other input falls between them.
  inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
  inputs[0].ki.wVk = inputs[1].ki.wVk = virtualKey;
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, inputs, sizeof inputs[0]);
}

void DoubleClickItem(HWND list, int item) {
  SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(item), FALSE);
  RECT bounds{};
  // LVIR_LABEL in left asks LVM_GETITEMRECT for the label's rectangle; the click goes to its
  // centre in the list's client coordinates.
  bounds.left = LVIR_LABEL;
  SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&bounds));
  const LPARAM at = MAKELPARAM((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
  // Only the second press's message: a first WM_LBUTTONDOWN would start the list's watch for a
  // drag, which waits for a real mouse.
  SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  SendMessageW(list, WM_LBUTTONUP, 0, at);
}

Steps::Steps(std::vector<std::function<void()>> steps, UINT gapMs)
    : steps_(std::move(steps)), gapMs_(gapMs) {
  // A window-less timer: the system picks the ID, and Fire receives only that ID, hence the map.
  // The first step runs gapMs after construction.
  timer_ = SetTimer(nullptr, 0, gapMs, &Steps::Fire);
  RunningSteps()[timer_] = this;
}

Steps::~Steps() {
  // Destroying Steps before it is done stops the steps still to come.
  KillTimer(nullptr, timer_);
  RunningSteps().erase(timer_);
}

void CALLBACK Steps::Fire(HWND, UINT, UINT_PTR id, DWORD) {
  auto found = RunningSteps().find(id);
  if (found == RunningSteps().end()) return;
  Steps* self = found->second;
  if (self->done()) {
    KillTimer(nullptr, id);
    return;
  }
  // The step may run a message loop of its own; this timer must not run the next step inside it.
  KillTimer(nullptr, id);
  RunningSteps().erase(id);
  // The step is copied out, and next_ advanced, before it runs.
  auto step = self->steps_[self->next_++];
  step();
  if (!self->done()) {
    // Re-armed only after the step returns, so the next step comes gapMs after this one ends,
    // under whatever loop is running then.
    self->timer_ = SetTimer(nullptr, 0, self->gapMs_, &Steps::Fire);
    RunningSteps()[self->timer_] = self;
  }
}

HCURSOR CurrentCursor() {
  CURSORINFO info{};
  info.cbSize = sizeof info;
  GetCursorInfo(&info);
  return info.hCursor;
}

COLORREF ScreenPixel(POINT screen) {
  HDC dc = GetDC(nullptr);
  const COLORREF colour = GetPixel(dc, screen.x, screen.y);
  ReleaseDC(nullptr, dc);
  return colour;
}

POINT ToScreen(HWND window, POINT client) {
  ClientToScreen(window, &client);
  return client;
}

POINT CentreOf(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The cell height of Tahoma at the window's font height for `dpi`, measured here.
int TahomaTextHeight(int dpi) {
  HDC screen = GetDC(nullptr);
  // A negative height asks for that character height: 11 at 96 dots per inch, MulDiv(11, 120, 96)
  // = 14 at 120. tmHeight is the whole cell, internal leading included.
  HFONT font = CreateFontA(-MulDiv(11, dpi, 96), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0,
                           0, 0, "Tahoma");
  HGDIOBJ previous = SelectObject(screen, font);
  TEXTMETRICA metrics{};
  GetTextMetricsA(screen, &metrics);
  SelectObject(screen, previous);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  return metrics.tmHeight;
}

int FontHeightOf(HWND window) {
  LOGFONTA face{};
  // lfHeight as the font was created, which callers expect negative.
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)), sizeof face, &face);
  return face.lfHeight;
}

}  // namespace tarnwick::ui::win32::testing
