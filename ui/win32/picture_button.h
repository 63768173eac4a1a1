// The toolbar's push buttons: owner-drawn with the theme's push-button face, a picture above the
// caption, the two centred together.
#pragma once

#include <windows.h>

namespace tarnwick::ui::win32 {

// Draws the button of `item` (a WM_DRAWITEM of a BS_OWNERDRAW button) with `picture` and the
// button's own text in `font`, the picture `pictureSize` pixels square and `gap` above the text.
void DrawPictureButton(const DRAWITEMSTRUCT& item, HICON picture, HFONT font, int pictureSize,
                       int gap);

}  // namespace tarnwick::ui::win32
