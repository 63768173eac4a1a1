// The About window: names the program and its version, says what it does, credits its maker and
// links to the project's web site. Created once, hidden, at start-up and shown modally on
// "About...". Its controls are no windows of their own but places the window draws
// (AboutBoxPainter) and routes the pointer to, so that the pictures blend over whatever lies
// beneath them.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/platform.h"
#include "ui/about_box_logic.h"
#include "ui/win32/about_box_painter.h"
#include "ui/win32/display_scale.h"
#include "ui/win32/handles.h"
#include "ui/win32/window_base.h"

namespace tarnwick::ui::win32 {

class AboutBox : public WindowBase, private AboutBoxView {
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
  COLORREF commentsColour() const;
  HCURSOR controlCursor(AboutControl control) const;
  // The link target a control holds in its hint.
  const std::string& hintOf(AboutControl control) const;

 private:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  // AboutBoxView
  void controlChanged(AboutControl control, const Rect& was) override;
  void openLink(const std::string& target) override;
  void closeWindow() override;

  // Fonts and pictures at the window's resolution; the window moved to a monitor of another one
  // takes the rectangle the system suggests.
  void makePainter();
  void onDpiChanged(int dpi, const RECT& suggested);
  void pointerMoved(POINT client);
  std::optional<AboutControl> controlAt(POINT client) const;
  // The cursor of the control under the pointer, or the arrow.
  HCURSOR hoveredCursor() const;
  void paint(HDC dc) const;

  HINSTANCE instance_;
  HWND owner_;
  platform::Platform& platform_;
  DisplayScale scale_;
  const AboutTexts texts_;
  AboutBoxLogic logic_;
  std::optional<AboutBoxPainter> painter_;  // made again at each new resolution
  std::optional<AboutControl> pressed_;
  bool trackingLeave_ = false;
  bool modal_ = false;
  int modalResult_ = 0;
};

}  // namespace tarnwick::ui::win32
