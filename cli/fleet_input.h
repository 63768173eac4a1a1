// What a fleet's collector loads: files of survey lines (survey --line, one per line, among other
// lines of a log), survey --json documents and CSV reports, each read into the surveys it holds
// and the reasons for what it skips.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/regional_settings.h"
#include "history/survey_record.h"
#include "platform/platform.h"

namespace tarnwick::cli {

struct FleetInputReader {
  // Each survey read, with the number of its line (0 for a document or a report).
  std::function<void(std::size_t line, history::RecordedSurvey&& survey)> survey;
  // What was skipped: its line (0 for the file as a whole) and why.
  std::function<void(std::size_t line, const std::string& reason)> skipped;
};

// Reads one file's text. A report's date and time are read by `settings` (its short date pattern
// and separators) and kept as written: a report does not say its zone.
void ReadFleetInput(const platform::Platform& platform, std::string_view text,
                    const RegionalSettings& settings, const FleetInputReader& reader);

}  // namespace tarnwick::cli
