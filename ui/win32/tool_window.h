// The frame of a window that a row of the main window opens ("Largest items...", "History...",
// "Map..."): a top-level window owned by the main window, which opens centred over its owner on
// the owner's monitor, stays above it, has no taskbar button, and hides and comes back with it.
// The frame does what each of these windows does alike: its size and smallest size written at
// 96 dpi, the window font with a second font for headings or links, the move to a monitor of
// another resolution, Esc and the close box, and the focus kept while the user is elsewhere. A
// window over it makes its own controls, lays them out and answers its own messages.
#pragma once

#include <windows.h>

#include "ui/row_window_layout.h"
#include "ui/win32/display_scale.h"
#include "ui/win32/handles.h"
#include "ui/win32/window_base.h"

namespace tarnwick::ui::win32 {

// A kind of row window, its sizes at 96 dpi with a text height of 13.
struct ToolWindowDesign {
  WindowClass kind;
  // WS_EX_CONTROLPARENT gives the window the dialog manager's keys in the program's message loop
  // (Tab between its controls, Esc, Enter).
  DWORD exStyle;
  SIZE client;
  SIZE smallest;
  // The second font: bold for headings, underlined for links.
  OwnedFont (*accentOf)(HFONT font);
  // What the program's failure names when the window cannot be made.
  const char* creating;
};

class ToolWindow : public WindowBase {
 public:
  // The owner was minimised, or shown again after it: the window hides and comes back with it.
  // Windows does so itself; Wine leaves owned windows on screen.
  void followOwner(bool ownerMinimised);
  // Brings the window back where the user left it, active.
  void activate();
  // Posted, so that a handler of the window still on the stack does not find it gone.
  void close();

 protected:
  // `design` outlives the window (a constant of the window's kind).
  explicit ToolWindow(const ToolWindowDesign& design) : design_(design) {}

  // Creates the window over `owner` at the owner's resolution, at its design size or with its
  // smallest height, centred over the owner and kept on the owner's monitor.
  void createOver(HWND owner, bool smallestHeight = false);
  // A window at its smallest height takes its design height again.
  void growToDesignHeight();

  const DisplayScale& scale() const { return scale_; }
  // The same scale for the layouts of ui/.
  DesignScale designScale() const {
    return [scale = scale_](int pixels) { return scale(pixels); };
  }
  HFONT font() const { return font_.font.get(); }
  HFONT accentFont() const { return accent_ ? accent_.get() : font_.font.get(); }
  // The control the keys go back to when the window is activated again.
  HWND lastFocus() const { return lastFocus_; }
  void setLastFocus(HWND control) { lastFocus_ = control; }

  // Gives the controls `font()` and `accentFont()`, when they are made and at a new resolution.
  virtual void applyFonts() = 0;
  // Places the controls in the client area as it is now.
  virtual void layout() = 0;
  // A message the frame leaves to the window; the default handling by default.
  virtual LRESULT windowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return defaultHandling(message, wParam, lParam);
  }

 private:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) final;
  // Keeps the focus when the window is left and gives it back when it is activated; true when
  // the message is answered.
  bool onActivate(WPARAM state);
  // The window moved to a monitor of another resolution: new fonts and sizes, and the place the
  // system suggests.
  void onDpiChanged(int dpi, const RECT& suggested);
  void makeFonts(int dpi);
  // The outer size of the given client size.
  SIZE outerSize(int clientWidth, int clientHeight) const;

  const ToolWindowDesign& design_;
  WindowFont font_;
  OwnedFont accent_;
  DisplayScale scale_{DesignTextHeight};
  HWND lastFocus_ = nullptr;
  bool hiddenWithOwner_ = false;
};

// Moves a window's controls together, once all are placed, so that none is drawn in between.
class ControlMoves {
 public:
  explicit ControlMoves(int controls) : moves_(BeginDeferWindowPos(controls)) {}
  ControlMoves(const ControlMoves&) = delete;
  ControlMoves& operator=(const ControlMoves&) = delete;
  ~ControlMoves();
  void place(HWND control, const Rect& place);

 private:
  HDWP moves_;
};

}  // namespace tarnwick::ui::win32
