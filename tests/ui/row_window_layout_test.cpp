// Where the Windows shell places the parts of the windows a row opens: at the design size, at
// another resolution's scale, and squeezed below their smallest sizes, where nothing may turn
// negative or overlap what comes before it.
#include "ui/row_window_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "ui/main_window_layout.h"

namespace tarnwick::ui {
namespace {

// The scale of a text height: 13 at 96 dpi, 21 at 144 dpi with Tahoma.
DesignScale AtTextHeight(int textHeight) {
  return [textHeight](int pixels) { return ScaleToTextHeight(pixels, textHeight); };
}

bool NotNegative(const Rect& r) { return r.width() >= 0 && r.height() >= 0; }

TEST(RowWindowLayout, LargestItemsAtTheDesignSizeShareTheHeightBetweenTheLists) {
  const LargestItemsPlaces places = PlaceLargestItems({540, 470}, {true, true}, AtTextHeight(13));
  EXPECT_EQ(places.heading, (Rect{8, 8, 532, 24}));
  EXPECT_EQ(places.sections[0].heading, (Rect{8, 34, 532, 50}));
  EXPECT_EQ(places.sections[0].body, (Rect{8, 53, 532, 243}));
  EXPECT_EQ(places.sections[1].heading, (Rect{8, 253, 532, 269}));
  EXPECT_EQ(places.sections[1].body, (Rect{8, 272, 532, 462}));
}

TEST(RowWindowLayout, LargestItemsKeepTheirMarginsAndOrderAtEverySize) {
  const struct {
    Size client;
    std::array<bool, 2> listed;
    int textHeight;
  } cases[] = {
      {{540, 471}, {true, true}, 13},    // an odd height: the last list takes the pixel left
      {{540, 470}, {false, true}, 13},   // no folders: a line says so, the files take the rest
      {{540, 470}, {true, false}, 13},   // no files
      {{873, 760}, {true, true}, 21},    // 144 dpi
      {{300, 220}, {true, true}, 13},    // the smallest size
      {{300, 220}, {false, false}, 13},  // nothing listed at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.client << " listed " << c.listed[0] << c.listed[1]
                                      << " text height " << c.textHeight);
    const DesignScale scale = AtTextHeight(c.textHeight);
    const int margin = scale(8);
    const LargestItemsPlaces places = PlaceLargestItems(c.client, c.listed, scale);
    int above = places.heading.bottom;
    for (std::size_t section = 0; section < 2; ++section) {
      const auto& placed = places.sections[section];
      for (const Rect& r : {placed.heading, placed.body}) {
        EXPECT_EQ(r.left, margin);
        EXPECT_EQ(c.client.width - r.right, margin) << "the same margin on both sides";
        EXPECT_GE(r.top, above) << "below what comes before it";
        above = r.bottom;
      }
      // An empty section's line is as high as a heading.
      if (!c.listed[section]) {
        EXPECT_EQ(placed.body.height(), placed.heading.height());
      }
    }
    if (c.listed[0] || c.listed[1]) {
      EXPECT_EQ(c.client.height - places.sections[1].body.bottom, margin)
          << "the lists take the height down to the margin";
    }
    if (c.listed[0] && c.listed[1]) {
      const int difference = places.sections[1].body.height() - places.sections[0].body.height();
      EXPECT_GE(difference, 0);
      EXPECT_LE(difference, 1);
    }
  }
}

TEST(RowWindowLayout, HistorySplitsTheRoomBetweenTheChartAndTheLists) {
  const Size client{680, 540};
  const HistoryPlaces places = PlaceHistory(client, 21, AtTextHeight(13));
  EXPECT_EQ(places.heading, (Rect{8, 8, 672, 24}));
  // Two fifths of what the heading leaves for the chart.
  EXPECT_EQ(places.chart, (Rect{8, 28, 672, 28 + (524 - 16 - 4) * 2 / 5}));
  EXPECT_EQ(places.surveys.left, 8);
  EXPECT_EQ(places.surveys.top, places.chart.bottom + 8);
  EXPECT_EQ(places.surveys.bottom, client.height - 8);
  EXPECT_EQ(places.growth.left - places.surveys.right, 8);
  EXPECT_EQ(places.growth.right, client.width - 8);
  EXPECT_EQ(places.growth.bottom, client.height - 8);
  EXPECT_LE(std::abs(places.surveys.width() - places.growth.width()), 1);
  // The period's title stands centred beside the closed drop-down list, which ends at the edge.
  EXPECT_EQ(places.growthTitle.top - places.period.top, (21 - 16) / 2);
  EXPECT_EQ(places.period.left, places.growthTitle.right);
  EXPECT_EQ(places.period.right, client.width - 8);
  EXPECT_EQ(places.growthHeading.top, places.period.top + 21 + 4);
  EXPECT_EQ(places.growth.top, places.growthHeading.bottom + 4);
}

TEST(RowWindowLayout, MapLeavesTheMiddleToTheMapBetweenItsLines) {
  const Size client{900, 640};
  const MapPlaces places = PlaceMap(client, AtTextHeight(13));
  EXPECT_EQ(places.colouring, (Rect{752, 8, 892, 8 + 22 + 120}));
  EXPECT_EQ(places.breadcrumb, (Rect{8, 8, 746, 30}));
  EXPECT_EQ(places.legend, (Rect{8, 616, 892, 632}));
  EXPECT_EQ(places.pointed, (Rect{8, 598, 892, 614}));
  EXPECT_EQ(places.map, (Rect{8, 36, 892, 592}));
}

TEST(RowWindowLayout, SqueezedWindowsGiveNoNegativeBoxes) {
  for (const Size client : {Size{0, 0}, Size{10, 10}, Size{120, 40}, Size{40, 300}}) {
    SCOPED_TRACE(client);
    for (const int textHeight : {13, 21}) {
      SCOPED_TRACE(textHeight);
      const DesignScale scale = AtTextHeight(textHeight);
      const LargestItemsPlaces largest = PlaceLargestItems(client, {true, true}, scale);
      for (const Rect& r : {largest.heading, largest.sections[0].heading, largest.sections[0].body,
                            largest.sections[1].heading, largest.sections[1].body})
        EXPECT_TRUE(NotNegative(r)) << r;
      const HistoryPlaces history = PlaceHistory(client, scale(21), scale);
      for (const Rect& r : {history.heading, history.chart, history.surveys, history.growthTitle,
                            history.period, history.growthHeading, history.growth})
        EXPECT_TRUE(NotNegative(r)) << r;
      const MapPlaces map = PlaceMap(client, scale);
      for (const Rect& r : {map.breadcrumb, map.colouring, map.map, map.pointed, map.legend})
        EXPECT_TRUE(NotNegative(r)) << r;
      EXPECT_GE(map.map.top, map.breadcrumb.bottom) << "the map never climbs over the breadcrumb";
    }
  }
}

}  // namespace
}  // namespace tarnwick::ui
