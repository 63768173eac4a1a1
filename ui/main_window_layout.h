// The main window's fixed parts and the rules of its size and place: the design sizes, the
// toolbar's buttons, the first placement in the desktop's centre, the scaling to the screen's
// resolution and the columns' share of the list's width.
#pragma once

#include <array>
#include <functional>

#include "tarnwick/identity.h"
#include "ui/geometry.h"

namespace tarnwick::ui {

inline constexpr const char* WindowCaption = identity::NameAndVersion;

// Sizes at 96 dots per inch, where the window font's text height is 13.
inline constexpr int DesignDpi = 96;
inline constexpr int DesignTextHeight = 13;
inline constexpr int DesignFontHeight = -11;  // 11 pixels of character height
inline constexpr const char* WindowFontFace = "Tahoma";
inline constexpr int DesignClientWidth = 534;
inline constexpr int DesignClientHeight = 365;
// The smallest outer size, frame included.
inline constexpr int MinimumOuterWidth = 550;
inline constexpr int MinimumOuterHeight = 250;
inline constexpr int ToolbarHeight = 73;
inline constexpr int ButtonWidth = 70;
inline constexpr int ButtonHeight = 65;
// The gap each button keeps from its neighbours and from the toolbar's edge.
inline constexpr int ButtonMargin = 3;
inline constexpr int StatusHeight = 19;

// A toolbar button's picture and the gap between it and the caption below it.
inline constexpr int ButtonPictureSize = 32;
inline constexpr int ButtonPictureGap = 4;

struct ToolbarButton {
  const char* name;
  const char* caption;
  const char* hint;
  const char* picture;  // the picture's base name among the window's artwork
  int tabOrder;
  bool followsRightEdge;  // "About..." and "Exit" stay at the right edge
};

// In their order on screen from left to right.
inline constexpr std::array<ToolbarButton, 7> ToolbarButtons{{
    {"btn1", "Get Data", "Retrieve information for selected special folders", "get_data", 0, false},
    {"btn2", "Select All", "Select all folders", "select_all", 1, false},
    {"btn3", "Select None", "Unselect folders", "select_none", 2, false},
    {"btn6", "Export", "Export selected folders information to a csv file", "export", 5, false},
    {"btn7", "Clear", "Clear the listview", "clear", 6, false},
    {"btn5", "About...", "About Tarnwick", "about", 4, true},
    {"btn4", "Exit", "Exit Tarnwick", "exit", 3, true},
}};

// The buttons' places in ToolbarButtons, in the order Tab visits them.
constexpr std::array<std::size_t, ToolbarButtons.size()> ToolbarTabOrder() {
  std::array<std::size_t, ToolbarButtons.size()> order{};
  for (std::size_t i = 0; i < ToolbarButtons.size(); ++i)
    order[static_cast<std::size_t>(ToolbarButtons[i].tabOrder)] = i;
  return order;
}

inline constexpr const char* ListHint =
    "Special folders list, double click on a populated folder to explore it";
inline constexpr std::array<const char*, 3> ListColumns{"Folder", "Location", "Size"};

// Where a picture button's picture and caption lie inside a button of size `button`: the picture
// above the caption, `gap` between them, the pair centred in the button, and both moved by
// `shift` while the button is pressed. The caption's box spans the button's width.
struct PictureButtonFace {
  Rect picture;
  Rect caption;
};
PictureButtonFace PlacePictureButtonFace(Size button, int pictureSize, int gap, int captionHeight,
                                         Point shift);

// Where a window of outer size `window` goes so that it is centred on `desktop`, the rectangle
// spanning all monitors: halves rounded down, the result kept inside the desktop's top left.
Point DesktopCenter(const Rect& desktop, Size window);

// value * numerator / denominator rounded to the nearest integer, halves away from zero, as the
// system's scaling rounds.
int MultiplyDivideRounded(int value, int numerator, int denominator);

// The window font's height at the screen's resolution.
int ScaledFontHeight(int screenDpi);
// A design size scaled by the text height the scaled font turned out to have.
int ScaleToTextHeight(int designValue, int textHeight);

// Where the main window's panels and controls lie in its client area of `client` pixels, each
// size written at 96 dpi `scaled` to the screen. The buttons run from the left edge in the order
// they read; those that follow the right edge are laid out from it, the last one nearest it. The
// list fills the lower panel above the status line. The panels' raised bevel stays one pixel wide
// at every resolution. Sizes are not clamped: a shell makes a negative one empty.
struct MainWindowPlaces {
  Rect toolbarPanel;                                // pnl1
  Rect listPanel;                                   // pnl2
  std::array<Rect, ToolbarButtons.size()> buttons;  // in ToolbarButtons' order
  Rect list;
  Rect status;
};
inline constexpr int PanelBevel = 1;

MainWindowPlaces PlaceMainWindowControls(
    Size client, const std::function<int(int)>& scaled = [](int pixels) { return pixels; });

// The three columns' widths for the list's client width: a third each, rounded down, and the
// remainder to "Folder".
std::array<int, 3> ColumnWidths(int clientWidth);

}  // namespace tarnwick::ui
