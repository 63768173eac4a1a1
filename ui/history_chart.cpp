#include "ui/history_chart.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "core/size_text.h"
#include "report/date_time_text.h"

namespace tarnwick::ui {

namespace {

constexpr std::int64_t kDay = 86400;

// Seconds of a local date and time counted as if it were UTC.
std::int64_t AsIfUtc(const platform::LocalTime& time) {
  using namespace std::chrono;
  const sys_days day{year_month_day{year{time.year}, month{static_cast<unsigned>(time.month)},
                                    std::chrono::day{static_cast<unsigned>(time.day)}}};
  return day.time_since_epoch().count() * kDay + time.hour * 3600 + time.minute * 60 + time.second;
}

// The moment a local date begins. The zone's offset is read at that moment, and once more where
// the first guess fell on the other side of a change to or from summer time.
history::UtcSeconds LocalMidnight(platform::Platform& platform, int year, int month, int day) {
  const std::int64_t asIfUtc = AsIfUtc({year, month, day, 0, 0, 0, 0});
  history::UtcSeconds guess = asIfUtc;
  for (int round = 0; round < 2; ++round)
    guess = asIfUtc - (AsIfUtc(platform.localTimeAt(guess)) - guess);
  return guess;
}

struct DateStep {
  int days = 0;    // a tick every so many days from the first date
  int months = 0;  // or on the first of every so many months
};
constexpr DateStep kDateSteps[] = {{1, 0}, {2, 0}, {7, 0},  {14, 0}, {0, 1},  {0, 2},
                                   {0, 3}, {0, 6}, {0, 12}, {0, 24}, {0, 60}, {0, 120}};

std::vector<history::UtcSeconds> DateTickTimes(platform::Platform& platform, DateStep step,
                                               history::UtcSeconds first,
                                               history::UtcSeconds last) {
  std::vector<history::UtcSeconds> times;
  const platform::LocalTime start = platform.localTimeAt(first);
  using namespace std::chrono;
  year_month_day date{year{start.year}, month{static_cast<unsigned>(start.month)},
                      day{static_cast<unsigned>(start.day)}};
  if (step.months > 0) {
    // The first of a month that the step divides, so that yearly ticks fall on January.
    year_month ym{date.year(), date.month()};
    while ((static_cast<int>(unsigned(ym.month())) - 1) % step.months != 0) ym += months{1};
    date = ym / 1;
  }
  for (int guard = 0; guard < 1000; ++guard) {
    const history::UtcSeconds at = LocalMidnight(
        platform, int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())));
    if (at > last) break;
    if (at >= first) times.push_back(at);
    if (step.months > 0)
      date = year_month{date.year(), date.month()} / 1 + months{step.months};
    else
      date = year_month_day{sys_days{date} + days{step.days}};
  }
  return times;
}

long double Fraction(long double part, long double whole) { return whole > 0 ? part / whole : 0; }

}  // namespace

std::uint64_t SizeStep(std::uint64_t span, std::uint64_t top, int wanted) {
  const long double raw = static_cast<long double>(std::max<std::uint64_t>(span, 1)) /
                          static_cast<long double>(std::max(wanted, 1));
  long double unit = 1;
  while (unit * 1024 <= static_cast<long double>(top) && unit < 1024.0L * 1024 * 1024 * 1024 * 1024)
    unit *= 1024;
  const long double inUnit = raw / unit;
  const long double power = std::pow(10.0L, std::floor(std::log10(inUnit)));
  const long double mantissa = inUnit / power;
  long double nice = mantissa <= 1      ? 1
                     : mantissa <= 2    ? 2
                     : mantissa <= 2.5L ? 2.5L
                     : mantissa <= 5    ? 5
                                        : 10;
  long double step = nice * power * unit;
  // A step past half the next unit is the next unit itself: "1 GB" rather than "1000 MB".
  if (step >= unit * 512 && step < unit * 1024) step = unit * 1024;
  if (step < 1) return 1;
  if (step >= static_cast<long double>(std::numeric_limits<std::uint64_t>::max() / 2))
    return std::numeric_limits<std::uint64_t>::max() / 2;
  return static_cast<std::uint64_t>(std::llround(step));
}

HistoryChart LayOutChart(const std::vector<ChartValue>& values, const Rect& area,
                         const ChartFont& font, platform::Platform& platform,
                         const RegionalSettings& settings) {
  HistoryChart chart;
  const int textHeight = font.lineHeight;
  const int top = area.top + textHeight / 2;  // room for half the top tick's text
  const int bottom = area.bottom - textHeight - ChartLabelGap;
  chart.plot = {area.left, top, area.right, std::max(top, bottom)};
  if (values.empty()) return chart;

  // Sizes.
  std::uint64_t least = values.front().bytes, most = least;
  for (const ChartValue& value : values) {
    least = std::min(least, value.bytes);
    most = std::max(most, value.bytes);
  }
  // A size that never changed still gets a range around it, its line in the middle.
  const std::uint64_t span = most > least ? most - least : std::max<std::uint64_t>(most / 10, 1024);
  const int wanted = std::clamp(chart.plot.height() / std::max(3 * textHeight, 1), 2, 8);
  const std::uint64_t step = SizeStep(span, most, wanted);
  std::uint64_t low = least / step * step;
  std::uint64_t high = most / step * step;
  if (high < most || high == low) high = most > UINT64_MAX - step ? UINT64_MAX : high + step;
  if (most == least) {
    // Two steps with the size well inside them, not along the frame.
    low = least >= step ? (least - step / 2) / step * step : 0;
    high = low > UINT64_MAX - 2 * step ? UINT64_MAX : low + 2 * step;
  }
  chart.low = low;
  chart.high = high;
  const auto yOf = [&](std::uint64_t bytes) {
    return chart.plot.bottom -
           static_cast<int>(std::lround(Fraction(static_cast<long double>(bytes - low),
                                                 static_cast<long double>(high - low)) *
                                        chart.plot.height()));
  };
  int labelWidth = 0;
  for (std::uint64_t tick = low;; tick += step) {
    chart.sizeTicks.push_back({yOf(tick), SizeToText(tick, settings.decimalSeparator)});
    labelWidth = std::max(labelWidth, font.textWidth(chart.sizeTicks.back().text));
    if (tick >= high || high - tick < step) break;
  }
  chart.plot.left = std::min(area.left + labelWidth + ChartLabelGap, chart.plot.right);

  // Dates: a lone survey, or surveys of a day or two, are shown over whole days around them.
  chart.first = values.front().time;
  chart.last = values.back().time;
  if (chart.last - chart.first < 2 * kDay) {
    const platform::LocalTime day = platform.localTimeAt(chart.first);
    chart.first = LocalMidnight(platform, day.year, day.month, day.day);
    const platform::LocalTime end = platform.localTimeAt(chart.last + kDay);
    chart.last = LocalMidnight(platform, end.year, end.month, end.day);
  }
  // A date's text is centred on its tick, and the first and last ticks may stand at the frame's
  // ends: the frame leaves half the longer of their texts, and a gap, inside the area on either
  // side, so that no date is cut off.
  const int dateWidth =
      std::max(font.textWidth(DateText(platform, platform.localTimeAt(chart.first), settings)),
               font.textWidth(DateText(platform, platform.localTimeAt(chart.last), settings)));
  const int dateRoom = (dateWidth + 1) / 2 + ChartLabelGap / 2;
  chart.plot.right = std::max(chart.plot.left, std::min(chart.plot.right, area.right - dateRoom));
  chart.plot.left = std::min(std::max(chart.plot.left, area.left + dateRoom), chart.plot.right);
  // The points keep clear of the frame's sides by their own size.
  const int inset = std::min(4, chart.plot.width() / 4);
  const int left = chart.plot.left + inset, width = chart.plot.width() - 2 * inset;
  const auto xOf = [&](history::UtcSeconds time) {
    return left + static_cast<int>(
                      std::lround(Fraction(static_cast<long double>(time - chart.first),
                                           static_cast<long double>(chart.last - chart.first)) *
                                  width));
  };
  // The shortest step whose texts, each centred on its tick, stay apart. A step with plainly too
  // many ticks for the width, by the first date's text, is not tried: years of daily surveys
  // would otherwise make thousands of texts.
  const int sampleWidth = dateWidth;
  for (const DateStep& dateStep : kDateSteps) {
    const long double stepSeconds =
        dateStep.days > 0 ? dateStep.days * kDay : dateStep.months * 28.0L * kDay;
    const long double count = static_cast<long double>(chart.last - chart.first) / stepSeconds;
    if (count * (sampleWidth + 2 * ChartLabelGap) > 2.0L * std::max(width, 1) &&
        &dateStep != &kDateSteps[std::size(kDateSteps) - 1])
      continue;
    std::vector<ChartTick> ticks;
    for (const history::UtcSeconds at : DateTickTimes(platform, dateStep, chart.first, chart.last))
      ticks.push_back({xOf(at), DateText(platform, platform.localTimeAt(at), settings)});
    bool apart = true;
    int widest = 0;
    for (const ChartTick& tick : ticks) widest = std::max(widest, font.textWidth(tick.text));
    for (std::size_t i = 1; i < ticks.size() && apart; ++i)
      apart = ticks[i].position - ticks[i - 1].position >= widest + 2 * ChartLabelGap;
    if (apart || &dateStep == &kDateSteps[std::size(kDateSteps) - 1]) {
      chart.dateTicks = std::move(ticks);
      break;
    }
  }
  for (const ChartValue& value : values)
    chart.points.push_back({xOf(value.time), yOf(value.bytes)});
  chart.dots = chart.points.size() <= static_cast<std::size_t>(std::max(1, chart.plot.width() / 6));
  return chart;
}

}  // namespace tarnwick::ui
