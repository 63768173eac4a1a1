// The history store as the commands use it: a finished survey recorded, the earlier surveys that
// --since compares with, and the store opened to be read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "cli/command_support.h"
#include "cli/compare.h"
#include "history/open_store.h"
#include "history/survey_record.h"

namespace tarnwick::cli {

inline constexpr OptionSyntax NoHistoryOption{"--no-history", "",
                                              "do not record this survey in the history store"};

// Whether the survey is to be recorded, so that it keeps each folder's large directories.
bool WillRecord(const Context& context, const Arguments& arguments);

// Records a finished survey; a store that cannot take it is told on standard error, naming the
// file, and changes nothing else of the command.
void RecordFinishedSurvey(Context& context, Survey& survey);

history::Measure HistoryMeasure(const MeasureChoice& measure);
history::UtcSeconds NowSeconds(const Context& context);

// The start of the period that --since names: a span, a date, or with `allowLast` "last" (now:
// the latest survey recorded). A usage error's text otherwise.
std::variant<history::UtcSeconds, std::string> ReadSince(const Context& context,
                                                         std::string_view text, bool allowLast);

// Each folder of the document as the store last recorded it at or before `time`, measured the
// same way on this computer; the store's failure otherwise.
std::optional<std::string> EarlierFromStore(Context& context, const JsonDocument& json,
                                            const history::Measure& measure,
                                            history::UtcSeconds time, EarlierSurvey& earlier);

}  // namespace tarnwick::cli
