// The window's font and the one place where sizes written at 96 dots per inch become pixels.
#pragma once

#include "ui/main_window_layout.h"
#include "ui/win32/handles.h"

namespace tarnwick::ui::win32 {

struct WindowFont {
  OwnedFont font;
  int textHeight = DesignTextHeight;  // the font's cell height
};

// The screen's dots per inch as the system gives them to a program that starts.
int ScreenDpi();
// The dots per inch of the monitor that shows `window`, where the system tells them per monitor;
// the screen's elsewhere.
int WindowDpi(HWND window);

// Tahoma 8 pt (11 pixels at 96 dots per inch) at the given dots per inch.
WindowFont MakeWindowFont(int dpi);

// The font in bold, for headings.
OwnedFont BoldOf(HFONT font);
// The system's status-line font at the given dots per inch, plain or bold; null when the system
// does not say.
OwnedFont MakeStatusFont(int dpi, bool bold = false);

// The one rule by which every window's sizes, written at 96 dots per inch where the window font's
// text height is 13, become pixels: the font's height follows the resolution, and the sizes follow
// the text height the font turned out to have, so that text and the boxes around it grow together.
class DisplayScale {
 public:
  explicit DisplayScale(int textHeight) : textHeight_(textHeight) {}
  // The scale of a window at `dpi`: the text height of the window font there.
  static DisplayScale AtDpi(int dpi) { return DisplayScale(MakeWindowFont(dpi).textHeight); }
  int operator()(int designPixels) const { return ScaleToTextHeight(designPixels, textHeight_); }
  RECT operator()(const RECT& design) const {
    return RECT{(*this)(design.left), (*this)(design.top), (*this)(design.right),
                (*this)(design.bottom)};
  }

 private:
  int textHeight_;
};

}  // namespace tarnwick::ui::win32
