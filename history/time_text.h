// Times of the store as the command line reads and writes them: UTC throughout, so that surveys
// of computers in different zones line up.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "history/survey_record.h"

namespace tarnwick::history {

UtcSeconds NowUtc();

// "2026-12-13T07:25:04Z".
std::string IsoUtc(UtcSeconds time);

// The start of a period that ends now: a span back from `now` ("7d" days, "4w" weeks, "3m"
// calendar months, "1y" years) or a date ("2026-12-01", its 00:00 UTC) or a time in the form
// IsoUtc writes. Nothing for any other text.
std::optional<UtcSeconds> ParseSince(std::string_view text, UtcSeconds now);

}  // namespace tarnwick::history
