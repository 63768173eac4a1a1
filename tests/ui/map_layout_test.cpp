// The map's rectangles by their properties: areas in proportion to bytes, siblings apart, every
// tile inside its parent, the picture covered once, shapes near square, and the point-to-tile
// test agreeing with what is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>

#include "tests/ui/map_tree.h"
#include "ui/map_image.h"
#include "ui/map_layout.h"

namespace tarnwick::ui {
namespace {

double Aspect(const MapRect& r) {
  return std::max(r.width(), r.height()) / std::min(r.width(), r.height());
}

bool Overlap(const Rect& a, const Rect& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) &&
         std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

bool Within(const Rect& inner, const Rect& outer) {
  return inner.isEmpty() || (inner.left >= outer.left && inner.top >= outer.top &&
                             inner.right <= outer.right && inner.bottom <= outer.bottom);
}

struct SquarifyCase {
  const char* name;
  std::vector<double> sizes;
  MapRect within;
  // The mean aspect ratio, weighted by area, must stay below this: what the eye sees of a tile
  // is its area, and a few slivers in the last strip are the price the algorithm accepts.
  double meanAspect;
};

std::vector<double> Descending(std::vector<double> sizes) {
  std::sort(sizes.rbegin(), sizes.rend());
  return sizes;
}

std::vector<SquarifyCase> SquarifyCases() {
  std::mt19937 rng(7);
  std::vector<double> uniform, spread, oneHuge{1e6};
  for (int i = 0; i < 100; ++i) uniform.push_back(1 + rng() % 1000);
  for (int i = 0; i < 300; ++i) spread.push_back(std::pow(2.0, rng() % 24));
  for (int i = 0; i < 200; ++i) oneHuge.push_back(1);
  return {
      {"equal in a square", std::vector<double>(16, 5.0), {0, 0, 400, 400}, 1.01},
      {"the paper's example", {6, 6, 4, 3, 2, 2, 1}, {0, 0, 6, 4}, 2.0},
      {"uniform", Descending(uniform), {0, 0, 800, 600}, 1.6},
      {"six orders of magnitude", Descending(spread), {10, 20, 1930, 1100}, 2.5},
      {"one huge and many tiny", oneHuge, {0, 0, 1024, 768}, 3.0},
      {"a strip", Descending(uniform), {0, 0, 2000, 12}, 2.5},
      {"one", {42}, {3, 4, 103, 54}, 2.01},
  };
}

TEST(Squarify, FillsTheRectangleWithAreasInProportionAndNoOverlap) {
  for (const SquarifyCase& c : SquarifyCases()) {
    SCOPED_TRACE(c.name);
    const std::vector<MapRect> rects = Squarify(c.sizes, c.within);
    ASSERT_EQ(rects.size(), c.sizes.size());
    const double total = std::accumulate(c.sizes.begin(), c.sizes.end(), 0.0);
    const double area = c.within.width() * c.within.height();
    double covered = 0;
    double aspects = 0;
    for (std::size_t i = 0; i < rects.size(); ++i) {
      const MapRect& r = rects[i];
      EXPECT_NEAR(r.width() * r.height(), area * c.sizes[i] / total, area * 1e-9) << i;
      EXPECT_GE(r.left, c.within.left - 1e-9);
      EXPECT_GE(r.top, c.within.top - 1e-9);
      EXPECT_LE(r.right, c.within.right + 1e-9);
      EXPECT_LE(r.bottom, c.within.bottom + 1e-9);
      for (std::size_t j = 0; j < i; ++j) {
        const MapRect& o = rects[j];
        const double w = std::min(r.right, o.right) - std::max(r.left, o.left);
        const double h = std::min(r.bottom, o.bottom) - std::max(r.top, o.top);
        EXPECT_FALSE(w > 1e-9 && h > 1e-9) << i << " overlaps " << j;
      }
      covered += r.width() * r.height();
      aspects += Aspect(r) * r.width() * r.height();
    }
    EXPECT_NEAR(covered, area, area * 1e-9);
    EXPECT_LT(aspects / area, c.meanAspect);
  }
}

struct MapCase {
  unsigned seed;
  Size size;
};

class MapLayoutProperties : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapLayoutProperties, TilesNestCoverThePictureOnceAndTakeTheirShare) {
  const MapCase c = GetParam();
  const FolderMap map = testing::RandomMap(c.seed);
  const MapLayout layout = LayOutMap(map, 0, c.size);
  ASSERT_FALSE(layout.tiles.empty());
  const double scale = static_cast<double>(c.size.width) * c.size.height /
                       static_cast<double>(map.directory(0).bytes);
  std::vector<int> cover(static_cast<std::size_t>(c.size.width) * c.size.height, 0);
  for (std::size_t t = 0; t < layout.tiles.size(); ++t) {
    const MapTile& tile = layout.tiles[t];
    const Rect pixels = tile.rect.pixels();
    // Rounding moves each edge by half a pixel at most.
    EXPECT_NEAR(pixels.width() * pixels.height(), static_cast<double>(tile.bytes) * scale,
                pixels.width() + pixels.height() + 1.0)
        << "tile " << t;
    if (tile.parent >= 0) {
      const MapTile& parent = layout.tiles[static_cast<std::size_t>(tile.parent)];
      EXPECT_TRUE(Within(pixels, parent.rect.pixels())) << "tile " << t;
      EXPECT_EQ(tile.depth, parent.depth + 1);
      // Only the small ones together may be smaller than a pixel or two.
      if (tile.kind != TileKind::Small) {
        EXPECT_GE(tile.rect.width() * tile.rect.height(), kSmallestTileArea) << "tile " << t;
      }
    }
    for (std::uint32_t a = tile.firstChild; a < tile.firstChild + tile.childCount; ++a)
      for (std::uint32_t b = tile.firstChild; b < a; ++b)
        EXPECT_FALSE(Overlap(layout.tiles[a].rect.pixels(), layout.tiles[b].rect.pixels()))
            << a << " and " << b;
    if (!layout.leaf(t)) continue;
    for (int y = pixels.top; y < pixels.bottom; ++y)
      for (int x = pixels.left; x < pixels.right; ++x)
        ++cover[static_cast<std::size_t>(y) * c.size.width + x];
    // The point-to-tile test finds the tile that is drawn there.
    if (!pixels.isEmpty()) {
      const Point centre{(pixels.left + pixels.right) / 2, (pixels.top + pixels.bottom) / 2};
      EXPECT_EQ(TileAt(layout, centre), static_cast<int>(t)) << centre;
    }
  }
  EXPECT_EQ(std::count(cover.begin(), cover.end(), 1), static_cast<long>(cover.size()));
  EXPECT_EQ(TileAt(layout, {-1, 0}), -1);
  EXPECT_EQ(TileAt(layout, {c.size.width, c.size.height - 1}), -1);
}

INSTANTIATE_TEST_SUITE_P(RandomTrees, MapLayoutProperties,
                         ::testing::Values(MapCase{1, {800, 600}}, MapCase{2, {1920, 1080}},
                                           MapCase{3, {37, 1000}}, MapCase{4, {5, 5}},
                                           MapCase{5, {640, 480}}, MapCase{6, {1, 300}},
                                           MapCase{7, {1000, 1000}}));

TEST(MapLayout, TilesTooSmallToDrawAreOneTileAndTheRestOfTheFilesAnother) {
  FolderMap::Builder builder("/f", '/');
  // 1000 files of 1 byte next to one of a million; 5 more files than the two listed.
  builder.add(0, "", 1'000'000 + 1000 + 700, 1007);
  builder.addFile("big.iso", 1'000'000);
  builder.addFile("notes.txt", 700);
  for (int i = 0; i < 1000; ++i) builder.add(0, std::string("d").append(std::to_string(i)), 1, 1);
  const FolderMap map = std::move(builder).finish();
  const MapLayout layout = LayOutMap(map, 0, {200, 100});
  std::vector<std::pair<TileKind, std::uint64_t>> tiles;
  for (std::size_t t = 1; t < layout.tiles.size(); ++t)
    tiles.emplace_back(layout.tiles[t].kind, layout.tiles[t].bytes);
  // The rest of the files takes a tile of its own; the 1-byte directories go together.
  const std::vector<std::pair<TileKind, std::uint64_t>> expected{{TileKind::File, 1'000'000},
                                                                 {TileKind::OtherFiles, 1000},
                                                                 {TileKind::File, 700},
                                                                 {TileKind::Small, 1000}};
  EXPECT_EQ(tiles, expected);
  EXPECT_EQ(TileName(map, layout.tiles[2]), "(1005 files)");
  EXPECT_EQ(TileName(map, layout.tiles[4]), "(1000 small items)");
}

TEST(MapLayout, ShowsAnyDirectoryAsTheWholePicture) {
  const FolderMap map = testing::RandomMap(11);
  for (std::uint32_t d = 0; d < map.directories().size(); d += 7) {
    SCOPED_TRACE(d);
    const MapLayout layout = LayOutMap(map, d, {300, 200});
    ASSERT_FALSE(layout.tiles.empty());
    EXPECT_EQ(layout.tiles[0].bytes, map.directory(d).bytes);
    EXPECT_EQ(layout.tiles[0].rect.pixels(), (Rect{0, 0, 300, 200}));
  }
  EXPECT_TRUE(LayOutMap(map, 0, {0, 200}).tiles.empty());
  EXPECT_TRUE(LayOutMap(FolderMap(), 0, {300, 200}).tiles.empty());
}

TEST(MapImage, TheSameMapGivesTheSamePicture) {
  const FolderMap map = testing::RandomMap(3);
  const MapColours colours(map, MapColouring::ByKind, nullptr);
  const RgbaPicture picture = DrawMap(LayOutMap(map, 0, {640, 480}), colours);
  const RgbaPicture again = DrawMap(LayOutMap(map, 0, {640, 480}), colours);
  ASSERT_EQ(picture.width(), 640);
  ASSERT_EQ(picture.height(), 480);
  EXPECT_TRUE(std::equal(picture.data(), picture.data() + 640 * 480, again.data()));
}

TEST(MapImage, ATileIsACushionLitFromTheUpperLeft) {
  FolderMap::Builder builder("/f", '/');
  builder.add(0, "", 100, 1);
  builder.addFile("one.txt", 100);
  const FolderMap map = std::move(builder).finish();
  const MapColours colours(map, MapColouring::ByKind, nullptr);
  const RgbaPicture picture = DrawMap(LayOutMap(map, 0, {200, 100}), colours);
  const auto light = [&picture](int x, int y) {
    const Rgb c = ColourOf(picture.pixel(x, y));
    return c.red + c.green + c.blue;
  };
  EXPECT_GT(light(50, 25), light(150, 75));   // the upper left quarter against the lower right
  EXPECT_GT(light(100, 50), light(199, 99));  // the middle against the lower right corner
  EXPECT_GT(light(100, 50), light(100, 99));  // and against the middle of the lower edge
  // The colour is the tile's kind, shaded: the blue of documents stays the strongest channel.
  const Rgb middle = ColourOf(picture.pixel(100, 50));
  EXPECT_GT(middle.blue, middle.red);
}

}  // namespace
}  // namespace tarnwick::ui
