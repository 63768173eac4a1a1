// The About window's fixed parts: its texts, which name the program, its version, maker and web
// site as the build's identity does, and its controls' places at 96 dots per inch. Both windows
// build the About window from these and write no text of their own.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ui/geometry.h"

namespace tarnwick::ui {

struct AboutTexts {
  std::string caption;      // the title bar's
  std::string title;        // titleLabel's: the name and version
  std::string credit;       // CreditLabel's: the program as freeware, its maker and year
  std::string description;  // descriptionLabel's: what the program does
  std::string webHost;      // Comments' caption: the maker's web site as a plain host
  std::string webAddress;   // the hint of Comments and Image1: the full address the links open
};

AboutTexts AboutBoxTexts();

// The controls, in their stacking order from bottom to top.
enum class AboutControl {
  image3,
  Panel1,
  CreditLabel,
  Comments,
  Image1,
  titleLabel,
  descriptionLabel,
  image4,
};
inline constexpr int AboutControlCount = 8;

struct AboutControlPlace {
  const char* name;
  Rect box;         // relative to its parent, the window or Panel1
  bool inPanel;     // Panel1's control, else the window's
  bool takesMouse;  // false for decoration the pointer passes through
};

// In the order of AboutControl.
inline constexpr std::array<AboutControlPlace, AboutControlCount> AboutControlPlaces{{
    {"image3", Rect::fromSize(128, 233, 48, 48), false, true},
    {"Panel1", Rect::fromSize(9, 8, 281, 218), false, true},
    {"CreditLabel", Rect::fromSize(3, 34, 273, 13), true, true},
    {"Comments", Rect::fromSize(3, 69, 273, 13), true, true},
    {"Image1", Rect::fromSize(71, 95, 145, 105), true, true},
    {"titleLabel", Rect::fromSize(3, 0, 273, 32), true, true},
    {"descriptionLabel", Rect::fromSize(3, 53, 273, 13), true, true},
    // The frame around Image1: the pointer over it is over the picture beneath.
    {"image4", Rect::fromSize(59, 83, 168, 128), true, false},
}};

constexpr const AboutControlPlace& PlaceOf(AboutControl control) {
  return AboutControlPlaces[static_cast<int>(control)];
}

inline constexpr Size AboutClientSize{298, 287};
// "MS Sans Serif" at these pixel heights: the window's font and the title's bold one.
inline constexpr const char* AboutFontFace = "MS Sans Serif";
inline constexpr int AboutFontHeight = 11;
inline constexpr int AboutTitleFontHeight = 19;
// Panel1's double bevel: a lowered ring outside a raised one, each `ringWidth` one-pixel rings of
// `box`. Each ring is four lines, its top and left edge in one shade and its bottom and right edge
// in the other, the bottom and right running the full length.
enum class BevelShade { Shadow, Highlight };
struct BevelLine {
  Rect line;
  BevelShade shade;
  friend bool operator==(const BevelLine&, const BevelLine&) = default;
};
std::vector<BevelLine> DoubleBevel(const Rect& box, int ringWidth);

// How far the check mark moves right and down while the pointer is over it.
inline constexpr int CheckMarkHoverShift = 2;

}  // namespace tarnwick::ui
