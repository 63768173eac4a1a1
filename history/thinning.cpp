/*
 * Picks which recordings of one folder lose their large directories. Sorted latest first, a
 * recording is thinned only when it comes after the ten most recent and is not the newest of its
 * UTC calendar month.
 */
#include "history/thinning.h"

#include <algorithm>
#include <chrono>

namespace tarnwick::history {

namespace {

int MonthOf(UtcSeconds time) {
  const std::chrono::year_month_day day{
      std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds{std::chrono::seconds{time}})};
  // A running month count, so equal values mean the same calendar month.
  return static_cast<int>(day.year()) * 12 + static_cast<int>(static_cast<unsigned>(day.month()));
}

}  // namespace

std::vector<std::int64_t> RecordingsToThin(std::vector<KeptRecording> recordings) {
  // Latest first; of two at the same second the later recorded.
  std::sort(recordings.begin(), recordings.end(),
            [](const KeptRecording& a, const KeptRecording& b) {
              return a.time != b.time ? a.time > b.time : a.folder > b.folder;
            });
  std::vector<std::int64_t> thinned;
  int monthSeen = -1;
  for (std::size_t i = 0; i < recordings.size(); ++i) {
    const int month = MonthOf(recordings[i].time);
    // The list runs latest first, so the first recording met in each month is that month's latest.
    const bool latestOfMonth = month != monthSeen;
    monthSeen = month;
    if (i >= KeptRecentRecordings && !latestOfMonth) thinned.push_back(recordings[i].folder);
  }
  return thinned;
}

}  // namespace tarnwick::history
