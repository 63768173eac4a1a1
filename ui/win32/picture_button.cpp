/*
 * Draws an owner-drawn push button with a picture above its caption. It draws the face first, with
 * the theme when one opens and with a classic frame otherwise. It then measures the caption and
 * has PlacePictureButtonFace place the picture and caption inside the button. Finally it draws the
 * icon, the caption and, when allowed, a focus rectangle.
 */
#include "ui/win32/picture_button.h"

#include <vsstyle.h>

#include <string>

#include "ui/main_window_layout.h"
#include "ui/win32/handles.h"

namespace tarnwick::ui::win32 {

namespace {

std::string TextOf(HWND window) {
  // One extra char for the terminator GetWindowTextA writes, then cut to the length it reports
  // copying.
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), int(text.size()))));
  return text;
}

void DrawFace(const DRAWITEMSTRUCT& item, bool pressed) {
  RECT face = item.rcItem;
  OwnedTheme theme(OpenThemeData(item.hwndItem, L"BUTTON"));
  if (theme) {
    // Pressed wins over focus; a focused button that is not pressed gets the defaulted look.
    const int state = pressed                        ? PBS_PRESSED
                      : (item.itemState & ODS_FOCUS) ? PBS_DEFAULTED
                                                     : PBS_NORMAL;
    // The face fills the button; the parent's colour shows through its rounded corners.
    if (IsThemeBackgroundPartiallyTransparent(theme.get(), BP_PUSHBUTTON, state))
      DrawThemeParentBackground(item.hwndItem, item.hDC, &face);
    DrawThemeBackground(theme.get(), item.hDC, BP_PUSHBUTTON, state, &face, nullptr);
    return;
  }
  // The classic face, for when no theme data opens for the button.
  DrawFrameControl(item.hDC, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
}

}  // namespace

void DrawPictureButton(const DRAWITEMSTRUCT& item, HICON picture, HFONT font, int pictureSize,
                       int gap) {
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  DrawFace(item, pressed);

  const std::string caption = TextOf(item.hwndItem);
  GdiSelection selected(item.hDC, font);
  RECT measured{0, 0, 0, 0};
  // DT_CALCRECT only measures; the caption's height feeds the layout below.
  DrawTextA(item.hDC, caption.c_str(), int(caption.size()), &measured,
            DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);

  const RECT& box = item.rcItem;
  // A pressed button moves its content down and right by a pixel, as a pushed key does.
  const int shift = pressed ? 1 : 0;
  const PictureButtonFace face =
      PlacePictureButtonFace({box.right - box.left, box.bottom - box.top}, pictureSize, gap,
                             measured.bottom - measured.top, {shift, shift});
  const Rect pictureBox = face.picture.moved(box.left, box.top);
  // A null picture leaves its place empty and still keeps the caption where it would be.
  if (picture)
    DrawIconEx(item.hDC, pictureBox.left, pictureBox.top, picture, pictureSize, pictureSize, 0,
               nullptr, DI_NORMAL);

  const Rect captionBox = face.caption.moved(box.left, box.top);
  RECT text{captionBox.left, captionBox.top, captionBox.right, captionBox.bottom};
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(COLOR_BTNTEXT));
  DrawTextA(item.hDC, caption.c_str(), int(caption.size()), &text,
            DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);

  // No focus rectangle while the keyboard cues are hidden; it is inset 3 pixels inside the face.
  if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
    RECT focus = box;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(item.hDC, &focus);
  }
}

}  // namespace tarnwick::ui::win32
