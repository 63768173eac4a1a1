/*
 * Reads one folder's recorded surveys from the history store and turns them into what the History
 * window shows: a heading, the chart's values oldest first, the survey list newest first, and one
 * "What grew" view per entry of GrowthPeriods. ReadHistoryView does all the reading at once.
 * SurveyLines and ShownGrowth only reshape the finished HistoryView into list lines, so they never
 * touch the store. A store that is off or cannot be read sets `failed` with its reason as the
 * heading, and ShownGrowth then gives nothing.
 */
#include "ui/history_view.h"

#include "core/size_text.h"
#include "history/growth.h"
#include "history/open_store.h"
#include "history/time_text.h"
#include "report/date_time_text.h"

namespace tarnwick::ui {

namespace {

// A missing growth means nothing could be compared, so the view keeps only a heading. Otherwise
// the folder's own line under its caption comes first, then each directory in the order FindGrowth
// returned.
GrowthView GrowthViewOf(const std::optional<history::Growth>& growth, const std::string& caption,
                        platform::Platform& platform, const RegionalSettings& settings) {
  GrowthView view;
  if (!growth) {
    view.heading =
        "Fewer than two surveys of this folder in the period keep its folders; "
        "nothing to compare.";
    return view;
  }
  const char separator = settings.decimalSeparator;
  view.heading = "From " + SurveyTimeText(platform, growth->before.time, settings) + " to " +
                 SurveyTimeText(platform, growth->after.time, settings);
  view.lines.push_back({caption, SizeToText(growth->before.bytes, separator),
                        SizeToText(growth->after.bytes, separator),
                        history::ChangeText(growth->change, separator)});
  // A side without a size for the directory shows "under" that side's beforeLeast or afterLeast
  // value instead of a blank.
  const auto side = [&](const std::optional<std::uint64_t>& bytes, std::uint64_t least) {
    return bytes ? SizeToText(*bytes, separator) : "under " + SizeToText(least, separator);
  };
  for (const history::GrownDirectory& d : growth->directories)
    view.lines.push_back({d.path, side(d.before, growth->beforeLeast),
                          side(d.after, growth->afterLeast),
                          history::ChangeText(d.change, separator)});
  return view;
}

}  // namespace

ListLines SurveyLines(const HistoryView& view) {
  ListLines lines;
  for (const SurveyLine& line : view.surveys) lines.push_back({line.time, line.size, line.change});
  return lines;
}

GrowthShown ShownGrowth(const HistoryView& view, int period) {
  GrowthShown shown;
  // The negative check comes before the cast, so -1 never wraps to a huge index.
  if (view.failed || period < 0 || static_cast<std::size_t>(period) >= view.growth.size())
    return shown;
  const GrowthView& growth = view.growth[static_cast<std::size_t>(period)];
  shown.heading = growth.heading;
  for (const GrowthLine& line : growth.lines)
    shown.lines.push_back({line.name, line.before, line.after, line.change});
  return shown;
}

std::string SurveyTimeText(platform::Platform& platform, history::UtcSeconds time,
                           const RegionalSettings& settings) {
  return DateTimeText(platform, platform.localTimeAt(time), settings);
}

std::vector<std::string> RecordedCaptions(const HistorySource& source) {
  std::vector<std::string> captions;
  history::OpenedStore opened = history::OpenSurveyStore(source.platform, history::StoreUse::Read);
  if (opened.store) {
    const history::StoreStatus status =
        opened.store->captions(source.computer, history::Measure{}, captions);
    // A failed read may leave part of a list, so it is cleared and the caller gets nothing.
    if (!status.ok()) captions.clear();
  }
  return captions;
}

HistoryView ReadHistoryView(const HistorySource& source, const std::string& caption,
                            const RegionalSettings& settings, history::UtcSeconds now) {
  HistoryView view;
  view.caption = "History: " + caption;
  // Stores the reason, marks the view failed and returns a copy of it, so each early exit is one
  // `return failed(...)`.
  const auto failed = [&](const std::string& why) {
    view.heading = why;
    view.failed = true;
    return view;
  };
  history::OpenedStore opened = history::OpenSurveyStore(source.platform, history::StoreUse::Read);
  if (opened.off) return failed("The history store is off (TARNWICK_HISTORY=off).");
  if (!opened.status.ok()) return failed(opened.status.error);
  std::vector<history::FolderPoint> points;
  const history::FolderKey key{source.computer, caption, history::Measure{}};
  // With an ok status but no store object, `points` stays empty and the next line reports no
  // survey.
  if (opened.store) {
    if (history::StoreStatus status = opened.store->folderHistory(key, std::nullopt, points);
        !status.ok())
      return failed(status.error);
  }
  if (points.empty()) return failed("No survey of this folder is recorded.");

  const char separator = settings.decimalSeparator;
  const history::FolderPoint& latest = points.back();
  view.heading = latest.location + "  (" + SizeToText(latest.bytes, separator) + "; " +
                 std::to_string(points.size()) + (points.size() == 1 ? " survey)" : " surveys)");
  view.values.reserve(points.size());
  view.surveys.reserve(points.size());
  // Counting down gives newest first. Each change is against points[i - 1], the survey before it,
  // and the oldest gets none. For example, sizes 10, 15, 12 list as 12 (against 15), 15 (against
  // 10), 10 (blank).
  for (std::size_t i = points.size(); i-- > 0;) {
    const history::FolderPoint& point = points[i];
    view.surveys.push_back(
        {SurveyTimeText(source.platform, point.time, settings), SizeToText(point.bytes, separator),
         i == 0 ? std::string()
                : history::ChangeText(history::SizeChange(point.bytes, points[i - 1].bytes),
                                      separator)});
  }
  for (const history::FolderPoint& point : points) view.values.push_back({point.time, point.bytes});

  // Period 0 has no span, so `since` stays empty. The others parse spans such as "7d" back from
  // `now`. A store error fails only its own period, as that period's heading.
  for (std::size_t period = 0; period < GrowthPeriods.size(); ++period) {
    std::optional<history::UtcSeconds> since;
    if (GrowthPeriods[period].span) since = history::ParseSince(GrowthPeriods[period].span, now);
    std::optional<history::Growth> growth;
    if (history::StoreStatus status =
            history::FindGrowth(*opened.store, key, points, since, GrowthListed, growth);
        !status.ok()) {
      view.growth[period].heading = status.error;
      continue;
    }
    view.growth[period] = GrowthViewOf(growth, caption, source.platform, settings);
  }
  return view;
}

}  // namespace tarnwick::ui
