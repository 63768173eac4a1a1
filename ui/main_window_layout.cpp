/*
 * Pure geometry for the main window: desktop centring, rounded scaling from 96-dpi design sizes,
 * picture-button faces, control rectangles and column widths; control placement takes its scaling
 * as a function, so one layout serves any resolution.
 */
#include "ui/main_window_layout.h"

#include <algorithm>
#include <cstdint>

namespace tarnwick::ui {

Point DesktopCenter(const Rect& desktop, Size window) {
  const int left = desktop.width() / 2 + desktop.left - window.width / 2;
  const int top = desktop.height() / 2 + desktop.top - window.height / 2;
  // A window wider than the desktop stays at its left edge: desktop left 0, width 800, window 1000
  // gives 400 - 500 = -100, raised to 0.
  return {std::max(left, desktop.left), std::max(top, desktop.top)};
}

int MultiplyDivideRounded(int value, int numerator, int denominator) {
  if (denominator == 0) return -1;
  // 64 bits keep value * numerator from overflowing; adding half the divisor to the magnitude
  // rounds halves away from zero: -11 * 120 / 96 gives (1320 + 48) / 96 = 14, so -14.
  const std::int64_t product = std::int64_t{value} * numerator;
  const std::int64_t half = (denominator < 0 ? -denominator : denominator) / 2;
  const bool negative = (product < 0) != (denominator < 0);
  const std::int64_t magnitude = ((product < 0 ? -product : product) + half) /
                                 (denominator < 0 ? -std::int64_t{denominator} : denominator);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

int ScaledFontHeight(int screenDpi) {
  return MultiplyDivideRounded(DesignFontHeight, screenDpi, DesignDpi);
}

int ScaleToTextHeight(int designValue, int textHeight) {
  return MultiplyDivideRounded(designValue, textHeight, DesignTextHeight);
}

PictureButtonFace PlacePictureButtonFace(Size button, int pictureSize, int gap, int captionHeight,
                                         Point shift) {
  // Example: 70x65 button, 32 picture, 4 gap, 13 caption: block 49, top 8, picture left 3, caption
  // top 44.
  const int blockHeight = pictureSize + gap + captionHeight;
  const int left = (button.width - pictureSize) / 2 + shift.x;
  const int top = (button.height - blockHeight) / 2 + shift.y;
  return {Rect::fromSize(left, top, pictureSize, pictureSize),
          Rect::fromSize(shift.x, top + pictureSize + gap, button.width, captionHeight)};
}

MainWindowPlaces PlaceMainWindowControls(Size client, const std::function<int(int)>& scaled) {
  const int toolbar = scaled(ToolbarHeight);
  const int margin = scaled(ButtonMargin);
  const int buttonWidth = scaled(ButtonWidth);
  const int buttonHeight = scaled(ButtonHeight);
  const int status = scaled(StatusHeight);
  const int bevel = PanelBevel;

  MainWindowPlaces places;
  places.toolbarPanel = {0, 0, client.width, toolbar};
  places.listPanel = {0, toolbar, client.width, client.height};
  const int top = bevel + margin;
  int left = bevel + margin;
  // Buttons step by width plus two margins: 4, 80, 156 at design size.
  for (std::size_t i = 0; i < ToolbarButtons.size(); ++i) {
    if (ToolbarButtons[i].followsRightEdge) continue;
    places.buttons[i] = Rect::fromSize(left, top, buttonWidth, buttonHeight);
    left += buttonWidth + 2 * margin;
  }
  int right = client.width - bevel - margin;
  // Walking backwards puts Exit, the last entry, nearest the edge: at width 534 it spans 460 to
  // 530, About 384 to 454.
  for (std::size_t i = ToolbarButtons.size(); i-- > 0;) {
    if (!ToolbarButtons[i].followsRightEdge) continue;
    places.buttons[i] = Rect::fromSize(right - buttonWidth, top, buttonWidth, buttonHeight);
    right -= buttonWidth + 2 * margin;
  }
  places.list = Rect::fromSize(bevel, toolbar + bevel, client.width - 2 * bevel,
                               client.height - toolbar - 2 * bevel - status);
  places.status =
      Rect::fromSize(bevel, client.height - bevel - status, client.width - 2 * bevel, status);
  return places;
}

std::array<int, 3> ColumnWidths(int clientWidth) {
  const int width = std::max(clientWidth, 0);
  const int third = width / 3;
  // Width 100 gives 34, 33, 33; negative widths count as 0.
  return {third + width % 3, third, third};
}

}  // namespace tarnwick::ui
