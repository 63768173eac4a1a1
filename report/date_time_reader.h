// The date and time of a report's footer read back, for a collector that files the report's survey
// under the moment it was taken.
#pragma once

#include <optional>
#include <string_view>

#include "core/regional_settings.h"
#include "platform/platform.h"

namespace tarnwick {

// Reads a text DateTimeText wrote with the same short date pattern and separators. The time may
// be written with either clock: a text with the settings' AM or PM text (or "AM", "PM" in any
// case) is read by the 12-hour clock. Two-digit years are taken in 2000 to 2099. Nothing when the
// text has another shape or names no real day or time.
std::optional<platform::LocalTime> ReadDateTimeText(const platform::Platform& platform,
                                                    std::string_view text,
                                                    const RegionalSettings& settings);

}  // namespace tarnwick
