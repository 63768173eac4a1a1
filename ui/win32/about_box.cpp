/*
 * Runs the About window as a hidden top-level window with no child controls. The constructor sets
 * the scale from the screen's dpi, builds the painter and creates the window. Mouse messages
 * become control hits through `logic_.controlAt`, and the logic calls back through the view
 * methods to redraw, open links or close. `showModal` disables the owner and pumps messages until
 * `closeWindow` clears `modal_`. A dpi change rebuilds the scale and the painter.
 */
#include "ui/win32/about_box.h"

#include <windowsx.h>

#include "platform/win32/win32_platform.h"
#include "ui/win32/display_scale.h"
#include "ui/win32/geometry.h"

namespace tarnwick::ui::win32 {

namespace {

constexpr wchar_t kClassName[] = L"TarnwickAboutBox";

// A fixed dialog frame with a close box and nothing else in its title bar.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;

// `Hand` gives the system's hand cursor; any other value gives the arrow.
HCURSOR SystemCursor(AboutCursor cursor) {
  return LoadCursorA(nullptr, cursor == AboutCursor::Hand ? IDC_HAND : IDC_ARROW);
}

// The window paints all of its client area.
const WindowClass AboutBoxClass{kClassName};

}  // namespace

AboutBox::AboutBox(HINSTANCE instance, HWND owner, platform::Platform& platform)
    : instance_(instance),
      owner_(owner),
      platform_(platform),
      scale_(DisplayScale::AtDpi(ScreenDpi())),
      texts_(AboutBoxTexts()),
      logic_(*this, texts_.webAddress) {
  // Built before the window is created because `paint` uses `painter_` without checking it.
  makePainter();

  // Placed each time it is shown.
  const RECT frame =
      OuterRect(scale_(AboutClientSize.width), scale_(AboutClientSize.height), kStyle, kExStyle);
  create(AboutBoxClass, kExStyle, platform::win32::DisplayWide(texts_.caption).c_str(), kStyle,
         frame, owner, "Creating the About window");
}

void AboutBox::makePainter() {
  painter_.emplace(instance_, texts_, [this](int pixels) { return scale_(pixels); });
}

void AboutBox::onDpiChanged(int dpi, const RECT& suggested) {
  // Must come before `makePainter`, whose constructor calls the scaling lambda at once and so
  // reads `scale_`.
  scale_ = DisplayScale::AtDpi(dpi);
  makePainter();
  moveTo(suggested);
  InvalidateRect(window(), nullptr, FALSE);
}

RECT AboutBox::controlBounds(AboutControl which) const {
  // The logic's boxes are in design pixels; `scale_` turns them into screen pixels.
  return scale_(ToRECT(logic_.boxOf(which)));
}

COLORREF AboutBox::commentsColour() const {
  const std::optional<Rgb> colour = logic_.linkColour();
  // When the logic has no link colour, the ordinary window text colour is used.
  return colour ? RGB(colour->red, colour->green, colour->blue) : GetSysColor(COLOR_WINDOWTEXT);
}

HCURSOR AboutBox::controlCursor(AboutControl which) const {
  return SystemCursor(logic_.cursorOf(which));
}

const std::string& AboutBox::hintOf(AboutControl which) const { return logic_.hintOf(which); }

int AboutBox::showModal() {
  // Centred on the primary screen each time it is shown.
  RECT frame;
  GetWindowRect(window(), &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // Centred by screen metrics: a 400-pixel-wide frame on a 1920-pixel-wide screen gets a left edge
  // of 760.
  SetWindowPos(window(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The owner is enabled again afterwards only if this call disabled it, so an owner that was
  // already disabled stays disabled.
  const bool ownerWasEnabled = owner_ && IsWindowEnabled(owner_);
  if (ownerWasEnabled) EnableWindow(owner_, FALSE);
  modal_ = true;
  modalResult_ = 0;
  ShowWindow(window(), SW_SHOW);
  SetForegroundWindow(window());
  SetFocus(window());
  MSG message;
  while (modal_) {
    // `GetMessageW` returns 0 for WM_QUIT and -1 on failure.
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // The program is ending: the loop that runs it must see the quit too.
      PostQuitMessage(static_cast<int>(message.wParam));
      modal_ = false;
      modalResult_ = IDCANCEL;
      break;
    }
    // On failure the loop ends with `modalResult_` still 0.
    if (got == -1) break;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // The owner takes input again before this window hides, so that the system activates it.
  if (ownerWasEnabled) EnableWindow(owner_, TRUE);
  ShowWindow(window(), SW_HIDE);
  if (owner_) SetActiveWindow(owner_);
  return modalResult_;
}

void AboutBox::closeWindow() {
  // A window that is not shown modally is simply hidden.
  if (!modal_) {
    ShowWindow(window(), SW_HIDE);
    return;
  }
  modalResult_ = IDCANCEL;
  modal_ = false;
  // Wakes the modal loop, which is waiting for a message.
  PostMessageW(window(), WM_NULL, 0, 0);
}

LRESULT AboutBox::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PaintContext scope(window());
      paint(scope.dc());
      return 0;
    }
    case WM_ERASEBKGND:
      // Returning 1 reports the background as erased; the paint fills the whole client area
      // itself.
      return 1;
    case WM_MOUSEMOVE:
      pointerMoved(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSELEAVE:
      // A leave ends the tracking, so the next move asks for it again.
      trackingLeave_ = false;
      logic_.pointerGone();
      return 0;
    case WM_SETCURSOR:
      // Only the client area takes the control's cursor; the frame keeps the default handling's
      // cursors.
      if (LOWORD(lParam) == HTCLIENT) {
        SetCursor(hoveredCursor());
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
      pressed_ = controlAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      // Capturing the mouse means the release arrives even when it happens outside the window.
      SetCapture(window());
      return 0;
    case WM_LBUTTONUP: {
      const auto released = controlAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      const auto pressed = std::exchange(pressed_, std::nullopt);
      if (GetCapture() == window()) ReleaseCapture();
      // A click needs the press and the release on the same control, so dragging off a control
      // cancels the click.
      if (released && released == pressed) logic_.click(*released);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) {
        closeWindow();
        return 0;
      }
      break;
    case WM_CLOSE:
      closeWindow();
      return 0;
    case WM_DPICHANGED:
      // The high word of `wParam` carries the new dpi, and `lParam` points to the rectangle the
      // system suggests.
      onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_SHOWWINDOW:
      // No leave follows for a hidden window.
      if (!wParam) logic_.pointerGone();
      break;
    default:
      break;
  }
  return defaultHandling(message, wParam, lParam);
}

std::optional<AboutControl> AboutBox::controlAt(POINT client) const {
  return logic_.controlAt({client.x, client.y}, scale_);
}

HCURSOR AboutBox::hoveredCursor() const {
  return SystemCursor(logic_.hovered() ? logic_.cursorOf(*logic_.hovered()) : AboutCursor::Arrow);
}

void AboutBox::pointerMoved(POINT client) {
  // Leave tracking is asked for once and again only after a leave arrives; the flag records
  // whether the request succeeded.
  if (!trackingLeave_) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window(), 0};
    trackingLeave_ = TrackMouseEvent(&track) != FALSE;
  }
  logic_.pointerAt(controlAt(client));
  SetCursor(hoveredCursor());
}

void AboutBox::controlChanged(AboutControl which, const Rect& was) {
  // A control that moved is drawn away from where it was too.
  const RECT before = scale_(ToRECT(was));
  const RECT now = controlBounds(which);
  InvalidateRect(window(), &before, FALSE);
  InvalidateRect(window(), &now, FALSE);
}

void AboutBox::openLink(const std::string& target) {
  platform::ShellRequest request;
  request.verb = "Open";
  request.file = target;
  request.show = platform::ShowCommand::Normal;
  // Nothing is shown when the shell refuses: the result is not looked at.
  platform_.shellExecute(request);
}

void AboutBox::paint(HDC dc) const {
  RECT client;
  GetClientRect(window(), &client);
  // `boxes` is indexed by each control's enum value, from 0 to `AboutControlCount` - 1, as
  // `paintLayers` reads it.
  std::array<RECT, AboutControlCount> boxes;
  for (int i = 0; i < AboutControlCount; ++i)
    boxes[i] = controlBounds(static_cast<AboutControl>(i));
  painter_->paint(dc, client, boxes, commentsColour());
}

}  // namespace tarnwick::ui::win32
