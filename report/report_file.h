// Putting a report in place so that a complete report exists at every moment: at the report's
// name or at its backup.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tarnwick {

// How long an export waits for another export of the same report to end.
inline constexpr int kReportLockWaitMilliseconds = 3000;

// True when the regular file at the path, a report or a backup, may be replaced.
using MayReplace = std::function<bool(const std::string& path)>;

// Writes `text` whole to a new file beside `reportPath` and flushes it; only then the previous
// report becomes the backup, replacing an older one, and the new file takes the report's name,
// all by renames that never replace a file. Nothing but a regular file is replaced, and only when
// `mayReplace` allows it. Throws IoFailure naming the report or the backup; the report and the
// backup are then as they were.
void WriteReportFile(platform::Platform& platform, const std::string& reportPath,
                     const std::string& backupPath, std::string_view text,
                     const MayReplace& mayReplace);

// Whether the file at `path` is a regular file that holds a report of Tarnwick's; a file that
// could not be read is none, and says why.
struct ReportFileCheck {
  bool isReport = false;
  platform::FileErrorCode readError = 0;  // the reading failed with this code
};
ReportFileCheck CheckReportFile(platform::Platform& platform, const std::string& path);
bool IsReportFile(platform::Platform& platform, const std::string& path);

}  // namespace tarnwick
