// The About window: names the program and its version, says what it does, credits its maker and
// links to the project's web site. Created once, hidden, at start-up and shown modally on
// "About...". Its controls are no windows of their own but places the window draws
// (AboutBoxPainter) and routes the pointer to, so that the pictures blend over whatever lies
// beneath them.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "ui/about_box_layout.h"
#include "ui/win32/about_box_painter.h"
#include "ui/win32/display_scale.h"
#include "ui/win32/handles.h"
#include "ui/win32/window_base.h"

namespace tarnwick::ui::win32 {

class AboutBox : public WindowBase {
 public:
  // Creates the window hidden, owned by `owner`. Links go to the shell through `platform`.
  AboutBox(HINSTANCE instance, HWND owner, platform::Platform& platform);
  HWND window() const { return hwnd(); }

  // Shows the window modally: the owner takes no input until it is closed. Returns the modal
  // result, IDCANCEL for every way of closing it.
  int showModal();
  bool isShownModally() const { return modal_; }

  // What tests look at: a control's box in the window's client coordinates, in pixels of the
  // screen; the text colour of the web address; the cursor a control shows.
  RECT controlBounds(AboutControl control) const;
  COLORREF commentsColour() const { return commentsColour_; }
  HCURSOR controlCursor(AboutControl control) const;
  // The link target a control holds in its hint.
  const std::string& hintOf(AboutControl control) const;

 private:
  struct Control {
    RECT bounds;  // at 96 dpi, relative to its parent (the window or Panel1)
    bool inPanel;
    bool takesMouse;
    HCURSOR cursor;
    std::string hint;
  };

  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  void CommentsMouseMove();
  void CommentsMouseLeave();
  void CommentsClick();
  void Image1MouseMove();
  void Image1MouseLeave();
  void Image1Click();
  void image3MouseEnter();
  void image3MouseLeave();
  void image3Click();

  void close();
  // Fonts and pictures at the window's resolution; the window moved to a monitor of another one
  // takes the rectangle the system suggests.
  void makePainter();
  void onDpiChanged(int dpi, const RECT& suggested);
  void pointerMoved(POINT client);
  void pointerLeft();
  void enter(AboutControl control);
  void leave(AboutControl control);
  void click(AboutControl control);
  void openHint(AboutControl control);
  std::optional<AboutControl> controlAt(POINT client) const;
  void invalidate(AboutControl control);
  void paint(HDC dc) const;

  Control& control(AboutControl which) { return controls_[static_cast<int>(which)]; }
  const Control& control(AboutControl which) const { return controls_[static_cast<int>(which)]; }

  HINSTANCE instance_;
  HWND owner_;
  platform::Platform& platform_;
  DisplayScale scale_;
  const AboutTexts texts_;
  std::array<Control, AboutControlCount> controls_{};
  std::optional<AboutBoxPainter> painter_;  // made again at each new resolution
  COLORREF commentsColour_;
  std::optional<AboutControl> hovered_;
  std::optional<AboutControl> pressed_;
  bool trackingLeave_ = false;
  // The check mark shifts once per entry and back once per leave, whatever the order in which
  // the system reports them.
  bool image3Hovered_ = false;
  bool modal_ = false;
  int modalResult_ = 0;
};

}  // namespace tarnwick::ui::win32
