/*
 * Reads screen resolutions and makes fonts at a given resolution. Calls that only newer Windows
 * has are looked up in user32 at run time, once per function through a static. Without them the
 * code falls back to the single screen-wide resolution and the older system call.
 */
#include "ui/win32/display_scale.h"

#include "ui/win32/checked.h"

namespace tarnwick::ui::win32 {

namespace {

// Functions of Windows 10 (version 1607) and later, looked up so the program still starts on
// older systems, which know one resolution for all monitors.
template <typename Function>
Function UserFunction(const char* name) {
  // The result is null when user32 lacks the function, and each caller checks for that before
  // calling.
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), name)));
}

}  // namespace

int ScreenDpi() {
  WindowContext screen;
  return GetDeviceCaps(screen.dc(), LOGPIXELSY);
}

int WindowDpi(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = UserFunction<GetDpiForWindowFunction>("GetDpiForWindow");
  // A zero from GetDpiForWindow is treated like a missing function, so the screen's resolution is
  // returned.
  const UINT dpi = getDpiForWindow ? getDpiForWindow(window) : 0;
  return dpi != 0 ? static_cast<int>(dpi) : ScreenDpi();
}

OwnedFont MakeStatusFont(int dpi, bool bold) {
  using ForDpiFunction = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
  static const auto forDpi = UserFunction<ForDpiFunction>("SystemParametersInfoForDpi");
  // The wide structure: the call for a resolution exists only in that form.
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  const bool read =
      forDpi ? forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, UINT(dpi)) != 0
             : SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) != 0;
  if (!read) return OwnedFont(nullptr);
  // Only the weight changes; the system's face and height stay as given.
  if (bold) metrics.lfStatusFont.lfWeight = FW_BOLD;
  return OwnedFont(CreateFontIndirectW(&metrics.lfStatusFont));
}

WindowFont MakeWindowFont(int dpi) {
  WindowContext screen;
  LOGFONTA face{};
  face.lfHeight = ScaledFontHeight(dpi);
  face.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(face.lfFaceName, WindowFontFace, LF_FACESIZE);
  WindowFont result;
  result.font.reset(Checked(CreateFontIndirectA(&face), "Creating the window's font"));
  // The font is selected into a screen context so that its actual cell height can be measured. If
  // GetTextMetricsA fails, textHeight keeps its design default.
  GdiSelection selected(screen.dc(), result.font.get());
  TEXTMETRICA metrics{};
  if (GetTextMetricsA(screen.dc(), &metrics)) result.textHeight = metrics.tmHeight;
  return result;
}

OwnedFont BoldOf(HFONT font) {
  LOGFONTW face{};
  GetObjectW(font, sizeof face, &face);
  face.lfWeight = FW_BOLD;
  return OwnedFont(CreateFontIndirectW(&face));
}

}  // namespace tarnwick::ui::win32
