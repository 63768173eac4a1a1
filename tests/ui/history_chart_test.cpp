// The History window's chart: the sizes and dates it spans, its ticks and texts in the regional
// settings, and where the points lie, for the shapes of history that trip a chart up.
#include "ui/history_chart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/fake/fake_platform.h"

namespace tarnwick::ui {
namespace {

constexpr std::uint64_t KB = 1024, MB = KB * 1024, GB = MB * 1024;
constexpr history::UtcSeconds Day = 86400;
// 2026-12-01 00:00:00 UTC.
constexpr history::UtcSeconds December1 = 1796083200;

TEST(SizeStepTest, StepsReadAsRoundSizesOfTheTopsUnit) {
  const struct {
    std::uint64_t span, top;
    int wanted;
    std::uint64_t step;
  } cases[] = {
      {GB, GB + GB / 2, 4, 256 * MB},  // a quarter of the top's unit, not 250 MB
      {600 * MB, 600 * MB, 1, GB},     // past half the next unit: that unit
      {10 * MB, 900 * MB, 5, 2 * MB},
      {3, 10, 4, 1},  // never below a byte
      {0, 0, 4, 1},
      {5 * KB, 5 * KB, 2, 2 * KB + KB / 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.span) + " over " + std::to_string(c.wanted));
    EXPECT_EQ(SizeStep(c.span, c.top, c.wanted), c.step);
  }
}

class HistoryChartTest : public ::testing::Test {
 protected:
  HistoryChartTest() {
    settings.decimalSeparator = ',';
    settings.shortDatePattern = "dd.MM.yyyy";
    settings.dateSeparator = ".";
    font.lineHeight = 12;
    font.textWidth = [](const std::string& text) { return 6 * static_cast<int>(text.size()); };
  }
  HistoryChart layOut(const std::vector<ChartValue>& values, int width = 600) {
    return LayOutChart(values, area(width), font, *fake, settings);
  }
  static Rect area(int width) { return Rect::fromSize(10, 20, width, 300); }
  static std::vector<std::string> texts(const std::vector<ChartTick>& ticks) {
    std::vector<std::string> out;
    for (const ChartTick& tick : ticks) out.push_back(tick.text);
    return out;
  }

  // Every point in the frame, the size ticks from the bottom up with their texts clear of the
  // frame, the date ticks in order and apart by more than their texts.
  void expectSound(const HistoryChart& chart, int width) {
    for (const Point& point : chart.points) {
      EXPECT_GE(point.x, chart.plot.left);
      EXPECT_LE(point.x, chart.plot.right);
      EXPECT_GE(point.y, chart.plot.top);
      EXPECT_LE(point.y, chart.plot.bottom);
    }
    ASSERT_GE(chart.sizeTicks.size(), 2u);
    EXPECT_EQ(chart.sizeTicks.front().position, chart.plot.bottom);
    EXPECT_EQ(chart.sizeTicks.back().position, chart.plot.top);
    for (std::size_t i = 0; i < chart.sizeTicks.size(); ++i) {
      EXPECT_LE(area(width).left + font.textWidth(chart.sizeTicks[i].text) + ChartLabelGap,
                chart.plot.left);
      if (i > 0) {
        EXPECT_LT(chart.sizeTicks[i].position, chart.sizeTicks[i - 1].position);
      }
    }
    for (std::size_t i = 1; i < chart.dateTicks.size(); ++i)
      EXPECT_GT(chart.dateTicks[i].position - chart.dateTicks[i - 1].position,
                font.textWidth(chart.dateTicks[i].text));
    // Each date's text, centred on its tick, lies whole inside the area: none is cut at its ends.
    for (const ChartTick& tick : chart.dateTicks) {
      const int textWidth = font.textWidth(tick.text);
      EXPECT_GE(tick.position - textWidth / 2, area(width).left) << tick.text;
      EXPECT_LE(tick.position + (textWidth + 1) / 2, area(width).right) << tick.text;
    }
    EXPECT_GE(chart.plot.bottom + ChartLabelGap + font.lineHeight, area(width).bottom - 1);
  }

  std::shared_ptr<platform::FakePlatform> fake = platform::FakePlatform::Posix();
  RegionalSettings settings;
  ChartFont font;
};

TEST_F(HistoryChartTest, ThreeSurveysLieBetweenRoundSizesAndTheirDates) {
  const std::vector<ChartValue> values{
      {December1, GB}, {December1 + 7 * Day, GB + GB / 2}, {December1 + 14 * Day, GB + GB / 4}};
  const HistoryChart chart = layOut(values);
  expectSound(chart, 600);
  EXPECT_LE(chart.low, GB);
  EXPECT_GE(chart.high, GB + GB / 2);
  EXPECT_THAT(texts(chart.sizeTicks), ::testing::Contains("1,5 GB"));
  // The oldest at the left, the newest at the right, the largest highest.
  EXPECT_EQ(chart.points[0].x, chart.plot.left + 4);
  EXPECT_EQ(chart.points[2].x, chart.plot.right - 4);
  EXPECT_LT(chart.points[1].y, chart.points[2].y);
  EXPECT_LT(chart.points[2].y, chart.points[0].y);
  // Local dates in the regional pattern, first and last at the surveys' midnights.
  ASSERT_FALSE(chart.dateTicks.empty());
  EXPECT_EQ(chart.dateTicks.front().text, "01.12.2026");
  EXPECT_EQ(chart.dateTicks.front().position, chart.points[0].x);
  EXPECT_EQ(chart.dateTicks.back().text, "15.12.2026");
}

TEST_F(HistoryChartTest, DatesAreThoseOfTheLocalZone) {
  // 20:00 UTC is the next day's 05:00 nine hours east; the day shown runs midnight to midnight
  // local time.
  fake->utcOffsetSeconds = 9 * 3600;
  const HistoryChart chart = layOut({{December1 + 20 * 3600, 4 * MB}});
  expectSound(chart, 600);
  ASSERT_FALSE(chart.dateTicks.empty());
  EXPECT_EQ(chart.dateTicks.front().text, "02.12.2026");
  EXPECT_EQ(chart.first, December1 + Day - 9 * 3600);
  EXPECT_EQ(chart.last, chart.first + Day);
}

TEST_F(HistoryChartTest, ShapesThatTripAChartUp) {
  const std::uint64_t huge = std::numeric_limits<std::uint64_t>::max() / 2 + 12345;
  const struct {
    const char* name;
    std::vector<ChartValue> values;
    int width;
  } cases[] = {
      {"one survey", {{December1, 3 * GB}}, 600},
      {"a size that never changed", {{December1, 700 * MB}, {December1 + Day, 700 * MB}}, 600},
      {"an empty folder", {{December1, 0}, {December1 + 3 * Day, 0}}, 600},
      {"from nothing to past 2^63 bytes", {{December1, 0}, {December1 + 30 * Day, huge}}, 600},
      {"two surveys in the same second", {{December1, 5 * KB}, {December1, 9 * KB}}, 600},
      {"three years of daily surveys in a narrow chart", {}, 240},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ChartValue> values = c.values;
    if (values.empty())
      for (int day = 0; day < 3 * 365; ++day)
        values.push_back({December1 + day * Day, GB + static_cast<std::uint64_t>(day) * MB});
    const HistoryChart chart = layOut(values, c.width);
    expectSound(chart, c.width);
    EXPECT_EQ(chart.points.size(), values.size());
    EXPECT_LT(chart.low, chart.high);
    if (values.front().bytes == values.back().bytes && values.front().bytes > 0) {
      // A flat line runs through the middle, not along the frame.
      EXPECT_GT(chart.points[0].y, chart.plot.top);
      EXPECT_LT(chart.points[0].y, chart.plot.bottom);
    }
  }
}

TEST_F(HistoryChartTest, NoValueLeavesAFrameAlone) {
  const HistoryChart chart = layOut({});
  EXPECT_FALSE(chart.plot.isEmpty());
  EXPECT_TRUE(chart.sizeTicks.empty());
  EXPECT_TRUE(chart.dateTicks.empty());
  EXPECT_TRUE(chart.points.empty());
}

// Each point gets a dot while there are no more points than the frame has six pixels; past that
// the dots would merge into a smear, and the line alone shows the shape.
TEST_F(HistoryChartTest, DotsOnlyWhereThePointsStandApart) {
  const auto surveys = [](std::size_t count) {
    std::vector<ChartValue> values;
    for (std::size_t i = 0; i < count; ++i)
      values.push_back(
          {December1 + static_cast<history::UtcSeconds>(i) * Day, (i % 2 == 0 ? 1 : 2) * MB});
    return values;
  };
  for (const int width : {600, 130}) {
    SCOPED_TRACE(width);
    const auto room = static_cast<std::size_t>(layOut(surveys(2), width).plot.width() / 6);
    ASSERT_GT(room, 2u);
    EXPECT_TRUE(layOut(surveys(2), width).dots);
    EXPECT_TRUE(layOut(surveys(room), width).dots);
    EXPECT_FALSE(layOut(surveys(room + 1), width).dots);
  }
}

}  // namespace
}  // namespace tarnwick::ui
