/*
 * Holds the steps that the commands which run a survey share: telling usage errors, finding a
 * catalogue row by its caption, running the survey on the rows named, turning each finished row
 * into its JSON folder and the totals, and writing the CSV report. RunNamedSurvey is the core. It
 * reads the walk and measure options and ticks the rows, then hooks rowStarted and rowFinished so
 * that each row's measure, location and unreadable count are gathered into the Survey passed in
 * while the list's RunSurvey goes on. RecordOf and StoppedMessage read that Survey, so they belong
 * after RunNamedSurvey has filled it. Failures come back as exit statuses; only the report's
 * IoFailure is caught, in ExportSurvey.
 */
#include "cli/command_support.h"

#include <algorithm>
#include <cctype>

#include "cli/progress.h"
#include "cli/survey_line.h"
#include "core/size_text.h"
#include "tarnwick/identity.h"
#include "history/recording.h"

namespace tarnwick::cli {

// Gives, for example, "tarnwick survey: message" and then "Try "tarnwick survey --help"."; with an
// empty command, "tarnwick: message" and "Try "tarnwick --help"." with no double space.
int UsageError(Context& context, std::string_view command, const std::string& message) {
  context.err << context.program;
  if (!command.empty()) context.err << " " << command;
  context.err << ": " << message << "\n";
  context.err << "Try \"" << context.program << (command.empty() ? "" : " ") << command
              << " --help\".\n";
  return ExitUsage;
}

namespace {

// Each byte is lowered on its own, passed through unsigned char because std::tolower takes no
// negative value other than EOF.
std::string Lowercase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

// A linear scan where the first match wins, so "TEMP" and "temp" both find the row captioned
// "Temp".
std::optional<std::size_t> CatalogueRow(std::string_view name) {
  const std::string wanted = Lowercase(name);
  for (std::size_t r = 0; r < FolderCatalogue.size(); ++r)
    if (Lowercase(FolderCatalogue[r].Caption) == wanted) return r;
  return std::nullopt;
}

// Keeps both the exact byte count and the size text with the regional decimal separator, so the
// JSON can give both and a table can pick one.
JsonLargest JsonLargestOf(const LargestItems& largest, char separator) {
  JsonLargest json;
  for (const LargestItem& item : largest.directories)
    json.directories.push_back({item.path, item.bytes, SizeToText(item.bytes, separator)});
  for (const LargestItem& item : largest.files)
    json.files.push_back({item.path, item.bytes, SizeToText(item.bytes, separator)});
  return json;
}

// Directories come before files; the kind is indented two spaces so that these rows sit under
// their folder's row, and exactBytes chooses the raw count over the size text.
void AddLargestRows(const JsonLargest& largest, std::vector<TableRow>& rows, bool exactBytes) {
  auto add = [&](const char* kind, const std::vector<JsonItem>& items) {
    for (const JsonItem& item : items)
      rows.push_back({kind, item.path, exactBytes ? std::to_string(item.bytes) : item.size});
  };
  add("  directory", largest.directories);
  add("  file", largest.files);
}

// Byte sums saturate instead of wrapping, while the file and directory counts are added plainly.
void AddToTotals(JsonDocument& json, const JsonFolder& folder) {
  json.totalBytes = SaturatingSum(json.totalBytes, folder.bytes);
  json.totalFiles += folder.files;
  json.totalDirectories += folder.directories;
  json.totalOnlineOnlyBytes = SaturatingSum(json.totalOnlineOnlyBytes, folder.onlineOnlyBytes);
}

std::optional<int> RunNamedSurvey(Context& context, const Arguments& arguments,
                                  std::string_view command, Survey& survey) {
  // Exactly one of --all or a list of folder names must be given; both and neither are usage
  // errors.
  const bool all = arguments.has("--all");
  if (all && !arguments.operands.empty())
    return UsageError(context, command, "--all and folder names exclude each other");
  if (!all && arguments.operands.empty())
    return UsageError(context, command, "name the folders to survey, or give --all");

  SurveyOptions options;
  // The walk and measure options are read and refused before any folder is touched.
  if (auto error = ReadWalkArguments(arguments, options.walk, survey.json.report))
    return UsageError(context, command, *error);
  if (auto error = ReadMeasureArguments(arguments, survey.measure))
    return UsageError(context, command, *error);
  // Copies the measure choices onto the walk options, so it must follow ReadMeasureArguments.
  survey.measure.applyTo(options.walk);
  options.largest = survey.measure.top;
  // Large directories are kept only when the history store will record this survey.
  if (survey.keepsLargeDirectories) options.largeDirectories = history::RecordedDirectoryCount;
  // One count per catalogue row, left at zero for rows that are not walked.
  survey.unreadable.assign(FolderCatalogue.size(), 0);
  FolderList& list = survey.list;
  list.setRegionalSettings(ReadRegionalSettings(context.platform));
  list.CreateBasicList();
  if (all) list.SelectAll();
  for (const std::string& name : arguments.operands) {
    auto row = CatalogueRow(name);
    if (!row) {
      std::string message = "unknown folder \"" + name + "\"; the folders are:";
      for (const CatalogueEntry& entry : FolderCatalogue)
        message += "\n  " + std::string(entry.Caption);
      return UsageError(context, command, message);
    }
    // The catalogue index is used as the list's row index, which relies on the basic list's rows
    // following the catalogue's order. A name given twice just ticks the row again.
    list.rows()[*row].Checked = true;
  }

  JsonDocument& json = survey.json;
  ProgressLine progress(context.err, context.showProgress, context.terminalEscapes);
  options.walk.progress = progress.progress();
  options.walk.stop = context.stop;
  options.walk.report = &json.report;
  // A single measure is shared across rows: rowStarted clears it, the walk fills it, and
  // rowFinished reads it.
  FolderMeasure rowMeasure;
  options.walk.measure = &rowMeasure;
  std::size_t valuesBefore = 0;
  std::uint64_t unreadableBefore = 0;
  options.observer.rowStarted = [&](std::size_t row) {
    progress.setLabel(list.rows()[row].Caption);
    survey.rowInHand = row;
    rowMeasure = {};
    // These snapshots let rowFinished tell what this row added: SubItems growing means the row was
    // measured, and the unreadable count is a difference, so 3 before and 5 after gives 2 for this
    // row.
    valuesBefore = list.rows()[row].SubItems.size();
    unreadableBefore = json.report.unreadableDirectories;
  };
  const char separator = list.regionalSettings().decimalSeparator;
  options.observer.rowFinished = [&](std::size_t row) {
    const FolderRow& done = list.rows()[row];
    // Rows that were not ticked get no JSON entry at all.
    if (!done.Checked) return;
    survey.unreadable[row] = json.report.unreadableDirectories - unreadableBefore;
    JsonFolder folder;
    folder.caption = done.Caption;
    // A ticked row whose SubItems did not grow still gets an entry with only its caption; its
    // location stays empty, and it adds nothing to the totals.
    if (done.SubItems.size() > valuesBefore) {
      folder.location = done.SubItems[valuesBefore];
      folder.bytes = survey.measure.shown(rowMeasure);
      folder.size = SizeToText(folder.bytes, separator);
      folder.files = rowMeasure.files;
      folder.directories = rowMeasure.directories;
      folder.onlineOnlyBytes = rowMeasure.onlineOnly;
      if (survey.measure.top != 0)
        folder.largest = JsonLargestOf(list.largestItems(row), separator);
      AddToTotals(json, folder);
    }
    json.folders.push_back(std::move(folder));
  };
  // False when the run was stopped before every row was done.
  survey.finished = list.RunSurvey(options);
  // A disk that did not answer is told for each such row, with the wait rounded up to whole
  // seconds, and the survey's other rows still count.
  for (const std::size_t row : list.unansweredRows())
    context.err << context.program << ": " << list.rows()[row].Caption << ": "
                << LocateFolder(survey.computerInfo, FolderCatalogue[row].Source)
                << NoAnswerMessage(options.folderAnswerWait) << "; not measured\n";
  // These are filled after the run, so the time is when the survey ended.
  json.top = survey.measure.top != 0;
  json.totalSize = SizeToText(json.totalBytes, separator);
  json.diskUsage = survey.measure.diskUsage;
  json.countLinksOnce = survey.measure.countLinksOnce;
  json.computer = survey.computerInfo.Identification().LocalComputerName();
  json.time = UtcTimeText(context.now());
  json.programVersion = identity::Version;
  return std::nullopt;
}

int ExportSurvey(Context& context, Survey& survey, const std::string& reportPath,
                 MayReplace mayReplace) {
  ReportSubject subject = ListSubject(survey.list, survey.computerInfo);
  // The replace check travels with the subject into ExportReportTo.
  subject.mayReplace = std::move(mayReplace);
  try {
    ExportReportTo(context.platform, reportPath, subject);
  } catch (const IoFailure& failure) {
    context.err << context.program << ": ";
    // The path is told only when the failure carries one, so the message stays tied to the file it
    // is about.
    if (!failure.path().empty()) context.err << failure.path() << ": ";
    context.err << WithFullStop(failure.what()) << "\n";
    return ExitReportFailed;
  }
  return ExitSuccess;
}

SurveyRecord RecordOf(const Survey& survey) {
  SurveyRecord record;
  record.computer = survey.json.computer;
  record.time = survey.json.time;
  record.version = survey.json.programVersion;
  record.diskUsage = survey.measure.diskUsage;
  record.countLinksOnce = survey.measure.countLinksOnce;
  for (const JsonFolder& folder : survey.json.folders) {
    // Folders without a location are left out, so an absent folder is not recorded as zero bytes.
    if (!folder.location) continue;
    record.folders.push_back({folder.caption, folder.bytes, folder.location, folder.files,
                              folder.directories, folder.onlineOnlyBytes});
  }
  return record;
}

std::string NoAnswerMessage(std::chrono::milliseconds wait) {
  // Rounds up to whole seconds: 1500 ms gives (1500 + 999) / 1000 = 2, 1000 ms gives 1, and 0 ms
  // gives 0.
  return " did not answer within " + std::to_string((wait.count() + 999) / 1000) + " seconds";
}

std::string StoppedMessage(const Survey& survey) {
  // rowInHand is set by rowStarted, so after a stop it names the row that was cut short.
  return ": stopped while measuring \"" + survey.list.rows()[survey.rowInHand].Caption +
         "\"; it and the folders after it were not measured";
}

}  // namespace tarnwick::cli
