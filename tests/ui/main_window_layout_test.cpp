/*
 * Checks the geometry behind the main window: centring it on the desktop, scaling the font and
 * sizes to the resolution and text height, splitting the list's width among its three columns, the
 * toolbar's tab order, the picture buttons' faces, and where each control goes for a given client
 * size. Each function takes sizes and returns places, so the cases list inputs beside the expected
 * points and rectangles.
 */
#include "ui/main_window_layout.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarnwick::ui {
namespace {

// 1280-550 = 730 and 1024-392 = 632 halve to 365 and 316, and a desktop and window each one pixel
// larger land on the same point. A desktop starting at -1280 gives -1280+1005 = -275. A window
// larger than the desktop is pinned to its top-left, as is the last case's x: centring would give
// 0, but the desktop starts at 100.
TEST(DesktopCenter, RoundsHalvesDownAndStaysInsideTheTopLeft) {
  const struct {
    Rect desktop;
    Size window;
    Point expected;
  } cases[] = {
      {Rect::fromSize(0, 0, 1280, 1024), {550, 392}, {365, 316}},
      {Rect::fromSize(0, 0, 1281, 1025), {551, 393}, {365, 316}},
      {Rect::fromSize(-1280, 0, 2560, 1024), {550, 392}, {-275, 316}},
      {Rect::fromSize(0, 0, 800, 600), {1000, 700}, {0, 0}},
      {Rect::fromSize(100, 50, 400, 300), {600, 100}, {100, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.desktop << " " << c.window);
    EXPECT_EQ(DesktopCenter(c.desktop, c.window), c.expected);
  }
}

TEST(Scaling, FontByTheResolutionThenSizesByTheTextHeight) {
  // The height is -11 at 96 dpi, scaled by dpi/96. Sizes scale by textHeight/13, so 13 leaves them
  // as they are and 26 doubles them.
  EXPECT_EQ(ScaledFontHeight(96), -11);
  EXPECT_EQ(ScaledFontHeight(120), -14);  // -13.75
  EXPECT_EQ(ScaledFontHeight(144), -17);  // -16.5, half away from zero
  EXPECT_EQ(ScaledFontHeight(192), -22);
  EXPECT_EQ(ScaleToTextHeight(534, 13), 534);
  EXPECT_EQ(ScaleToTextHeight(534, 16), 657);  // 657.2
  EXPECT_EQ(ScaleToTextHeight(73, 16), 90);    // 89.8
  EXPECT_EQ(ScaleToTextHeight(550, 26), 1100);
  // Rounds half away from zero: 1/2 gives 1 and -1/2 gives -1. A zero divisor gives -1.
  EXPECT_EQ(MultiplyDivideRounded(1, 1, 2), 1);
  EXPECT_EQ(MultiplyDivideRounded(-1, 1, 2), -1);
  EXPECT_EQ(MultiplyDivideRounded(5, 1, 0), -1);
}

// 528 splits into three 176s. A remainder of 1 or 2 goes to the first column, so 530 gives
// 178+176+176. A width of zero or below gives zeros, not negative columns.
TEST(ColumnWidths, AThirdEachAndTheRemainderToFolder) {
  const struct {
    int width;
    std::array<int, 3> expected;
  } cases[] = {
      {528, {176, 176, 176}}, {529, {177, 176, 176}}, {530, {178, 176, 176}},
      {2, {2, 0, 0}},         {0, {0, 0, 0}},         {-5, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(ColumnWidths(c.width), c.expected);
  }
}

TEST(ToolbarButtons, TabOrderRunsThroughExitBeforeExport) {
  std::array<const char*, 7> byTab{};
  for (const ToolbarButton& b : ToolbarButtons)
    byTab.at(static_cast<std::size_t>(b.tabOrder)) = b.name;
  EXPECT_STREQ(byTab[2], "btn3");
  EXPECT_STREQ(byTab[3], "btn4") << "Tab from Select None goes to Exit";
  EXPECT_STREQ(byTab[5], "btn6");
  std::array<const char*, 7> byOrder{};
  for (std::size_t i = 0; i < byOrder.size(); ++i)
    byOrder[i] = ToolbarButtons[ToolbarTabOrder()[i]].name;
  EXPECT_EQ(byOrder, byTab);
  // The split between the left group and the right-edge group falls between indices 4 and 5.
  EXPECT_FALSE(ToolbarButtons[4].followsRightEdge);
  EXPECT_TRUE(ToolbarButtons[5].followsRightEdge);
}

TEST(PictureButtonFace, PictureAboveCaptionCentredTogether) {
  struct Case {
    const char* name;
    Size button;
    int pictureSize;
    int gap;
    int captionHeight;
    Point shift;
    Rect picture;
    Rect caption;
  };
  // In the design case, picture, gap and caption take 32+4+13 = 49 of 65 pixels. The spare 16 puts
  // the picture 8 down and (70-32)/2 = 19 across, and the caption at 8+32+4 = 44 spans the full
  // width. A pressed shift moves both by one pixel each way. When the pair is taller than the
  // button, 40-49 = -9 splits as 4 above and 5 below.
  const Case cases[] = {
      {"design",
       {70, 65},
       32,
       4,
       13,
       {0, 0},
       Rect::fromSize(19, 8, 32, 32),
       Rect::fromSize(0, 44, 70, 13)},
      {"pressed",
       {70, 65},
       32,
       4,
       13,
       {1, 1},
       Rect::fromSize(20, 9, 32, 32),
       Rect::fromSize(1, 45, 70, 13)},
      // An odd spare pixel goes below and to the right.
      {"odd sizes",
       {71, 66},
       32,
       4,
       14,
       {0, 0},
       Rect::fromSize(19, 8, 32, 32),
       Rect::fromSize(0, 44, 71, 14)},
      {"144 dpi",
       {113, 105},
       52,
       6,
       21,
       {0, 0},
       Rect::fromSize(30, 13, 52, 52),
       Rect::fromSize(0, 71, 113, 21)},
      // Too low for the pair: it overhangs both edges, a pixel less at the top.
      {"too low",
       {40, 40},
       32,
       4,
       13,
       {0, 0},
       Rect::fromSize(4, -4, 32, 32),
       Rect::fromSize(0, 32, 40, 13)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PictureButtonFace face =
        PlacePictureButtonFace(c.button, c.pictureSize, c.gap, c.captionHeight, c.shift);
    EXPECT_EQ(face.picture, c.picture);
    EXPECT_EQ(face.caption, c.caption);
  }
}

// The design size, a short and a wide window, and a window at 144 dpi, where the text height is 21
// and sizes grow by 21/13.
TEST(MainWindowPlaces, ButtonsFromBothEdgesAndTheListAboveTheStatusLine) {
  // Scaling by 21/13 turns 4 into 6, 70 into 113, 65 into 105, 19 into 31 and the 76-pixel step
  // into 123, so the status line starts at 590-1-31 = 558.
  const auto by21of13 = [](int pixels) { return ScaleToTextHeight(pixels, 21); };
  struct Case {
    const char* name;
    Size client;
    std::function<int(int)> scaled;
    std::array<int, 7> buttonLefts;  // in ToolbarButtons' order
    Rect button1;
    Rect list;
    Rect status;
  };
  // At the design size the buttons start at 4 and lie 76 apart (70 wide plus a 6 gap), and the
  // last two sit 150 and 74 from the right edge. The 19-high status line ends one pixel above the
  // bottom (365-1-19 = 345). The list fills from 74 down to it, one pixel in from each side.
  const Case cases[] = {
      {"design",
       {534, 365},
       [](int pixels) { return pixels; },
       {4, 80, 156, 232, 308, 384, 460},
       Rect::fromSize(4, 4, 70, 65),
       Rect::fromSize(1, 74, 532, 271),
       Rect::fromSize(1, 345, 532, 19)},
      {"short",
       {534, 211},
       [](int pixels) { return pixels; },
       {4, 80, 156, 232, 308, 384, 460},
       Rect::fromSize(4, 4, 70, 65),
       Rect::fromSize(1, 74, 532, 117),
       Rect::fromSize(1, 191, 532, 19)},
      {"wide",
       {1000, 365},
       [](int pixels) { return pixels; },
       {4, 80, 156, 232, 308, 850, 926},
       Rect::fromSize(4, 4, 70, 65),
       Rect::fromSize(1, 74, 998, 271),
       Rect::fromSize(1, 345, 998, 19)},
      // Sizes scale, the one-pixel bevel does not: 3 -> 5, 70 -> 113, 65 -> 105, 73 -> 118.
      {"144 dpi",
       {863, 590},
       by21of13,
       {6, 129, 252, 375, 498, 621, 744},
       Rect::fromSize(6, 6, 113, 105),
       Rect::fromSize(1, 119, 861, 439),
       Rect::fromSize(1, 558, 861, 31)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MainWindowPlaces places = PlaceMainWindowControls(c.client, c.scaled);
    for (std::size_t i = 0; i < ToolbarButtons.size(); ++i) {
      SCOPED_TRACE(ToolbarButtons[i].name);
      EXPECT_EQ(places.buttons[i].left, c.buttonLefts[i]);
      EXPECT_EQ(places.buttons[i].size(), c.button1.size());
      EXPECT_EQ(places.buttons[i].top, c.button1.top);
    }
    EXPECT_EQ(places.buttons[0], c.button1);
    EXPECT_EQ(places.list, c.list);
    EXPECT_EQ(places.status, c.status);
    // The toolbar panel ends one pixel above the list, where the list panel starts and runs to the
    // client's bottom.
    EXPECT_EQ(places.toolbarPanel, Rect::fromSize(0, 0, c.client.width, c.list.top - 1));
    EXPECT_EQ(places.listPanel, (Rect{0, c.list.top - 1, c.client.width, c.client.height}));
    // Exit keeps to the right edge, the width of its gap and the bevel inside it.
    EXPECT_EQ(places.buttons[6].right, c.client.width - c.button1.left);
  }
}

// Narrower than the buttons the two groups overlap and a short window leaves the list no height:
// the places say so and each shell shows such a control as empty.
TEST(MainWindowPlaces, ATinyWindowGivesNegativeSizesNotWrappedOnes) {
  // With no scaling given the sizes stay as designed. The status line sits at 50-1-19 = 30, above
  // the list's top of 74, and the right-edge buttons land at 100-150 = -50 and 100-74 = 26.
  const MainWindowPlaces places = PlaceMainWindowControls({100, 50});
  EXPECT_LT(places.list.height(), 0);
  EXPECT_EQ(places.status, Rect::fromSize(1, 30, 98, 19));
  EXPECT_EQ(places.buttons[6].left, 100 - 4 - 70);
  EXPECT_LT(places.buttons[5].left, 0);
}

}  // namespace
}  // namespace tarnwick::ui
