// The CSV report beside the program: the row section and the six-line footer, written whole
// before it takes the report's name, the previous report kept as the backup.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/folder_list.h"
#include "core/regional_settings.h"
#include "core/system_folders.h"
#include "platform/platform.h"
#include "report/comma_text.h"
#include "report/credit_line.h"
#include "report/date_time_text.h"
#include "report/io_failure.h"
#include "report/report_file.h"
#include "report/report_path.h"

namespace tarnwick {

// The lines of the row section, each followed by CR LF: one line per row, its caption and then
// every text of its sub-items, as comma text.
std::string ReportRowSection(const platform::Platform& platform,
                             const std::vector<FolderRow>& rows);

// The status line after an export, before the report's path.
inline constexpr std::string_view kExportedStatus = "Data Exported to: ";
inline constexpr std::string_view kExportFailedStatus = "Export failed: ";

// What one export writes, each value read at the moment the export needs it.
struct ReportSubject {
  const std::vector<FolderRow>& rows;
  std::uint64_t totalSize = 0;
  const RegionalSettings& settings;
  std::function<std::string()> computerName;               // asked for footer line 2
  std::function<void(const std::string& text)> setStatus;  // the status line
  // Whether an existing report or backup may be replaced; any regular file when not set.
  MayReplace mayReplace;
};

// The list's rows and total to export, the computer's name asked of `computerInfo`.
ReportSubject ListSubject(FolderList& list, ComputerInfo& computerInfo);

// The whole report: the row section, then the footer, the computer's name and the clock read now.
std::string ReportText(platform::Platform& platform, const ReportSubject& subject);

// The whole export to `reportPath`, its backup beside it, in the report's bytes (ReportBytes).
// Throws IoFailure when the report could not be put in place whole; the previous report and backup
// are then as they were, and the status line says the export failed.
void ExportReportTo(platform::Platform& platform, const std::string& reportPath,
                    const ReportSubject& subject);
void ExportReportTo(platform::Platform& platform, const std::string& reportPath, FolderList& list,
                    ComputerInfo& computerInfo);

// The export beside the program, as "Export" runs it.
void ExportReport(platform::Platform& platform, FolderList& list, ComputerInfo& computerInfo);

}  // namespace tarnwick
