#include "ui/win32/failure_box.h"

#include <windows.h>

#include "platform/win32/win32_platform.h"
#include "ui/failure_text.h"
#include "ui/win32/handles.h"

namespace tarnwick::ui::win32 {

namespace {

std::string ProgramPath() {
  wchar_t path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return platform::win32::Utf8FromWide(std::wstring_view(path, length));
}

std::wstring Wide(std::string_view text) { return platform::win32::DisplayWide(text); }

// A message box takes its width from its text alone, so a short message ("I/O error 32.") cuts
// the application title in its caption. The box is widened as it is shown, its button kept in the
// middle.
thread_local HHOOK captionHook = nullptr;

int CaptionWidth(HWND box) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return 0;
  OwnedFont font(CreateFontIndirectW(&metrics.lfCaptionFont));
  wchar_t caption[256] = {};
  const int length = GetWindowTextW(box, caption, 256);
  SIZE extent{};
  {
    const WindowContext context(box);
    GdiSelection selected(context.dc(), font.get());
    GetTextExtentPoint32W(context.dc(), caption, length, &extent);
  }
  // The frame on both sides, the icon of the system menu, the close button and some room.
  const int frame = GetSystemMetrics(SM_CXFIXEDFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
  return extent.cx + 2 * frame + GetSystemMetrics(SM_CXSMICON) + GetSystemMetrics(SM_CXSIZE) +
         4 * GetSystemMetrics(SM_CXEDGE) + 16;
}

LRESULT CALLBACK WidenToCaption(int code, WPARAM wParam, LPARAM lParam) {
  const HHOOK hook = captionHook;
  if (code == HCBT_ACTIVATE) {
    // The box is the first window activated while the hook is set.
    UnhookWindowsHookEx(hook);
    captionHook = nullptr;
    const HWND box = reinterpret_cast<HWND>(wParam);
    RECT outer{};
    GetWindowRect(box, &outer);
    const int width = outer.right - outer.left;
    const int needed = CaptionWidth(box);
    if (needed > width) {
      const int grow = needed - width;
      SetWindowPos(box, nullptr, outer.left - grow / 2, outer.top, needed, outer.bottom - outer.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      RECT client{};
      GetClientRect(box, &client);
      if (const HWND ok = GetDlgItem(box, IDOK)) {
        RECT button{};
        GetWindowRect(ok, &button);
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&button), 2);
        SetWindowPos(ok, nullptr, (client.right - (button.right - button.left)) / 2, button.top, 0,
                     0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
    }
  }
  return CallNextHookEx(hook, code, wParam, lParam);
}

// A message box whose caption is not cut.
int ShowBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT style) {
  captionHook = SetWindowsHookExW(WH_CBT, WidenToCaption, nullptr, GetCurrentThreadId());
  const int result = MessageBoxW(owner, text.c_str(), caption.c_str(), style);
  if (captionHook) {
    UnhookWindowsHookEx(captionHook);
    captionHook = nullptr;
  }
  return result;
}

}  // namespace

void ShowFailure(const std::exception& failure) { ShowFailure(std::string(failure.what())); }

void ShowFailure(const std::string& message) {
  ReleaseCapture();
  // Owned by the active window (the main window or the About window), which it disables.
  ShowBox(GetActiveWindow(), Wide(FailureMessageText(message)), Wide(ApplicationTitle),
          MB_OK | MB_ICONERROR | MB_APPLMODAL);
}

void ShowStartupFailure(const std::exception& failure, const void* address) {
  const std::string text =
      StartupFailureText(FailureKind(failure), FileNameOf(ProgramPath()), address, failure.what());
  ShowBox(nullptr, Wide(text), Wide(StartupFailureCaption), MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace tarnwick::ui::win32
