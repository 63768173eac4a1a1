#include "ui/win32/balloon_hint_controller.h"

#include "ui/balloon_show.h"
#include "ui/cursor_shape.h"
#include "ui/win32/display_scale.h"
#include "ui/win32/geometry.h"

namespace tarnwick::ui::win32 {

namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kHideTimer = 2;
// While a hint is pending or shown, the pointer is looked for now and then: when it leaves the
// program for good no message of the program's may ever come to say so.
constexpr UINT_PTR kPointerWatch = 3;
constexpr UINT kPointerWatchMs = 100;

// Hook procedures get no context of their own: the one controller of the thread is found here.
BalloonHintController* g_controller = nullptr;

bool CancelsHint(UINT message) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
    case WM_XBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_NCMBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_COMMAND:
    case WM_NCMOUSEMOVE:  // over a frame or a title bar
      return true;
    default:
      return false;
  }
}

// A bitmap's pixels as a top-down 32-bit picture; nothing when the system will not give them.
std::optional<RgbaPicture> PixelsOf(HBITMAP bitmap, int width, int height) {
  const WindowContext screen;
  RgbaPicture pixels(width, height);
  BITMAPINFO info = TopDown32BitInfo(width, height);
  if (!GetDIBits(screen.dc(), bitmap, 0, static_cast<UINT>(height), pixels.data(), &info,
                 DIB_RGB_COLORS))
    return std::nullopt;
  return pixels;
}

}  // namespace

std::optional<int> CursorShapeBelowHotSpot(HCURSOR cursor) {
  ICONINFO info{};
  if (!cursor || !GetIconInfo(cursor, &info)) return std::nullopt;
  OwnedBitmap mask(info.hbmMask);
  OwnedBitmap colour(info.hbmColor);
  BITMAP shape{};
  if (!GetObjectW(mask.get(), sizeof shape, &shape)) return std::nullopt;
  const CursorKind kind = colour ? CursorKind::Colour : CursorKind::Monochrome;
  const std::optional<RgbaPicture> maskPixels = PixelsOf(mask.get(), shape.bmWidth, shape.bmHeight);
  if (!maskPixels) return std::nullopt;
  const std::optional<RgbaPicture> colourPixels =
      colour ? PixelsOf(colour.get(), shape.bmWidth, shape.bmHeight) : std::nullopt;
  const int lowest =
      LowestVisibleCursorRow(kind, *maskPixels, colourPixels ? &*colourPixels : nullptr);
  if (lowest < 0) return std::nullopt;
  return lowest + 1 - static_cast<int>(info.yHotspot);
}

BalloonHintController::BalloonHintController(HINSTANCE instance, HWND owner,
                                             BalloonContentSettings content,
                                             std::optional<PngPicture> icon)
    : instance_(instance),
      owner_(owner),
      content_(std::move(content)),
      icon_(std::move(icon)),
      thread_(GetCurrentThreadId()),
      timerWindow_([this](UINT_PTR id) { timerFired(id); }) {
  g_controller = this;
  getMessageHook_ =
      SetWindowsHookExW(WH_GETMESSAGE, &BalloonHintController::GetMessageHook, nullptr, thread_);
  callWindowHook_ =
      SetWindowsHookExW(WH_CALLWNDPROC, &BalloonHintController::CallWindowHook, nullptr, thread_);
}

BalloonHintController::~BalloonHintController() {
  machine_.setHintsOn(false);
  if (getMessageHook_) UnhookWindowsHookEx(getMessageHook_);
  if (callWindowHook_) UnhookWindowsHookEx(callWindowHook_);
  if (g_controller == this) g_controller = nullptr;
}

void BalloonHintController::setHint(HWND control, std::string text) {
  hints_[control] = std::move(text);
}

void BalloonHintController::switchHintsOff() {
  machine_.setHintsOn(false);
  window_.reset();
}

LRESULT CALLBACK BalloonHintController::GetMessageHook(int code, WPARAM wParam, LPARAM lParam) {
  // Only a message taken off the queue counts; one that is only looked at may come again.
  if (code == HC_ACTION && wParam == PM_REMOVE && g_controller) {
    g_controller->taken(*reinterpret_cast<const MSG*>(lParam));
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK BalloonHintController::CallWindowHook(int code, WPARAM wParam, LPARAM lParam) {
  // The application's activation and deactivation are sent, not queued.
  if (code == HC_ACTION && g_controller &&
      reinterpret_cast<const CWPSTRUCT*>(lParam)->message == WM_ACTIVATEAPP) {
    g_controller->machine_.cancel();
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void BalloonHintController::timerFired(UINT_PTR id) {
  if (id == kPointerWatch) {
    checkIdle();
    return;
  }
  // The show and hide timers fire once.
  KillTimer(timerWindow_.hwnd(), id);
  if (id == kShowTimer) machine_.showTimerFired();
  if (id == kHideTimer) machine_.hideTimerFired();
}

void BalloonHintController::taken(const MSG& message) {
  if (message.message == WM_MOUSEMOVE && ownWindow(message.hwnd)) {
    // Every move over one of the program's windows is examined where the pointer now is.
    machine_.mouseMove(pointerPos(), hintControlUnderPointer());
  } else if (CancelsHint(message.message)) {
    machine_.cancel();
  }
  checkIdle();
}

void BalloonHintController::checkIdle() {
  if (machine_.state() == HintStateMachine::State::Idle && !machine_.chainActive()) {
    KillTimer(timerWindow_.hwnd(), kPointerWatch);
    return;
  }
  // The program falls idle once its queue holds nothing more to take.
  if (HIWORD(GetQueueStatus(QS_ALLINPUT)) != 0) return;
  POINT pointer;
  if (!GetCursorPos(&pointer) || !ownWindow(WindowFromPoint(pointer))) machine_.cancel();
}

bool BalloonHintController::ownWindow(HWND window) const {
  return window && GetWindowThreadProcessId(window, nullptr) == thread_ &&
         (!window_ || window != window_->window());
}

HWND BalloonHintController::hintControlOf(HWND window) const {
  if (!ownWindow(window)) return nullptr;
  for (HWND w = window; w; w = (GetWindowLongW(w, GWL_STYLE) & WS_CHILD) ? GetParent(w) : nullptr) {
    if (hints_.count(w)) return w;
  }
  return nullptr;
}

std::int64_t BalloonHintController::nowMs() const {
  return static_cast<std::int64_t>(GetTickCount64());
}

Point BalloonHintController::pointerPos() const {
  POINT p{};
  GetCursorPos(&p);
  return Point{p.x, p.y};
}

HintControl BalloonHintController::hintControlUnderPointer() const {
  POINT p{};
  if (!GetCursorPos(&p)) return {};
  const HWND control = hintControlOf(WindowFromPoint(p));
  if (!control) return {};
  RECT bounds{};
  GetWindowRect(control, &bounds);
  return {control, FromRECT(bounds), ShownHintText(hints_.at(control))};
}

int BalloonHintController::pointerShapeBelowHotSpot() const {
  CURSORINFO info{};
  info.cbSize = sizeof info;
  if (GetCursorInfo(&info)) {
    if (const auto below = CursorShapeBelowHotSpot(info.hCursor)) return *below;
  }
  return GetSystemMetrics(SM_CYCURSOR);
}

bool BalloonHintController::programWindowActive() const {
  const HWND foreground = GetForegroundWindow();
  return foreground && GetWindowThreadProcessId(foreground, nullptr) == thread_;
}

void BalloonHintController::watchPointer() {
  SetTimer(timerWindow_.hwnd(), kPointerWatch, kPointerWatchMs, nullptr);
}

bool BalloonHintController::startShowTimer(int ms) {
  watchPointer();
  return SetTimer(timerWindow_.hwnd(), kShowTimer, static_cast<UINT>(ms), nullptr) != 0;
}

void BalloonHintController::stopShowTimer() { KillTimer(timerWindow_.hwnd(), kShowTimer); }

bool BalloonHintController::startHideTimer(int ms) {
  return SetTimer(timerWindow_.hwnd(), kHideTimer, static_cast<UINT>(ms), nullptr) != 0;
}

void BalloonHintController::stopHideTimer() { KillTimer(timerWindow_.hwnd(), kHideTimer); }

void BalloonHintController::showBalloon(const BalloonRequest& request) {
  watchPointer();
  if (!window_) window_ = std::make_unique<BalloonWindow>(instance_, owner_);
  // The balloon shows over its owner, so it draws at the resolution of the owner's monitor.
  if (owner_) window_->useDpi(WindowDpi(owner_));
  const PreparedBalloon balloon =
      PrepareBalloon(content_, request, SystemBalloonScreen(), window_->textMeasure());
  window_->show(balloon, icon_ ? &*icon_ : nullptr);
}

void BalloonHintController::hideBalloon() {
  if (window_) window_->hide();
}

}  // namespace tarnwick::ui::win32
