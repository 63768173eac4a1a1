/*
 * Writes a LocalTime as footer text by the regional settings. DateText walks the parts
 * SplitDatePattern gives for the short date pattern: each field run goes to DatePart, the date
 * separator part becomes the settings' separator, and literal parts are written as they stand.
 * DateTimeText appends one blank and TimeText's result unless the time is midnight to the second.
 * Day names come from the std::chrono civil calendar through Weekday.
 */
#include "report/date_time_text.h"

#include <array>
#include <chrono>
#include <cstdio>

#include "report/date_pattern.h"

namespace tarnwick {

namespace {

constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

// Pads with zeros to at least `digits` and never cuts a wider value: Number(7, 2) gives "07",
// Number(2024, 2) gives "2024".
std::string Number(int value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", digits, value);
  return text;
}

// Every name in both tables has at least three letters, so "Wednesday" safely gives "Wed".
std::string Abbreviated(const char* name) { return std::string(name, 3); }

int Weekday(const platform::LocalTime& time) {
  using namespace std::chrono;
  const year_month_day date{year{time.year}, month{static_cast<unsigned>(time.month)},
                            day{static_cast<unsigned>(time.day)}};
  // c_encoding counts Sunday as 0, the order of kDayNames: 2024-01-01, a Monday, gives 1.
  return static_cast<int>(weekday{sys_days{date}}.c_encoding());
}

// One run of a pattern letter: `count` letters `letter` (already lower case).
std::string DatePart(char letter, std::size_t count, const platform::LocalTime& time) {
  // A month outside 1 to 12 gives an empty name, so "MMM" and "MMMM" write nothing rather than
  // index past the table.
  const char* month = time.month >= 1 && time.month <= 12 ? kMonthNames[time.month - 1] : "";
  switch (letter) {
    case 'd':
      if (count == 1) return std::to_string(time.day);
      if (count == 2) return Number(time.day, 2);
      if (count == 3) return Abbreviated(kDayNames[Weekday(time)]);
      return kDayNames[Weekday(time)];
    case 'm':
      if (count == 1) return std::to_string(time.month);
      if (count == 2) return Number(time.month, 2);
      if (count == 3) return *month ? Abbreviated(month) : "";
      return month;
    case 'y':
      // "y" and "yy" both give two digits (2024 gives "24"); three or more letters give four,
      // zero-padded (987 gives "0987").
      return count <= 2 ? Number(time.year % 100, 2) : Number(time.year, 4);
    default:  // 'g': the era, and the calendar is always the Gregorian one
      return "A.D.";
  }
}

}  // namespace

std::string DateText(const platform::Platform& platform, const platform::LocalTime& time,
                     const RegionalSettings& settings) {
  std::string text;
  for (const DatePatternPart& part : SplitDatePattern(platform, settings.shortDatePattern)) {
    switch (part.kind) {
      case DatePatternPart::Kind::Field:
        text += DatePart(part.letter, part.count, time);
        break;
      case DatePatternPart::Kind::DateSeparator:
        text += settings.dateSeparator;
        break;
      case DatePatternPart::Kind::Literal:
        text += part.text;
        break;
    }
  }
  return text;
}

namespace {

std::string TimeText(const platform::LocalTime& time, const RegionalSettings& settings) {
  int hour = time.hour;
  // On the 12-hour clock hour 0 reads 12, 12 stays 12 and 13 reads 1.
  if (!settings.twentyFourHour) hour = hour % 12 == 0 ? 12 : hour % 12;
  std::string text = settings.hoursLeadingZero ? Number(hour, 2) : std::to_string(hour);
  text += settings.timeSeparator + Number(time.minute, 2) + settings.timeSeparator +
          Number(time.second, 2);
  if (settings.twentyFourHour) return text;
  // The marker follows the 24-hour hour: 13:05:09 with ":" and no leading zero gives "1:05:09 PM".
  const std::string& marker = time.hour < 12 ? settings.amText : settings.pmText;
  if (marker.empty()) return text;
  return settings.markerBeforeTime ? marker + " " + text : text + " " + marker;
}

}  // namespace

std::string DateTimeText(const platform::Platform& platform, const platform::LocalTime& time,
                         const RegionalSettings& settings) {
  std::string text = DateText(platform, time, settings);
  // Exactly 00:00:00 writes the date alone.
  if (time.hour != 0 || time.minute != 0 || time.second != 0)
    text.append(1, ' ').append(TimeText(time, settings));
  return text;
}

}  // namespace tarnwick
