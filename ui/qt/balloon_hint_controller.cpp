/*
 * Runs balloon hints for the whole application. The constructor parents the controller to the
 * application under a fixed object name, which is how active() finds it, and installs it as an
 * event filter on every object. eventFilter swallows Qt's tool tips, feeds window-level mouse
 * moves to HintStateMachine, and cancels on leaving a window and on keys, buttons, the wheel or an
 * application state change. The machine calls back through HintHost for the clock, timers, the
 * pointer, the control under it, and showBalloon, which describes the primary screen to a
 * BalloonWindow made on first use.
 */
#include "ui/qt/balloon_hint_controller.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

#include "ui/balloon_show.h"
#include "ui/qt/balloon_window.h"
#include "ui/qt/geometry.h"
#include "ui/qt/text.h"

namespace tarnwick::ui {

namespace {

const char* const kControllerName = "balloonHintController";

// Finds the top-level widget behind a QWindow by scanning every top-level widget; null when the
// window is gone or none matches.
QWidget* TopLevelOf(const QWindow* window) {
  if (!window) return nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->windowHandle() == window) return w;
  }
  return nullptr;
}

bool EndsHint(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::ApplicationStateChange:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Walks up the parents, stopping at the widget's window, to the first one with a non-empty tool
// tip; a button without a tool tip inside a panel with one gets the panel's hint.
QWidget* HintControlOf(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
    if (!w->toolTip().isEmpty()) return w;
  }
  return nullptr;
}

int SystemCursorHeight() {
  // X cursor themes publish their size here; Qt does not report it otherwise.
  const int size = qEnvironmentVariableIntValue("XCURSOR_SIZE");
  // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so 32 applies
  // then.
  return size > 0 ? size : 32;
}

BalloonHintController::BalloonHintController(ContentSource content, IconSource icon)
    : QObject(QCoreApplication::instance()), content_(std::move(content)), icon_(std::move(icon)) {
  setObjectName(QString::fromLatin1(kControllerName));
  showTimer_.setSingleShot(true);
  hideTimer_.setSingleShot(true);
  // Coarse timers may fire a few per cent early; the rest before a balloon is a promise.
  showTimer_.setTimerType(Qt::PreciseTimer);
  hideTimer_.setTimerType(Qt::PreciseTimer);
  connect(&showTimer_, &QTimer::timeout, this, [this] { machine_.showTimerFired(); });
  connect(&hideTimer_, &QTimer::timeout, this, [this] { machine_.hideTimerFired(); });
  // nowMs counts milliseconds from this start.
  clock_.start();
  // Filtering at the application level sees events for all windows and widgets before they are
  // delivered.
  qApp->installEventFilter(this);
}

BalloonHintController::~BalloonHintController() { qApp->removeEventFilter(this); }

BalloonHintController* BalloonHintController::active() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return nullptr;
  return app->findChild<BalloonHintController*>(QString::fromLatin1(kControllerName),
                                                Qt::FindDirectChildrenOnly);
}

void BalloonHintController::switchHintsOff() {
  machine_.setHintsOn(false);
  window_.reset();
}

BalloonWindow* BalloonHintController::balloonWindow() const { return window_.get(); }

bool BalloonHintController::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Returning true drops every tool tip event, so Qt never shows its own tip beside a balloon.
  if (type == QEvent::ToolTip) return true;
  // Moves reach the program's windows whether or not the control below tracks the mouse, so the
  // window level sees every move exactly once.
  if (type == QEvent::MouseMove && watched->isWindowType()) {
    const auto* move = static_cast<QMouseEvent*>(event);
    pointerMovedIn(static_cast<QWindow*>(watched), move->position().toPoint(),
                   move->globalPosition().toPoint());
  } else if (type == QEvent::Leave && watched->isWindowType()) {
    machine_.cancel();  // the pointer is over none of the program's controls now
  } else if (EndsHint(type)) {
    machine_.cancel();
  }
  // Every other event goes on to its target unchanged.
  return false;
}

void BalloonHintController::pointerMovedIn(QWindow* window, QPoint local, QPoint global) {
  pointerWindow_ = window;
  pointerLocal_ = local;
  pointer_ = global;
  machine_.mouseMove({global.x(), global.y()}, hintControlUnderPointer());
}

QWidget* BalloonHintController::widgetUnderPointer() const {
  // pointerWindow_ turns null once its window is destroyed; a missing or hidden window gives no
  // widget.
  QWidget* top = TopLevelOf(pointerWindow_);
  if (!top || !top->isVisible()) return nullptr;
  QWidget* child = top->childAt(pointerLocal_);
  // The top-level widget itself stands in when no child lies at the point.
  return child ? child : top;
}

std::int64_t BalloonHintController::nowMs() const { return clock_.elapsed(); }

// An empty HintControl means nothing under the pointer has a hint; otherwise the control's
// rectangle is given in global coordinates.
HintControl BalloonHintController::hintControlUnderPointer() const {
  QWidget* control = HintControlOf(widgetUnderPointer());
  if (!control) return {};
  const QPoint origin = control->mapToGlobal(QPoint(0, 0));
  return {control, FromQRect(QRect(origin, control->size())),
          ShownHintText(ToBytes(control->toolTip()))};
}

// For a 32-pixel-high shape with its hot spot at y 4, the pointer reaches 28 pixels below; a
// cursor without a pixmap falls back to SystemCursorHeight.
int BalloonHintController::pointerShapeBelowHotSpot() const {
  if (const QWidget* w = widgetUnderPointer()) {
    const QCursor cursor = w->cursor();
    const QPixmap shape = cursor.pixmap();
    if (!shape.isNull()) return shape.height() - cursor.hotSpot().y();
  }
  return SystemCursorHeight();
}

bool BalloonHintController::programWindowActive() const {
  return QApplication::activeWindow() != nullptr;
}

bool BalloonHintController::startShowTimer(int ms) {
  showTimer_.start(ms);
  // The machine is told whether the timer actually runs.
  return showTimer_.isActive();
}

bool BalloonHintController::startHideTimer(int ms) {
  hideTimer_.start(ms);
  return hideTimer_.isActive();
}

void BalloonHintController::showBalloon(const BalloonRequest& request) {
  // The window is created on the first balloon and kept for later ones.
  if (!window_) window_ = std::make_unique<BalloonWindow>();
  const QScreen* primary = QGuiApplication::primaryScreen();
  BalloonScreen screen;
  if (primary) {
    const QRect work = primary->availableGeometry();
    const QRect desktop = primary->virtualGeometry();
    screen.workArea = FromQRect(work);
    screen.desktop = FromQRect(desktop);
  }
  // Without a primary screen, the work area and desktop stay default and text may be 1024 pixels
  // wide.
  screen.maxTextWidth = primary ? primary->geometry().width() : 1024;
  screen.cursorHeight = SystemCursorHeight();
  // Animation and fading follow Qt's tool tip effect settings.
  screen.animationOn = QApplication::isEffectEnabled(Qt::UI_AnimateTooltip);
  screen.fadeOn = QApplication::isEffectEnabled(Qt::UI_FadeTooltip);
  window_->showBalloon(PrepareBalloon(content_(), request, screen, window_->textMeasure()),
                       icon_());
}

void BalloonHintController::hideBalloon() {
  // Before the first balloon there is no window and nothing to hide.
  if (window_) window_->hide();
}

}  // namespace tarnwick::ui
