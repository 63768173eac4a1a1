// A report read back, to compare a survey with an earlier one: the rows' last values and the
// footer's total, as the text holds them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace tarnwick {

struct ReportRowRead {
  std::string caption;
  // The last location and size text of the row (those of the latest survey), when it has any.
  std::optional<std::string> location;
  std::string size;
};

struct ReportRead {
  std::vector<ReportRowRead> rows;
  std::string totalSize;  // the footer's size text
  std::string computer;   // the footer's name of the computer, empty when the system gave none
  std::string generated;  // the footer's date and time text, by the regional settings of its day
};

// Nothing when the bytes are not a report: rows of known captions with location and size pairs,
// then the six footer lines, and nothing after them. Lines may end in CR LF or LF, the last one
// also in nothing. The bytes are either form a report is written in (report_encoding.h); the
// texts read are the program's.
std::optional<ReportRead> ReadReportText(const platform::Platform& platform,
                                         std::string_view bytes);

}  // namespace tarnwick
