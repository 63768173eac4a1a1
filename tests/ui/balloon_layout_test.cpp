/*
 * Tests that MeasureBalloon turns content settings, a message, a maximum text width, a cursor
 * clearance and a text-measuring callback into a balloon's areas, stem and outer rectangle.
 * FixedSizes stands in for the measuring callback, so each expected edge can be traced by hand
 * from the sizes a test passes. ChooseBalloonIcon and IsMultiLineMessage are tested separately,
 * each from a table of cases.
 */
#include "ui/balloon_layout.h"

#include <gtest/gtest.h>

namespace tarnwick::ui {
namespace {

// Texts measure as the test says, so every edge below is exact.
BalloonTextMeasure FixedSizes(Size header, Size message) {
  // Ignores the text and the width limit and answers only by which text is asked for, so a header
  // and a message of the same content can still get different sizes.
  return [=](BalloonText which, const std::string&, int) {
    return which == BalloonText::Header ? header : message;
  };
}

TEST(MeasureBalloon, ProgramBalloon) {
  // 1280 is the maximum text width and 32 the cursor clearance, which comes back unchanged.
  const BalloonLayout b =
      MeasureBalloon(ProgramBalloonContent(), "Retrieve information for selected special folders",
                     1280, 32, FixedSizes({60, 16}, {300, 13}));
  EXPECT_TRUE(b.hasIcon);
  EXPECT_TRUE(b.hasHeader);
  EXPECT_FALSE(b.multiLineMessage);
  EXPECT_EQ(b.iconSize, (Size{32, 32}));
  EXPECT_EQ(b.iconOrigin, (Point{12, 12}));
  // The header starts at 49 = icon left 12 + icon width 32 + 5, and its 60 by 16 size gives 109
  // and 25.
  EXPECT_EQ(b.headerArea, (Rect{49, 9, 109, 25}));
  EXPECT_EQ(b.messageArea, (Rect{49, 28, 349, 41}));  // 3 below the header
  // The body is 13 wider than the message's right edge (349 + 13 = 362) and 10 below its bottom
  // (41 + 10 = 51).
  EXPECT_EQ(b.bodyArea, (Rect{0, 0, 362, 51}));
  EXPECT_EQ(b.stemWidth, 19);
  EXPECT_EQ(b.stemHeight, 19);
  EXPECT_EQ(b.stemInset, 16);
  // The stem starts one pixel above the body's bottom (50 against 51), so the balloon's full
  // height is 50 + 19 = 69.
  EXPECT_EQ(b.stemArea, (Rect{16, 50, 35, 69}));
  EXPECT_EQ(b.placement, BalloonPosition::Auto);
  EXPECT_EQ(b.cursorClearance, 32);
  // Auto starts as LeftDown: the tip, 16 in from the right edge, on the hint point.
  EXPECT_EQ(b.rect, (Rect{-346, 0, 16, 69}));
}

TEST(MeasureBalloon, HeaderlessMessageHasTheSmallStem) {
  BalloonContentSettings s;  // the defaults: information icon, no header
  // The header size is never used here because no header is shown.
  const BalloonLayout b = MeasureBalloon(s, "Plain", 1280, 32, FixedSizes({99, 99}, {40, 13}));
  EXPECT_FALSE(b.hasHeader);
  EXPECT_TRUE(b.hasIcon);
  EXPECT_EQ(b.iconSize, (Size{16, 16}));
  // The message left is 12 + 16 + 5 = 33, and with no header it starts at 3 instead of below one.
  EXPECT_EQ(b.messageArea, (Rect{33, 3, 73, 16}));
  EXPECT_EQ(b.bodyArea, (Rect{0, 0, 86, 26}));
  // The stem here is 12 wide and high, against 19 for the program balloon with a header.
  EXPECT_EQ(b.stemArea, (Rect{16, 25, 28, 37}));
  // The left edge is 16 - 86, since the body is 86 wide and the tip sits at 0.
  EXPECT_EQ(b.rect, (Rect{-70, 0, 16, 37}));
}

TEST(MeasureBalloon, TwoLineMessageHasTheLargeStem) {
  const BalloonLayout b = MeasureBalloon(ProgramBalloonContent(), "First line\r\nsecond line", 1280,
                                         32, FixedSizes({60, 16}, {70, 26}));
  EXPECT_TRUE(b.multiLineMessage);
  EXPECT_EQ(b.messageArea, (Rect{49, 28, 119, 54}));
  EXPECT_EQ(b.bodyArea, (Rect{0, 0, 132, 64}));
  // A message of two lines gets a 21-pixel stem, and its top is again one above the body's bottom
  // of 64.
  EXPECT_EQ(b.stemArea, (Rect{16, 63, 37, 84}));
  EXPECT_EQ(b.rect, (Rect{-116, 0, 16, 84}));
}

TEST(ProgramBalloonContent, IsTheHeaderBesideTheOnePictureOfItsList) {
  const BalloonContentSettings program = ProgramBalloonContent();
  EXPECT_EQ(program.options, HintOption::ShowHeader | HintOption::ShowIcon);
  EXPECT_FALSE(program.options.has(HintOption::PlaySound));
  EXPECT_EQ(program.header, "Tarnwick");
  EXPECT_EQ(program.icon, IconKind::Custom);
  EXPECT_EQ(program.imageIndex, 0);
  EXPECT_EQ(program.imageCount, 1);
  EXPECT_EQ(program.pictureSize, (Size{32, 32}));
  EXPECT_EQ(program.position, BalloonPosition::Auto);
}

TEST(MeasureBalloon, TextsAreMeasuredWrappedAtTheMaximumWidth) {
  std::vector<std::pair<std::string, int>> asked;
  MeasureBalloon(ProgramBalloonContent(), "message", 777, 32,
                 [&](BalloonText, const std::string& text, int maxWidth) {
                   asked.emplace_back(text, maxWidth);
                   return Size{10, 10};
                 });
  // The header is measured first and the message second, both with the same maximum width.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], std::make_pair(std::string("Tarnwick"), 777));
  EXPECT_EQ(asked[1], std::make_pair(std::string("message"), 777));
}

TEST(MeasureBalloon, IconAndHeaderFollowTheSettings) {
  struct Case {
    const char* name;
    void (*change)(BalloonContentSettings&);
    bool hasIcon, hasHeader;
    Size iconSize;
  } cases[] = {
      {"as on the form", [](BalloonContentSettings&) {}, true, true, {32, 32}},
      {"no icon option",
       [](BalloonContentSettings& s) { s.options = HintOption::ShowHeader; },
       false,
       true,
       {32, 32}},
      {"no header option",
       [](BalloonContentSettings& s) { s.options = HintOption::ShowIcon; },
       true,
       false,
       {32, 32}},
      {"empty header", [](BalloonContentSettings& s) { s.header.clear(); }, true, false, {32, 32}},
      {"icon kind None",
       [](BalloonContentSettings& s) { s.icon = IconKind::None; },
       false,
       true,
       {0, 0}},
      {"custom without an image",
       [](BalloonContentSettings& s) { s.imageIndex = -1; },
       false,
       true,
       {16, 16}},
      {"custom image past the list",
       [](BalloonContentSettings& s) { s.imageIndex = 1; },
       true,
       true,
       {16, 16}},
      {"custom without a list",
       [](BalloonContentSettings& s) { s.imageCount = 0; },
       true,
       true,
       {16, 16}},
      {"a system icon",
       [](BalloonContentSettings& s) { s.icon = IconKind::Warning; },
       true,
       true,
       {16, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BalloonContentSettings s = ProgramBalloonContent();
    c.change(s);
    const BalloonLayout b = MeasureBalloon(s, "text", 1280, 32, FixedSizes({60, 16}, {40, 13}));
    EXPECT_EQ(b.hasIcon, c.hasIcon);
    EXPECT_EQ(b.hasHeader, c.hasHeader);
    EXPECT_EQ(b.iconSize, c.iconSize);
    // 5 is the gap between the icon and the text, and 12 is the left margin either way.
    EXPECT_EQ(b.messageArea.left, c.hasIcon ? 12 + c.iconSize.width + 5 : 12);
  }
}

// The picture drawn at the icon's place agrees with the size the layout gave it.
TEST(ChooseBalloonIcon, TheListsPictureOrTheSystemsIconOfTheKind) {
  const struct {
    const char* name;
    IconKind icon;
    int imageIndex;
    int imageCount;
    BalloonIconChoice expected;
  } cases[] = {
      {"the program's", IconKind::Custom, 0, 1, {0, IconKind::None}},
      {"the list's last", IconKind::Custom, 2, 3, {2, IconKind::None}},
      {"past the list", IconKind::Custom, 1, 1, {std::nullopt, IconKind::Information}},
      {"no list", IconKind::Custom, 0, 0, {std::nullopt, IconKind::Information}},
      {"no image", IconKind::Custom, -1, 1, {std::nullopt, IconKind::Information}},
      {"a system icon beside a list", IconKind::Warning, 0, 1, {std::nullopt, IconKind::Warning}},
      {"none", IconKind::None, 0, 1, {std::nullopt, IconKind::None}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BalloonContentSettings s = ProgramBalloonContent();
    s.icon = c.icon;
    s.imageIndex = c.imageIndex;
    s.imageCount = c.imageCount;
    EXPECT_EQ(ChooseBalloonIcon(s), c.expected);
  }
}

TEST(IsMultiLineMessage, NeedsABreakFollowedByMoreText) {
  struct Case {
    std::string text;
    bool multi;
  } cases[] = {
      {"", false},
      {"one line", false},
      {"one\n", false},
      {"one\r\n", false},
      {"one\r", false},
      {"one\v", false},
      {"a\nb", true},
      {"a\r\nb", true},
      {"a\rb", true},
      {"a\r\n\n", true},
      {"a\vb", true},
      {"a\fb", true},
      {"\nb", true},
      {"a\xE2\x80\xA8"
       "b",
       true},
      {"a\xE2\x80\xA9"
       "b",
       true},
      {"a\xE2\x80\xA9", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsMultiLineMessage(c.text), c.multi);
  }
}

}  // namespace
}  // namespace tarnwick::ui
