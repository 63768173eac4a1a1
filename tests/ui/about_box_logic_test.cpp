// The About window's answers to the pointer, as both windows follow them: the hand, the link's
// colours, the check mark's shift, the clicks, and the control under a point.
#include "ui/about_box_logic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::ui {
namespace {

using enum AboutControl;

constexpr const char* kAddress = "https://example.test/";

// Records what the logic asks of the window.
class RecordingView : public AboutBoxView {
 public:
  void controlChanged(AboutControl control, const Rect& was) override {
    changed.push_back({control, was});
  }
  void openLink(const std::string& target) override { opened.push_back(target); }
  void closeWindow() override { ++closes; }

  struct Change {
    AboutControl control;
    Rect was;
  };
  std::vector<Change> changed;
  std::vector<std::string> opened;
  int closes = 0;
};

class AboutBoxLogicTest : public ::testing::Test {
 protected:
  RecordingView view_;
  AboutBoxLogic logic_{view_, kAddress};
};

constexpr Rect CheckMarkAtRest = Rect::fromSize(128, 233, 48, 48);
constexpr Rect CheckMarkShifted = Rect::fromSize(130, 235, 48, 48);

// A pointer's path over the controls (none: over no control), and how the window looks after it.
TEST_F(AboutBoxLogicTest, LookFollowsThePointersPath) {
  struct Case {
    const char* name;
    std::vector<std::optional<AboutControl>> path;
    std::optional<Rgb> link;
    std::vector<AboutControl> hands;
    Rect checkMark;
  };
  const Case cases[] = {
      {"nothing yet", {}, std::nullopt, {}, CheckMarkAtRest},
      {"over the address", {Comments}, LinkHoverColour, {Comments}, CheckMarkAtRest},
      {"off the address", {Comments, std::nullopt}, LinkIdleColour, {}, CheckMarkAtRest},
      {"address to picture", {Comments, Image1}, LinkIdleColour, {Image1}, CheckMarkAtRest},
      {"picture and off", {Image1, std::nullopt}, std::nullopt, {}, CheckMarkAtRest},
      {"moves over the mark", {image3, image3, image3}, std::nullopt, {image3}, CheckMarkShifted},
      {"mark and off", {image3, std::nullopt}, std::nullopt, {}, CheckMarkAtRest},
      {"mark to address", {image3, Comments}, LinkHoverColour, {Comments}, CheckMarkAtRest},
      {"texts and panel", {titleLabel, CreditLabel, Panel1}, std::nullopt, {}, CheckMarkAtRest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingView view;
    AboutBoxLogic logic(view, kAddress);
    for (const auto& control : c.path) logic.pointerAt(control);
    EXPECT_EQ(logic.linkColour(), c.link);
    for (int i = 0; i < AboutControlCount; ++i) {
      const auto control = static_cast<AboutControl>(i);
      const bool hand = std::find(c.hands.begin(), c.hands.end(), control) != c.hands.end();
      EXPECT_EQ(logic.cursorOf(control), hand ? AboutCursor::Hand : AboutCursor::Arrow)
          << PlaceOf(control).name;
    }
    EXPECT_EQ(logic.boxOf(image3), c.checkMark);
    EXPECT_EQ(logic.hovered(), c.path.empty() ? std::nullopt : c.path.back());
  }
}

// A system may tell of the next control before it tells that the pointer left the last one, and
// tells of a leave the logic has already answered: only a leave of the hovered control counts.
TEST_F(AboutBoxLogicTest, ALateLeaveOfAnotherControlChangesNothing) {
  logic_.pointerAt(image3);
  logic_.pointerAt(Comments);
  view_.changed.clear();
  logic_.pointerLeft(image3);
  EXPECT_TRUE(view_.changed.empty());
  EXPECT_EQ(logic_.hovered(), Comments);
  EXPECT_EQ(logic_.linkColour(), LinkHoverColour);

  logic_.pointerLeft(Comments);
  EXPECT_EQ(logic_.hovered(), std::nullopt);
  EXPECT_EQ(logic_.linkColour(), LinkIdleColour);
  logic_.pointerLeft(Comments);
  EXPECT_EQ(view_.changed.size(), 1u);
}

// Closing by the check mark leaves the pointer on it; once the window hides the mark is back and
// the next entry shifts it again. Each change names the box to draw away from.
TEST_F(AboutBoxLogicTest, TheCheckMarkIsBackAfterTheWindowHides) {
  logic_.pointerAt(image3);
  logic_.click(image3);
  EXPECT_EQ(view_.closes, 1);
  logic_.pointerGone();
  EXPECT_EQ(logic_.boxOf(image3), CheckMarkAtRest);
  logic_.pointerGone();
  logic_.pointerAt(image3);
  EXPECT_EQ(logic_.boxOf(image3), CheckMarkShifted);

  ASSERT_EQ(view_.changed.size(), 3u);
  EXPECT_EQ(view_.changed[0].was, CheckMarkAtRest);
  EXPECT_EQ(view_.changed[1].was, CheckMarkShifted);
  EXPECT_EQ(view_.changed[2].was, CheckMarkAtRest);
}

// Moving over the address again redraws nothing: a repaint per move would flicker.
TEST_F(AboutBoxLogicTest, MovesOverTheAddressRedrawItOnce) {
  for (int move = 0; move < 5; ++move) logic_.pointerAt(Comments);
  EXPECT_EQ(view_.changed.size(), 1u);
}

TEST_F(AboutBoxLogicTest, TheLinksOpenTheAddressAndTheCheckMarkCloses) {
  for (int i = 0; i < AboutControlCount; ++i) logic_.click(static_cast<AboutControl>(i));
  EXPECT_EQ(view_.opened, (std::vector<std::string>{kAddress, kAddress}));
  EXPECT_EQ(view_.closes, 1);
  EXPECT_EQ(logic_.hintOf(Comments), kAddress);
  EXPECT_EQ(logic_.hintOf(Image1), kAddress);
  EXPECT_EQ(logic_.hintOf(titleLabel), "");
}

TEST_F(AboutBoxLogicTest, ControlUnderAPointTopmostFirst) {
  const auto twice = [](int pixels) { return pixels * 2; };
  struct Case {
    const char* name;
    Point point;
    bool scaledTwice;
    std::optional<AboutControl> expected;
  };
  const Case cases[] = {
      {"the window's face", {2, 2}, false, std::nullopt},
      {"the check mark", {150, 255}, false, image3},
      {"the panel's bevel", {10, 9}, false, Panel1},
      {"the title over the panel", {150, 10}, false, titleLabel},
      {"the address", {150, 80}, false, Comments},
      // The frame lets the pointer through to the picture inside and to the panel around it.
      {"the picture inside the frame", {80 + 9, 96 + 8}, false, Image1},
      {"the frame's border", {63 + 9, 87 + 8}, false, Panel1},
      {"the picture's last pixel", {71 + 144 + 9, 95 + 104 + 8}, false, Image1},
      {"just past the picture", {71 + 145 + 9, 95 + 8}, false, Panel1},
      {"the address at twice the size", {300, 160}, true, Comments},
      {"the check mark at twice the size", {300, 510}, true, image3},
      {"past the window at twice the size", {597, 574}, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.scaledTwice ? logic_.controlAt(c.point, twice) : logic_.controlAt(c.point),
              c.expected);
  }
}

// The shifted check mark takes the pointer where it is drawn.
TEST_F(AboutBoxLogicTest, TheShiftedCheckMarkIsHitWhereItIsDrawn) {
  EXPECT_EQ(logic_.controlAt({128, 233}), image3);
  EXPECT_EQ(logic_.controlAt({176, 281}), std::nullopt);
  logic_.pointerAt(image3);
  EXPECT_EQ(logic_.controlAt({128, 233}), std::nullopt);
  EXPECT_EQ(logic_.controlAt({177, 282}), image3);
}

// The panel's bevel: the lowered rings outside, the raised ones inside; the top and left lines stop
// a pixel short so that the bottom and right ones, drawn after them, own the corners.
TEST(DoubleBevel, LoweredOutsideRaisedInsideEachRingFourLines) {
  using enum BevelShade;
  const std::vector<BevelLine> one = DoubleBevel(Rect::fromSize(10, 20, 6, 5), 1);
  const std::vector<BevelLine> expected{
      {Rect::fromSize(10, 20, 5, 1), Shadow},    {Rect::fromSize(10, 20, 1, 4), Shadow},
      {Rect::fromSize(10, 24, 6, 1), Highlight}, {Rect::fromSize(15, 20, 1, 5), Highlight},
      {Rect::fromSize(11, 21, 3, 1), Highlight}, {Rect::fromSize(11, 21, 1, 2), Highlight},
      {Rect::fromSize(11, 23, 4, 1), Shadow},    {Rect::fromSize(14, 21, 1, 3), Shadow},
  };
  EXPECT_EQ(one, expected);

  // Two rings each at 96 dpi, three at 144 dpi: the innermost ring lies that many pixels in.
  const Rect panel = Rect::fromSize(9, 8, 281, 218);
  for (int width : {2, 3}) {
    SCOPED_TRACE(width);
    const std::vector<BevelLine> lines = DoubleBevel(panel, width);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(8 * width));
    EXPECT_EQ(lines.front(), (BevelLine{Rect::fromSize(9, 8, 280, 1), Shadow}));
    EXPECT_EQ(lines[3], (BevelLine{Rect{289, 8, 290, 226}, Highlight}));
    const int in = 2 * width - 1;
    EXPECT_EQ(lines.back(), (BevelLine{Rect{290 - in - 1, 8 + in, 290 - in, 226 - in}, Shadow}));
    EXPECT_EQ(lines[4 * static_cast<std::size_t>(width)].shade, Highlight) << "the raised rings";
  }
}

}  // namespace
}  // namespace tarnwick::ui
