/*
 * Builds what the about box draws: the one-pixel lines of a double bevel border around a
 * rectangle, and the box's texts assembled from the program's identity constants.
 */
#include "ui/about_box_layout.h"

#include "tarnwick/identity.h"
#include "ui/failure_text.h"

namespace tarnwick::ui {

// Each ring is four lines. Top and left stop one pixel short, so the bottom-right corners take the
// second shade. The outer ringWidth rings are shadow on top and left, the inner ones highlight,
// and each ring is inset by one pixel; ringWidth 1 on a 10x10 box gives 8 lines, the second ring
// on 8x8.
std::vector<BevelLine> DoubleBevel(const Rect& box, int ringWidth) {
  std::vector<BevelLine> lines;
  const auto ring = [&lines](const Rect& r, BevelShade topLeft, BevelShade bottomRight) {
    lines.push_back({Rect::fromSize(r.left, r.top, r.width() - 1, 1), topLeft});
    lines.push_back({Rect::fromSize(r.left, r.top, 1, r.height() - 1), topLeft});
    lines.push_back({Rect{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight});
    lines.push_back({Rect{r.right - 1, r.top, r.right, r.bottom}, bottomRight});
  };
  Rect r = box;
  const auto inset = [&r] { r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}; };
  for (int i = 0; i < ringWidth; ++i, inset()) ring(r, BevelShade::Shadow, BevelShade::Highlight);
  for (int i = 0; i < ringWidth; ++i, inset()) ring(r, BevelShade::Highlight, BevelShade::Shadow);
  return lines;
}

AboutTexts AboutBoxTexts() {
  const std::string nameAndVersion = identity::NameAndVersion;
  return AboutTexts{
      .caption = "About " + nameAndVersion,
      .title = nameAndVersion,
      .credit = std::string(identity::ProgramName) + ", freeware by " + identity::Maker + " " +
                identity::Year,
      .description = ApplicationTitle,
      .webHost = identity::WebHost,
      .webAddress = identity::WebAddress,
  };
}

}  // namespace tarnwick::ui
