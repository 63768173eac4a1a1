// A report's date and time read back as they were written.
#include "report/date_time_reader.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "report/date_time_text.h"
#include "tests/report/report_test_support.h"

namespace tarnwick {
namespace {

using platform::FakePlatform;
using platform::LocalTime;

// Turns an optional time into one comparable text, "nothing" when empty, so failed comparisons
// print readably.
std::string Shown(const std::optional<LocalTime>& time) {
  if (!time) return "nothing";
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time->year, time->month,
                time->day, time->hour, time->minute, time->second);
  return text;
}

// Each of seven settings is crossed with each of six times, and every text written must read back
// to the same fields.
TEST(ReadDateTimeText, ReadsBackWhatTheFooterWrote) {
  auto single = FakePlatform::Windows();
  RegionalSettings korean = testing::UnitedStates();
  korean.shortDatePattern = "yyyy-MM-dd";
  korean.markerBeforeTime = true;
  korean.amText = "\xec\x98\xa4\xec\xa0\x84";
  korean.pmText = "\xec\x98\xa4\xed\x9b\x84";
  RegionalSettings names = testing::UnitedStates();
  names.shortDatePattern = "dddd, MMMM dd, yyyy";
  RegionalSettings shortNames = testing::UnitedStates();
  shortNames.shortDatePattern = "ddd dd-MMM-yy";
  RegionalSettings quoted = testing::UnitedStates();
  quoted.shortDatePattern = "d 'de' MMMM 'de' yyyy";
  const RegionalSettings settings[] = {
      testing::UnitedStates(), testing::German(), {}, korean, names, shortNames, quoted};
  // Cover afternoon, one second past midnight, noon, one second before noon, a leap day and a late
  // evening.
  const LocalTime times[] = {{2011, 1, 15, 15, 42, 7, 0}, {2011, 1, 15, 0, 0, 1, 0},
                             {2011, 1, 15, 12, 0, 0, 0},  {2009, 12, 31, 11, 59, 59, 0},
                             {2028, 2, 29, 0, 0, 0, 0},   {2026, 9, 4, 23, 5, 9, 0}};
  for (const RegionalSettings& setting : settings) {
    for (const LocalTime& time : times) {
      const std::string text = DateTimeText(*single, time, setting);
      SCOPED_TRACE(setting.shortDatePattern + ": " + text);
      EXPECT_EQ(Shown(ReadDateTimeText(*single, text, setting)), Shown(time));
    }
  }
}

// Each text is refused: empty or with a blank or extra words after it, a date that does not exist,
// a month above 12, a two-digit year, a German form, PM with a 24-hour hour, no seconds, or 60
// minutes.
TEST(ReadDateTimeText, RefusesWhatNoFooterWrites) {
  auto single = FakePlatform::Windows();
  const RegionalSettings us = testing::UnitedStates();
  for (const char* text : {"", "1/15/2011 ", "1/15/2011 3:42:07 PM extra", "2/30/2011",
                           "13/15/2011", "1/15/11", "15.01.2011 15:42:07", "1/15/2011 13:42:07 PM",
                           "1/15/2011 3:42 PM", "1/15/2011 3:60:07 PM"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Shown(ReadDateTimeText(*single, text, us)), "nothing");
  }
  // Without a marker the 24-hour clock is read, whatever the settings say.
  EXPECT_EQ(Shown(ReadDateTimeText(*single, "1/15/2011 15:42:07", us)), "2011-01-15 15:42:07");
}

}  // namespace
}  // namespace tarnwick
