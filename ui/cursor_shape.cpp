/*
 * Scans a cursor's masks from the bottom row up and returns the first row holding a visible pixel.
 */
#include "ui/cursor_shape.h"

namespace tarnwick::ui {

int LowestVisibleCursorRow(CursorKind kind, const RgbaPicture& mask, const RgbaPicture* colour) {
  const bool monochrome = kind == CursorKind::Monochrome;
  // A monochrome mask is twice the cursor's height: only the upper AND half is walked, and each
  // XOR row is read height rows further down.
  const int height = monochrome ? mask.height() / 2 : mask.height();
  const auto clear = [](std::uint32_t pixel) { return (pixel & 0xFFu) == 0; };
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < mask.width(); ++x) {
      bool shows = clear(mask.pixel(x, y));
      if (monochrome) shows = shows || !clear(mask.pixel(x, y + height));
      if (!monochrome && colour) shows = shows || (colour->pixel(x, y) >> 24) != 0;
      if (shows) return y;
    }
  }
  return -1;
}

}  // namespace tarnwick::ui
