// The lowest row a cursor shows, from its masks and colour picture as the system gives them.
#include "ui/cursor_shape.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tarnwick::ui {
namespace {

// Mask pixels as a top-down 32-bit copy of a one-bit mask gives them: set bits white, clear black.
constexpr std::uint32_t Set = 0x00FFFFFFu;
constexpr std::uint32_t Clear = 0x00000000u;

using Pixels = std::vector<std::pair<int, int>>;

RgbaPicture Picture(int width, int height, std::uint32_t fill, const Pixels& marked,
                    std::uint32_t mark) {
  RgbaPicture picture(width, height, fill);
  for (const auto& [x, y] : marked) picture.setPixel(x, y, mark);
  return picture;
}

TEST(LowestVisibleCursorRow, EachKindShowsWhereItsPicturesSay) {
  struct Case {
    const char* name;
    CursorKind kind;
    Pixels andClear;      // mask pixels that are clear
    Pixels xorSet;        // monochrome: XOR pixels that are set (rows of the cursor)
    bool colourGiven;     // colour: the system gave the colour picture
    Pixels colourOpaque;  // colour: pixels whose alpha is not 0
    int expected;
  };
  const Case cases[] = {
      {"colour by its alpha", CursorKind::Colour, {}, {}, true, {{1, 2}, {3, 0}}, 2},
      {"colour by a clear AND bit", CursorKind::Colour, {{0, 3}}, {}, true, {{1, 1}}, 3},
      {"colour shows nothing", CursorKind::Colour, {}, {}, true, {}, -1},
      {"colour picture not given: the mask alone",
       CursorKind::Colour,
       {{2, 1}},
       {},
       false,
       {{1, 3}},
       1},
      {"monochrome by its XOR mask", CursorKind::Monochrome, {}, {{0, 2}}, false, {}, 2},
      {"monochrome by its AND mask", CursorKind::Monochrome, {{3, 3}}, {{0, 1}}, false, {}, 3},
      {"monochrome shows nothing", CursorKind::Monochrome, {}, {}, false, {}, -1},
      {"the top row", CursorKind::Monochrome, {}, {{3, 0}}, false, {}, 0},
  };
  constexpr int Size = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool monochrome = c.kind == CursorKind::Monochrome;
    RgbaPicture mask = Picture(Size, monochrome ? 2 * Size : Size, Set, c.andClear, Clear);
    if (monochrome) {
      // The XOR half starts all clear below the AND half.
      for (int y = Size; y < 2 * Size; ++y)
        for (int x = 0; x < Size; ++x) mask.setPixel(x, y, Clear);
      for (const auto& [x, y] : c.xorSet) mask.setPixel(x, y + Size, Set);
    }
    const RgbaPicture colour = Picture(Size, Size, 0x00FFFFFFu, c.colourOpaque, 0xFF000000u);
    EXPECT_EQ(LowestVisibleCursorRow(c.kind, mask, c.colourGiven ? &colour : nullptr), c.expected);
  }
}

}  // namespace
}  // namespace tarnwick::ui
