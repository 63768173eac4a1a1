// A survey as one JSON line of at most LineLimit bytes, end of line included: what a management
// agent keeps of a program's output (the last line, cut at 2,048 characters), a log shipper
// forwards or a shared folder gathers. Where the survey does not fit, detail is left out whole,
// the least useful first, and the line names what went, so it is never cut inside the JSON.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <variant>

#include "cli/survey_record.h"

namespace tarnwick::cli {

inline constexpr std::size_t LineLimit = 2048;

// The line without its end of line; at most LineLimit - 1 bytes.
std::string SurveyLine(const SurveyRecord& survey);

// The record a line holds, or why it is not a survey line.
std::variant<SurveyRecord, std::string> ReadSurveyLine(std::string_view line);

// "2026-12-13T07:25:05Z".
std::string UtcTimeText(std::chrono::system_clock::time_point time);

}  // namespace tarnwick::cli
