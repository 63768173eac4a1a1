/*
 * Helpers that the survey and history commands share for writing to and reading from the history
 * store. RecordFinishedSurvey turns a finished survey into a stored record, stamped with the
 * current second, and reports a failure to record without failing the command. ReadSince reads
 * --since against that same clock. EarlierFromStore fills an EarlierSurvey with each folder's
 * newest stored figure at or before a given time.
 */
#include "cli/history_support.h"

#include <chrono>

#include "history/recording.h"
#include "history/time_text.h"

namespace tarnwick::cli {

// Recording needs both the context's setting and no --no-history on the command line.
bool WillRecord(const Context& context, const Arguments& arguments) {
  return context.recordsHistory && !arguments.has("--no-history");
}

history::Measure HistoryMeasure(const MeasureChoice& measure) {
  return {measure.diskUsage, measure.countLinksOnce};
}

// Flooring to whole seconds keeps a record's time and a --since "now" on the same granularity as
// the stored times.
history::UtcSeconds NowSeconds(const Context& context) {
  return std::chrono::floor<std::chrono::seconds>(context.now()).time_since_epoch().count();
}

// Folders without a location, or whose caption is not in the catalogue, are not recorded. The
// catalogue row indexes the unreadable counts and the large-directory lists.
void RecordFinishedSurvey(Context& context, Survey& survey) {
  history::RecordedSurvey record = history::NewSurveyRecord(context.platform, survey.json.computer,
                                                            HistoryMeasure(survey.measure));
  record.time = NowSeconds(context);
  const char delimiter = context.platform.pathStyle().delimiter;
  for (const JsonFolder& folder : survey.json.folders) {
    if (!folder.location) continue;
    const std::optional<std::size_t> row = CatalogueRow(folder.caption);
    if (!row) continue;
    history::RecordedFolder& kept = record.folders.emplace_back();
    kept.caption = folder.caption;
    kept.location = *folder.location;
    kept.bytes = folder.bytes;
    kept.files = folder.files;
    kept.directories = folder.directories;
    kept.onlineOnlyBytes = folder.onlineOnlyBytes;
    // A shorter unreadable vector leaves the count at 0 instead of reading past its end.
    kept.unreadable = survey.unreadable.size() > *row ? survey.unreadable[*row] : 0;
    // The walk's paths begin with the folder as it was measured, without a closing delimiter.
    std::string measured = *folder.location;
    // A lone delimiter is kept, so a root folder is not reduced to an empty path. Worked example:
    // "/home/ann/" becomes "/home/ann", while "/" stays "/".
    if (measured.size() > 1 && measured.back() == delimiter) measured.pop_back();
    kept.largeDirectories = history::LargeDirectoriesOf(
        measured, folder.bytes, survey.list.largeDirectories(*row), delimiter);
  }
  const history::RecordingResult result = history::RecordSurvey(context.platform, record);
  // A failed recording is only reported on the error stream; the caller's result is unchanged.
  if (!result.error.empty())
    context.err << context.program << ": the survey was not recorded: " << result.error << "\n";
}

std::variant<history::UtcSeconds, std::string> ReadSince(const Context& context,
                                                         std::string_view text, bool allowLast) {
  const history::UtcSeconds now = NowSeconds(context);
  // "last" means now, and only where the caller allows it.
  if (allowLast && text == "last") return now;
  if (auto since = history::ParseSince(text, now)) return *since;
  return "--since " + std::string(text) + ": give " + (allowLast ? "\"last\", " : "") +
         "a span (7d, 4w, 3m, 1y) or a date (2026-12-01, UTC)";
}

// Returns an error text when the store cannot be read, and nothing on success, including when no
// store exists yet.
std::optional<std::string> EarlierFromStore(Context& context, const JsonDocument& json,
                                            const history::Measure& measure,
                                            history::UtcSeconds time, EarlierSurvey& earlier) {
  history::OpenedStore opened = history::OpenSurveyStore(context.platform, history::StoreUse::Read);
  if (opened.off) return "the history store is off (TARNWICK_HISTORY=off)";
  if (!opened.status.ok()) return opened.status.error;
  // The measure is set before the no-store return, so even an empty EarlierSurvey says which
  // measure it stands for.
  earlier.diskUsage = measure.diskUsage;
  earlier.countLinksOnce = measure.countLinksOnce;
  if (!opened.store) return std::nullopt;  // nothing recorded yet: every folder is new
  for (const JsonFolder& folder : json.folders) {
    std::optional<history::FolderPoint> point;
    const history::StoreStatus status =
        opened.store->latestAtOrBefore({json.computer, folder.caption, measure}, time, point);
    if (!status.ok()) return status.error;
    // Folders with no figure at or before the time are left out, so they read as new.
    if (!point) continue;
    earlier.folders[folder.caption] = {point->location, point->bytes, 0};
    // SaturatingSum keeps the total from wrapping around when the sizes add up past the largest
    // value.
    earlier.totalBytes = SaturatingSum(earlier.totalBytes, point->bytes);
  }
  return std::nullopt;
}

}  // namespace tarnwick::cli
