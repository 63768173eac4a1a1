#include "ui/win32/about_box.h"

#include <windowsx.h>

#include "platform/win32/win32_platform.h"
#include "ui/win32/display_scale.h"

namespace tarnwick::ui::win32 {

namespace {

constexpr wchar_t kClassName[] = L"TarnwickAboutBox";
constexpr COLORREF kLinkHoverColour = RGB(0, 0, 255);
constexpr COLORREF kLinkIdleColour = RGB(0, 0, 0);

// A fixed dialog frame with a close box and nothing else in its title bar.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;

RECT ToRect(const Rect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// The window paints all of its client area.
const WindowClass AboutBoxClass{kClassName};

}  // namespace

AboutBox::AboutBox(HINSTANCE instance, HWND owner, platform::Platform& platform)
    : instance_(instance),
      owner_(owner),
      platform_(platform),
      scale_(DisplayScale::AtDpi(ScreenDpi())),
      texts_(AboutBoxTexts()),
      commentsColour_(GetSysColor(COLOR_WINDOWTEXT)) {
  const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  for (int i = 0; i < AboutControlCount; ++i) {
    const AboutControlPlace& place = AboutControlPlaces[i];
    controls_[i] = {ToRect(place.box), place.inPanel, place.takesMouse, arrow, {}};
  }
  control(AboutControl::Comments).hint = texts_.webAddress;
  control(AboutControl::Image1).hint = texts_.webAddress;
  makePainter();

  RECT frame{0, 0, scale_(AboutClientSize.width), scale_(AboutClientSize.height)};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  // Placed each time it is shown.
  OffsetRect(&frame, -frame.left, -frame.top);
  create(AboutBoxClass, kExStyle, platform::win32::DisplayWide(texts_.caption).c_str(), kStyle,
         frame, owner, "Creating the About window");
}

void AboutBox::makePainter() {
  painter_.emplace(instance_, texts_, [this](int pixels) { return scale_(pixels); });
}

void AboutBox::onDpiChanged(int dpi, const RECT& suggested) {
  scale_ = DisplayScale::AtDpi(dpi);
  makePainter();
  SetWindowPos(window(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(window(), nullptr, FALSE);
}

RECT AboutBox::controlBounds(AboutControl which) const {
  const Control& c = control(which);
  RECT box = c.bounds;
  if (c.inPanel) {
    const RECT& panel = control(AboutControl::Panel1).bounds;
    OffsetRect(&box, panel.left, panel.top);
  }
  return scale_(box);
}

HCURSOR AboutBox::controlCursor(AboutControl which) const { return control(which).cursor; }

const std::string& AboutBox::hintOf(AboutControl which) const { return control(which).hint; }

int AboutBox::showModal() {
  // Centred on the primary screen each time it is shown.
  RECT frame;
  GetWindowRect(window(), &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  SetWindowPos(window(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  const bool ownerWasEnabled = owner_ && IsWindowEnabled(owner_);
  if (ownerWasEnabled) EnableWindow(owner_, FALSE);
  modal_ = true;
  modalResult_ = 0;
  ShowWindow(window(), SW_SHOW);
  SetForegroundWindow(window());
  SetFocus(window());
  MSG message;
  while (modal_) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      // The program is ending: the loop that runs it must see the quit too.
      PostQuitMessage(static_cast<int>(message.wParam));
      modal_ = false;
      modalResult_ = IDCANCEL;
      break;
    }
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

void AboutBox::close() {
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
      return 1;
    case WM_MOUSEMOVE:
      pointerMoved(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSELEAVE:
      trackingLeave_ = false;
      pointerLeft();
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        SetCursor(hovered_ ? control(*hovered_).cursor : LoadCursorA(nullptr, IDC_ARROW));
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
      pressed_ = controlAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      SetCapture(window());
      return 0;
    case WM_LBUTTONUP: {
      const auto released = controlAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      const auto pressed = std::exchange(pressed_, std::nullopt);
      if (GetCapture() == window()) ReleaseCapture();
      if (released && released == pressed) click(*released);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) {
        close();
        return 0;
      }
      break;
    case WM_CLOSE:
      close();
      return 0;
    case WM_DPICHANGED:
      onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_SHOWWINDOW:
      if (!wParam && hovered_) {
        // A click that closes the window leaves the pointer over the check mark, and no leave
        // follows for a hidden window: it is answered here, so the mark is back for the next show.
        leave(*std::exchange(hovered_, std::nullopt));
      }
      break;
    default:
      break;
  }
  return defaultHandling(message, wParam, lParam);
}

std::optional<AboutControl> AboutBox::controlAt(POINT client) const {
  const RECT panel = controlBounds(AboutControl::Panel1);
  for (int i = AboutControlCount - 1; i >= 0; --i) {
    const auto which = static_cast<AboutControl>(i);
    const Control& c = control(which);
    if (!c.takesMouse) continue;
    if (c.inPanel && !PtInRect(&panel, client)) continue;
    const RECT box = controlBounds(which);
    if (PtInRect(&box, client)) return which;
  }
  return std::nullopt;
}

void AboutBox::pointerMoved(POINT client) {
  if (!trackingLeave_) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window(), 0};
    trackingLeave_ = TrackMouseEvent(&track) != FALSE;
  }
  const auto under = controlAt(client);
  if (under != hovered_) {
    if (hovered_) leave(*hovered_);
    hovered_ = under;
    if (under) enter(*under);
  }
  if (hovered_ == AboutControl::Comments) CommentsMouseMove();
  if (hovered_ == AboutControl::Image1) Image1MouseMove();
  SetCursor(hovered_ ? control(*hovered_).cursor : LoadCursorA(nullptr, IDC_ARROW));
}

void AboutBox::pointerLeft() {
  if (hovered_) leave(*std::exchange(hovered_, std::nullopt));
}

void AboutBox::enter(AboutControl which) {
  if (which == AboutControl::image3) image3MouseEnter();
}

void AboutBox::leave(AboutControl which) {
  switch (which) {
    case AboutControl::Comments:
      CommentsMouseLeave();
      break;
    case AboutControl::Image1:
      Image1MouseLeave();
      break;
    case AboutControl::image3:
      image3MouseLeave();
      break;
    default:
      break;
  }
}

void AboutBox::click(AboutControl which) {
  switch (which) {
    case AboutControl::Comments:
      CommentsClick();
      break;
    case AboutControl::Image1:
      Image1Click();
      break;
    case AboutControl::image3:
      image3Click();
      break;
    default:
      break;
  }
}

void AboutBox::CommentsMouseMove() {
  control(AboutControl::Comments).cursor = LoadCursorA(nullptr, IDC_HAND);
  if (commentsColour_ != kLinkHoverColour) {
    commentsColour_ = kLinkHoverColour;
    invalidate(AboutControl::Comments);
  }
}

void AboutBox::CommentsMouseLeave() {
  control(AboutControl::Comments).cursor = LoadCursorA(nullptr, IDC_ARROW);
  commentsColour_ = kLinkIdleColour;
  invalidate(AboutControl::Comments);
}

void AboutBox::CommentsClick() { openHint(AboutControl::Comments); }

void AboutBox::Image1MouseMove() {
  control(AboutControl::Image1).cursor = LoadCursorA(nullptr, IDC_HAND);
}

void AboutBox::Image1MouseLeave() {
  control(AboutControl::Image1).cursor = LoadCursorA(nullptr, IDC_ARROW);
}

void AboutBox::Image1Click() { openHint(AboutControl::Image1); }

void AboutBox::image3MouseEnter() {
  if (image3Hovered_) return;
  image3Hovered_ = true;
  invalidate(AboutControl::image3);
  OffsetRect(&control(AboutControl::image3).bounds, CheckMarkHoverShift, CheckMarkHoverShift);
  control(AboutControl::image3).cursor = LoadCursorA(nullptr, IDC_HAND);
  invalidate(AboutControl::image3);
}

void AboutBox::image3MouseLeave() {
  if (!image3Hovered_) return;
  image3Hovered_ = false;
  invalidate(AboutControl::image3);
  OffsetRect(&control(AboutControl::image3).bounds, -CheckMarkHoverShift, -CheckMarkHoverShift);
  control(AboutControl::image3).cursor = LoadCursorA(nullptr, IDC_ARROW);
  invalidate(AboutControl::image3);
}

void AboutBox::image3Click() { close(); }

void AboutBox::openHint(AboutControl which) {
  platform::ShellRequest request;
  request.verb = "Open";
  request.file = hintOf(which);
  request.show = platform::ShowCommand::Normal;
  // Nothing is shown when the shell refuses: the result is not looked at.
  platform_.shellExecute(request);
}

void AboutBox::invalidate(AboutControl which) {
  const RECT box = controlBounds(which);
  InvalidateRect(window(), &box, FALSE);
}

void AboutBox::paint(HDC dc) const {
  RECT client;
  GetClientRect(window(), &client);
  std::array<RECT, AboutControlCount> boxes;
  for (int i = 0; i < AboutControlCount; ++i)
    boxes[i] = controlBounds(static_cast<AboutControl>(i));
  painter_->paint(dc, client, boxes, commentsColour_);
}

}  // namespace tarnwick::ui::win32
