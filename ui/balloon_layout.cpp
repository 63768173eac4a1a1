/*
 * Lays out a balloon hint from its settings and text. It chooses the icon picture, measures the
 * header and message through the supplied function and places them after the icon. It then sizes
 * the body, hangs the stem below it and moves the whole window by the placement's offset from the
 * hint point. The multi-line test affects only the stem's height.
 */
#include "ui/balloon_layout.h"

#include <algorithm>

#include "tarnwick/identity.h"

namespace tarnwick::ui {

namespace {

constexpr int kStemInset = 16;

// The length of the line break that starts at `i`, or 0 when none does.
std::size_t LineBreakAt(const std::string& text, std::size_t i) {
  switch (text[i]) {
    case '\r':
      // CR LF counts as one break of length 2, so the caller steps past both characters; a lone CR
      // has length 1.
      return i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    case '\n':
    case '\v':
    case '\f':
      return 1;
    default:
      break;
  }
  // U+2028 and U+2029 in UTF-8.
  if (text.compare(i, 3, "\xE2\x80\xA8") == 0 || text.compare(i, 3, "\xE2\x80\xA9") == 0) return 3;
  return 0;
}

}  // namespace

BalloonContentSettings ProgramBalloonContent() {
  BalloonContentSettings s;
  s.header = identity::ProgramName;
  s.icon = IconKind::Custom;
  s.imageIndex = 0;
  s.imageCount = 1;
  s.pictureSize = {32, 32};
  return s;
}

bool IsMultiLineMessage(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only the first break decides: the text is multi-line when anything follows it. For "a\r\n"
    // the break ends at 3, equal to the size, so it is single-line, while "a\r\nb" is multi-line.
    if (const std::size_t length = LineBreakAt(text, i)) return i + length < text.size();
  }
  return false;
}

BalloonIconChoice ChooseBalloonIcon(const BalloonContentSettings& settings) {
  if (settings.icon != IconKind::Custom) return {std::nullopt, settings.icon};
  // A custom icon uses the list picture only when the index lies within the list; any other index
  // falls back to the information icon.
  if (settings.imageIndex >= 0 && settings.imageIndex < settings.imageCount)
    return {settings.imageIndex, IconKind::None};
  return {std::nullopt, IconKind::Information};
}

BalloonLayout MeasureBalloon(const BalloonContentSettings& settings, const std::string& hintText,
                             int maxWidth, int cursorHeight, const BalloonTextMeasure& measure) {
  BalloonLayout b;
  const bool custom = settings.icon == IconKind::Custom;
  // A custom icon with a negative index shows no icon, while one past the list's end still shows,
  // as the information icon.
  b.hasIcon = settings.options.has(HintOption::ShowIcon) && settings.icon != IconKind::None &&
              !(custom && settings.imageIndex < 0);
  b.hasHeader = settings.options.has(HintOption::ShowHeader) && !settings.header.empty();
  b.headerText = settings.header;
  b.placement = settings.position;
  b.cursorClearance = cursorHeight;
  const BalloonIconChoice icon = ChooseBalloonIcon(settings);
  // The icon's size follows the chosen picture: the list's picture size, nothing for no icon, and
  // 16 by 16 for a system icon.
  if (icon.listPicture) {
    b.iconSize = settings.pictureSize;
  } else if (icon.systemIcon == IconKind::None) {
    b.iconSize = {0, 0};
  } else {
    b.iconSize = {16, 16};
  }
  b.messageText = hintText;
  b.multiLineMessage = IsMultiLineMessage(hintText);

  if (b.hasIcon) b.iconOrigin = {12, 12};
  if (b.hasHeader) {
    const Size s = measure(BalloonText::Header, b.headerText, maxWidth);
    b.headerArea = Rect::fromSize(12, 9, s.width, s.height);
  }
  if (!b.messageText.empty()) {
    const Size s = measure(BalloonText::Message, b.messageText, maxWidth);
    // The message sits 3 below the header's bottom; with no header, headerArea stays all zero, so
    // the message starts at y 3.
    b.messageArea = Rect::fromSize(12, b.headerArea.bottom + 3, s.width, s.height);
  }
  if (b.hasIcon) {
    // The texts shift right by the icon's width plus 5, so a 32-wide picture moves both from x 12
    // to x 49.
    b.headerArea = b.headerArea.moved(b.iconSize.width + 5, 0);
    b.messageArea = b.messageArea.moved(b.iconSize.width + 5, 0);
  }

  b.stemInset = kStemInset;
  // The stem is 12 high without a header, and with one it is 21 for a multi-line message and 19
  // otherwise; it is as wide as it is tall.
  b.stemHeight = !b.hasHeader ? 12 : b.multiLineMessage ? 21 : 19;
  b.stemWidth = b.stemHeight;
  // The body adds a margin of 13 right of and 10 below the farther text edge, so a message ending
  // at x 100 gives a width of 113; the stem starts on the body's last row.
  const int w = std::max(b.messageArea.right, b.headerArea.right) + 13;
  const int h = std::max(b.messageArea.bottom, b.headerArea.bottom) + 10;
  b.bodyArea = {0, 0, w, h};
  b.stemArea = Rect::fromSize(b.stemInset, h - 1, b.stemWidth, b.stemHeight);

  // The window spans body and stem, and PlacementOffset places it relative to the hint point.
  const Rect window = b.bodyArea.united(b.stemArea);
  const Point offset = PlacementOffset(b.placement, window.size(), b.stemInset, b.cursorClearance);
  b.rect = window.moved(offset.x, offset.y);
  return b;
}

}  // namespace tarnwick::ui
