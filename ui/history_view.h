// The "History..." window of a row, without a toolkit: the folder's sizes as the history store
// recorded them on this computer, the list of its surveys, and what grew inside it over the
// periods the user can pick. The Qt and Win32 windows only draw it (the chart by history_chart.h).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/folder_list.h"
#include "core/regional_settings.h"
#include "history/survey_store.h"
#include "platform/platform.h"
#include "ui/history_chart.h"

namespace tarnwick::ui {

// The context menu's command on a row whose folder the store has recorded.
inline constexpr const char* HistoryCommand = "History...";

// The surveys' list.
inline constexpr const char* HistoryTimeColumn = "Surveyed";
inline constexpr const char* HistorySizeColumn = "Size";
inline constexpr const char* HistoryChangeColumn = "Change";
// "What grew".
inline constexpr const char* GrowthHeading = "What grew";
inline constexpr const char* GrowthNameColumn = "Folder";
inline constexpr const char* GrowthBeforeColumn = "Before";
inline constexpr const char* GrowthAfterColumn = "After";
inline constexpr const char* GrowthChangeColumn = "Change";
// How many directories "What grew" lists, those that changed most first.
inline constexpr std::size_t GrowthListed = 20;

// The periods "What grew" compares over: the latest survey against the one before it, or against
// the latest before the period.
struct GrowthPeriod {
  const char* text;
  const char* span;  // as `history --since` reads it; null for the survey before
};
inline constexpr std::array<GrowthPeriod, 5> GrowthPeriods{{{"Since the survey before", nullptr},
                                                            {"Past 7 days", "7d"},
                                                            {"Past 4 weeks", "4w"},
                                                            {"Past 3 months", "3m"},
                                                            {"Past year", "1y"}}};

struct SurveyLine {
  std::string time;    // local, in the regional settings
  std::string size;    // SizeToText
  std::string change;  // against the survey before it; empty for the first
  friend bool operator==(const SurveyLine&, const SurveyLine&) = default;
};

struct GrowthLine {
  std::string name;  // the folder's caption first, then the directories' paths below it
  std::string before, after, change;
  friend bool operator==(const GrowthLine&, const GrowthLine&) = default;
};

struct GrowthView {
  // "From 12/1/26 3:04:05 PM to 12/8/26 9:00:00 AM", or why nothing can be compared.
  std::string heading;
  std::vector<GrowthLine> lines;  // empty when nothing can be compared
};

struct HistoryView {
  std::string caption;  // "History: Temp"
  // The folder, its latest size and how many surveys: "/tmp  (1.5 GB; 12 surveys)"; or why the
  // store could not be read, naming it.
  std::string heading;
  bool failed = false;
  std::vector<ChartValue> values;   // oldest first
  std::vector<SurveyLine> surveys;  // newest first
  std::array<GrowthView, GrowthPeriods.size()> growth;
};

// The texts of a list's lines, each in its columns' order.
using ListLines = std::vector<std::vector<std::string>>;

// The surveys' list: time, size and change of each survey, newest first.
ListLines SurveyLines(const HistoryView& view);

// "What grew" as the window shows it for the period at `period` of `GrowthPeriods`: its heading
// and its lines (folder, before, after, change); nothing for a store that could not be read or no
// period chosen (-1).
struct GrowthShown {
  std::string heading;
  ListLines lines;
};
GrowthShown ShownGrowth(const HistoryView& view, int period);

// Where and on which computer the store is read: the window's own measure (logical sizes).
struct HistorySource {
  platform::Platform& platform;
  std::string computer;
};

// The captions of the folders the store holds surveys of for this computer; nothing where it
// cannot be read or nothing is recorded.
std::vector<std::string> RecordedCaptions(const HistorySource& source);

// What the store holds of the folder, read now; `now` is where the periods end.
HistoryView ReadHistoryView(const HistorySource& source, const std::string& caption,
                            const RegionalSettings& settings, history::UtcSeconds now);

// The moment as the window shows it: local, in the regional settings.
std::string SurveyTimeText(platform::Platform& platform, history::UtcSeconds time,
                           const RegionalSettings& settings);

}  // namespace tarnwick::ui
