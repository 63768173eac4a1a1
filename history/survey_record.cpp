/*
 * Converts a measure to the name the store keeps, and converts such a name back.
 */
#include "history/survey_record.h"

namespace tarnwick::history {

std::string MeasureName(const Measure& measure) {
  return std::string(measure.diskUsage ? "disk-usage" : "logical") +
         (measure.countLinksOnce ? "+links-once" : "");
}

// Tries all four flag pairs, so any text MeasureName cannot produce, such as "+links-once" alone,
// gives nothing.
std::optional<Measure> MeasureFromName(std::string_view name) {
  for (const bool diskUsage : {false, true})
    for (const bool countLinksOnce : {false, true})
      if (const Measure measure{diskUsage, countLinksOnce}; MeasureName(measure) == name)
        return measure;
  return std::nullopt;
}

}  // namespace tarnwick::history
