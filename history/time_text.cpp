/*
 * Reads and writes store times as UTC text. IsoUtc splits seconds into calendar fields with
 * chrono. ParseSince reads either a count with a unit letter, counted back from the caller's
 * `now`, or a date with an optional time. Months and years go through MonthsBefore, which keeps
 * the time of day and clamps the day to the end of the target month.
 */
#include "history/time_text.h"

#include <charconv>
#include <chrono>
#include <cstdio>

namespace tarnwick::history {

namespace {

using namespace std::chrono;

sys_seconds AsTime(UtcSeconds time) { return sys_seconds{seconds{time}}; }

// Refuses any character left after the digits and any negative value; from_chars itself refuses
// leading spaces and '+'.
std::optional<int> Number(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// The same day `count` months earlier, the month's last day where it is shorter.
UtcSeconds MonthsBefore(UtcSeconds now, int count) {
  const sys_days today = floor<days>(AsTime(now));
  const seconds timeOfDay = AsTime(now) - sys_seconds{today};
  year_month_day day{today};
  const year_month month = year_month{day.year(), day.month()} - months{count};
  year_month_day earlier{month.year(), month.month(), day.day()};
  // For example, one month back from March 31 gives February 31, which is not ok, so February's
  // last day is used instead.
  if (!earlier.ok()) earlier = year_month_day_last{month.year(), month_day_last{month.month()}};
  return (sys_seconds{sys_days{earlier}} + timeOfDay).time_since_epoch().count();
}

std::optional<UtcSeconds> ParseDate(std::string_view text) {
  // YYYY-MM-DD, then optionally THH:MM:SSZ.
  if (text.size() != 10 && text.size() != 20) return std::nullopt;
  if (text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto y = Number(text.substr(0, 4)), m = Number(text.substr(5, 2)),
             d = Number(text.substr(8, 2));
  if (!y || !m || !d) return std::nullopt;
  const year_month_day day{year{*y}, month{static_cast<unsigned>(*m)},
                           std::chrono::day{static_cast<unsigned>(*d)}};
  // ok() refuses a month past 12 and a day past the month's end, such as 02-30.
  if (!day.ok()) return std::nullopt;
  seconds timeOfDay{0};
  if (text.size() == 20) {
    if (text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[19] != 'Z')
      return std::nullopt;
    const auto h = Number(text.substr(11, 2)), mi = Number(text.substr(14, 2)),
               s = Number(text.substr(17, 2));
    // Seconds stop at 59, so a leap second's :60 is refused.
    if (!h || !mi || !s || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
    timeOfDay = hours{*h} + minutes{*mi} + seconds{*s};
  }
  return (sys_seconds{sys_days{day}} + timeOfDay).time_since_epoch().count();
}

}  // namespace

UtcSeconds NowUtc() { return floor<seconds>(system_clock::now()).time_since_epoch().count(); }

std::string IsoUtc(UtcSeconds time) {
  const sys_seconds at = AsTime(time);
  const sys_days day = floor<days>(at);
  const year_month_day date{day};
  const hh_mm_ss clock{at - sys_seconds{day}};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

std::optional<UtcSeconds> ParseSince(std::string_view text, UtcSeconds now) {
  if (text.size() >= 2) {
    // Needs a count before the unit letter. A date fails Number on its dashes and falls through to
    // ParseDate.
    if (const auto count = Number(text.substr(0, text.size() - 1))) {
      constexpr UtcSeconds kDay = 24 * 60 * 60;
      switch (text.back()) {
        case 'd':
          // Days and weeks are fixed 86400-second spans, while months and years follow the
          // calendar.
          return now - *count * kDay;
        case 'w':
          return now - *count * 7 * kDay;
        case 'm':
          return MonthsBefore(now, *count);
        case 'y':
          return MonthsBefore(now, *count * 12);
        default:
          break;
      }
    }
  }
  return ParseDate(text);
}

}  // namespace tarnwick::history
