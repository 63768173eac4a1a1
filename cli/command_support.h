// What the commands share: usage errors, the rows a survey names, the survey run as "Get Data"
// runs it, and the report written after it.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/json.h"
#include "cli/left_out.h"
#include "cli/survey_record.h"
#include "cli/table.h"
#include "core/folder_list.h"
#include "core/largest_items.h"
#include "report/report.h"

namespace tarnwick::cli {

// Tells the usage error on standard error with a pointer to the command's help; returns
// ExitUsage.
int UsageError(Context& context, std::string_view command, const std::string& message);

// The catalogue row whose caption is `name` in any case.
std::optional<std::size_t> CatalogueRow(std::string_view name);

JsonLargest JsonLargestOf(const LargestItems& largest, char separator);
// A folder's largest items as rows of kind, path and size, under the folder's own row.
void AddLargestRows(const JsonLargest& largest, std::vector<TableRow>& rows, bool exactBytes);
// Adds a measured folder's figures to the document's totals.
void AddToTotals(JsonDocument& json, const JsonFolder& folder);

// The rows named on the command line, or all, surveyed as "Get Data" does.
struct Survey {
  explicit Survey(platform::Platform& platform)
      : computerInfo(platform), list(platform, computerInfo) {}
  ComputerInfo computerInfo;
  FolderList list;
  MeasureChoice measure;
  JsonDocument json;  // every row the run finished, ticked, in catalogue order
  bool finished = true;
  std::size_t rowInHand = 0;  // the row the run reached last; after a stop, the one it cut short
  // Set before the run when the history store is to record it: each folder's large directories
  // are kept.
  bool keepsLargeDirectories = false;
  std::vector<std::uint64_t> unreadable;  // by row: the directories its walk could not read
};

// Ticks the rows the arguments name and runs the survey; the status of a usage error instead.
// Also takes the computer's name and the time, when the survey is over.
std::optional<int> RunNamedSurvey(Context& context, const Arguments& arguments,
                                  std::string_view command, Survey& survey);

// Writes the report; a failure of it is told with the window's message, after the file it is
// about.
int ExportSurvey(Context& context, Survey& survey, const std::string& reportPath,
                 MayReplace mayReplace = {});

// The finished survey as a collector receives it.
SurveyRecord RecordOf(const Survey& survey);

// What is told of a folder whose disk did not answer in time, after its path.
std::string NoAnswerMessage(std::chrono::milliseconds wait);

// What a stopped survey tells after the program's name.
std::string StoppedMessage(const Survey& survey);

}  // namespace tarnwick::cli
