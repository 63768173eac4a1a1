// The History window's chart of a folder's size over time, without a toolkit: the range of sizes
// and of dates it shows, its ticks with their texts, and where each survey's point lies. Each
// window draws the frame, a line across at each size tick, the texts, and the points joined in
// order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/regional_settings.h"
#include "history/survey_record.h"
#include "platform/platform.h"
#include "ui/geometry.h"

namespace tarnwick::ui {

struct ChartValue {
  history::UtcSeconds time = 0;
  std::uint64_t bytes = 0;
};

struct ChartTick {
  int position = 0;  // y of a size tick, x of a date tick
  std::string text;
  friend bool operator==(const ChartTick&, const ChartTick&) = default;
};

// Pixel sizes of the window's font, measured by the window.
struct ChartFont {
  std::function<int(const std::string&)> textWidth;
  int lineHeight = 13;
};

struct HistoryChart {
  Rect plot;  // the frame; every point lies inside it
  // Sizes from the bottom up, their texts right-aligned to end `labelGap` left of the frame and
  // centred on their line.
  std::vector<ChartTick> sizeTicks;
  // Dates from left to right, their texts centred on their x, `labelGap` below the frame.
  std::vector<ChartTick> dateTicks;
  // The surveys, oldest first; a line joins each to the next.
  std::vector<Point> points;
  // A dot on each point only where the points stand apart; a thousand surveys make a line.
  bool dots = false;
  std::uint64_t low = 0, high = 0;          // sizes at the frame's bottom and top
  history::UtcSeconds first = 0, last = 0;  // times at the points' left and right
};

inline constexpr int ChartLabelGap = 6;

// The chart of `values` (oldest first) in `area`, sizes and dates in the regional settings.
// Empty but for its frame when there is no value.
HistoryChart LayOutChart(const std::vector<ChartValue>& values, const Rect& area,
                         const ChartFont& font, platform::Platform& platform,
                         const RegionalSettings& settings);

// The size between two ticks, about `span / wanted` and never 0: 1, 2, 2.5 or 5 times a power of
// ten of the unit (1024ⁿ bytes) that `top` is shown in, so that the ticks read "512 MB", "1 GB",
// "1.5 GB" rather than "500 MB", "1000 MB", "1.46 GB".
std::uint64_t SizeStep(std::uint64_t span, std::uint64_t top, int wanted);

}  // namespace tarnwick::ui
