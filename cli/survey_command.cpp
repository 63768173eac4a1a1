// "survey": the folders measured, as a table, a JSON document or a report, compared with an earlier
// survey on request.
#include "cli/command_support.h"

#include <variant>

#include "cli/compare.h"
#include "cli/history_support.h"
#include "history/time_text.h"
#include "cli/survey_line.h"
#include "core/size_text.h"

namespace tarnwick::cli {

namespace {

// Reads the earlier survey of --compare; the status of a usage error when it cannot be used.
std::optional<int> ReadComparison(Context& context, const std::string& path,
                                  const MeasureChoice& measure, EarlierSurvey& earlier) {
  // Far beyond any report or survey document: a file this long is neither.
  constexpr std::size_t kLimit = 16 << 20;
  const std::string name = "--compare: " + path;
  // Neither read nor called empty: a FIFO may never end, or hold nothing yet.
  const std::string notRegular = name +
                                 " is not a regular file (a FIFO, device or socket), so it is "
                                 "neither a report nor a survey document";
  if (context.platform.fileKind(path) == platform::FileKind::Other)
    return UsageError(context, "survey", notRegular);
  if (context.platform.fileKind(path) == platform::FileKind::Directory)
    return UsageError(context, "survey",
                      name + " is a directory, not a report or a survey document");
  if (context.platform.isOnlineOnly(path))
    return UsageError(context, "survey", name + " is online only; it is not downloaded to compare");
  const platform::FileReadResult read = context.platform.readFile(path, kLimit);
  if (read.error != 0)
    return UsageError(context, "survey", name + ": " + WithFullStop(IoErrorMessage(read.error)));
  if (read.tooLong)
    return UsageError(context, "survey", name + ": too long for a report or a survey document");
  if (read.notRegular) return UsageError(context, "survey", notRegular);
  auto parsed = ReadEarlierSurvey(context.platform, read.bytes);
  if (auto* message = std::get_if<std::string>(&parsed))
    return UsageError(context, "survey", name + " " + *message);
  earlier = std::move(std::get<EarlierSurvey>(parsed));
  // Changes between two different measures would be the difference of the measures.
  if (earlier.diskUsage != measure.diskUsage)
    return UsageError(context, "survey",
                      name +
                          (earlier.diskUsage ? " holds space allocated on disk (--disk-usage)"
                                             : " holds logical sizes (without --disk-usage)") +
                          "; compare with the same measure");
  if (earlier.countLinksOnce != measure.countLinksOnce)
    return UsageError(context, "survey",
                      name +
                          (earlier.countLinksOnce ? " counted hard links once (--count-links-once)"
                                                  : " counted every hard link") +
                          "; compare with the same measure");
  return std::nullopt;
}

// Why the report of --csv may not go to `path`, or nothing when it may: only nothing, or a report
// of Tarnwick's, is replaced, and so is its backup.
std::optional<std::string> RefusedReportTarget(platform::Platform& platform,
                                               const std::string& path) {
  switch (platform.fileKind(path)) {
    case platform::FileKind::Missing:
      return std::nullopt;
    case platform::FileKind::Directory:
      return path + " is a directory";
    case platform::FileKind::Link:
      return path + " is a symbolic link; a report is written only to a file of its own";
    case platform::FileKind::Other:
      return path + " is not a regular file (a device, FIFO or socket)";
    case platform::FileKind::File:
      break;
  }
  if (platform.isOnlineOnly(path))
    return path + " is online only; it is not downloaded to tell whether it is a report";
  const ReportFileCheck check = CheckReportFile(platform, path);
  if (check.isReport) return std::nullopt;
  if (check.readError != 0)
    return path + " could not be read to tell whether it is a report: " +
           WithFullStop(IoErrorMessage(check.readError));
  return path + " is not a Tarnwick report; only a report is replaced";
}

// The --csv target checked before the survey, so that a refusal costs no walk.
std::optional<int> CheckReportTarget(Context& context, const std::string& path) {
  if (BackupPath(context.platform, path) == path)
    return UsageError(context, "survey", "the report cannot bear the name of its own backup");
  if (auto refused = RefusedReportTarget(context.platform, path))
    return UsageError(context, "survey", "--csv: " + *refused);
  // The backup is replaced only when a report lies at the name.
  if (context.platform.fileKind(path) == platform::FileKind::Missing) return std::nullopt;
  if (auto refused = RefusedReportTarget(context.platform, BackupPath(context.platform, path)))
    return UsageError(context, "survey", "--csv: its backup " + *refused);
  return std::nullopt;
}

}  // namespace

int RunSurvey(Context& context, const Arguments& arguments) {
  const std::optional<std::string> csv = arguments.value("--csv");
  const bool csvToOutput = csv == "-";
  if (csvToOutput && arguments.has("--json"))
    return UsageError(context, "survey", "--csv - and --json both print on standard output");
  const bool line = arguments.has("--line");
  if (line && (csvToOutput || arguments.has("--json")))
    return UsageError(context, "survey",
                      "--line and --json or --csv - all print on standard output");
  if (line && arguments.has("--compare"))
    return UsageError(context, "survey", "--line has no room for --compare's changes");
  if (line && arguments.has("--top"))
    return UsageError(context, "survey", "--line has no room for --top's items");
  if (csv && !csvToOutput) {
    if (const std::optional<int> usage = CheckReportTarget(context, *csv)) return *usage;
  }
  const std::optional<std::string> compare = arguments.value("--compare");
  const std::optional<std::string> sinceText = arguments.value("--since");
  if (compare && sinceText)
    return UsageError(context, "survey", "--compare and --since both give the change; give one");
  if (line && sinceText)
    return UsageError(context, "survey", "--line has no room for --since's changes");
  std::optional<history::UtcSeconds> since;
  if (sinceText) {
    auto read = ReadSince(context, *sinceText, true);
    if (auto* error = std::get_if<std::string>(&read)) return UsageError(context, "survey", *error);
    since = std::get<history::UtcSeconds>(read);
  }
  Survey survey(context.platform);
  survey.keepsLargeDirectories = WillRecord(context, arguments);
  EarlierSurvey earlier;
  if (compare) {
    if (auto error = ReadMeasureArguments(arguments, survey.measure))
      return UsageError(context, "survey", *error);
    if (const std::optional<int> usage = ReadComparison(context, *compare, survey.measure, earlier))
      return *usage;
  }
  if (const std::optional<int> usage = RunNamedSurvey(context, arguments, "survey", survey))
    return *usage;
  const FolderList& list = survey.list;
  const bool finished = survey.finished;
  JsonDocument& json = survey.json;
  // A stopped survey writes no report: its rows would pass for a whole survey.
  int exported = ExitSuccess;
  if (csv && !csvToOutput && finished) {
    // Checked again at the moment of writing: the survey may have taken long.
    platform::Platform& system = context.platform;
    exported = ExportSurvey(context, survey, *csv, [&system](const std::string& path) {
      const ReportFileCheck check = CheckReportFile(system, path);
      if (check.readError != 0) throw IoFailure(check.readError, path);
      return check.isReport;
    });
  }
  const char separator = list.regionalSettings().decimalSeparator;
  if (compare) {
    json.compareFile = *compare;
    json.compareApproximate = earlier.fromReport;
    for (JsonFolder& folder : json.folders)
      folder.change =
          CompareFolder(earlier, folder.caption, folder.location, folder.bytes, separator);
    json.totalChange = CompareTotal(earlier, json.totalBytes, separator);
  }
  // Against the store, before this survey is recorded in it: "last" is the survey before.
  if (since && finished) {
    const history::Measure measure = HistoryMeasure(survey.measure);
    if (auto failure = EarlierFromStore(context, json, measure, *since, earlier)) {
      context.err << context.program << ": --since: " << *failure << "; no changes shown\n";
    } else {
      json.compareSince = *sinceText == "last" ? "last" : history::IsoUtc(*since);
      for (JsonFolder& folder : json.folders)
        folder.change =
            CompareFolder(earlier, folder.caption, folder.location, folder.bytes, separator);
      json.totalChange = CompareTotal(earlier, json.totalBytes, separator);
    }
  }
  const bool compared = json.compareFile || json.compareSince;
  if (finished && survey.keepsLargeDirectories) RecordFinishedSurvey(context, survey);

  if (line) {
    TellLeftOut(context, json.report);
    // A stopped survey's line would pass for a whole one with the folders left out.
    if (!finished) {
      context.err << context.program << StoppedMessage(survey) << "; no line written\n";
      return ExitStopped;
    }
    context.out << SurveyLine(RecordOf(survey)) << "\n";
    return exported;
  }

  if (arguments.has("--json")) {
    json.report.stopped = !finished;
    WriteSurveyJson(context.out, json);
    TellLeftOut(context, json.report);
    return finished ? exported : ExitStopped;
  }

  if (csvToOutput) {
    // The report takes the place of the table; the partial one of a stopped survey is not written.
    TellLeftOut(context, json.report);
    if (!finished) {
      context.err << context.program << StoppedMessage(survey) << "; no report written\n";
      return ExitStopped;
    }
    context.out << ReportText(context.platform, ListSubject(survey.list, survey.computerInfo));
    return ExitSuccess;
  }

  // After a stop only the rows the run got through are shown: the later ones were not measured.
  const bool counts = survey.measure.counts;
  TableRow header{"Folder", "Location", "Size"};
  if (counts) header.insert(header.end(), {"Files", "Directories"});
  if (compared) header.push_back(earlier.fromReport ? "Change (approximate)" : "Change");
  std::vector<TableRow> rows;
  for (const JsonFolder& folder : json.folders) {
    TableRow& row = rows.emplace_back(
        TableRow{folder.caption, folder.location.value_or(""), folder.location ? folder.size : ""});
    if (counts && folder.location)
      row.insert(row.end(), {std::to_string(folder.files), std::to_string(folder.directories)});
    else if (counts)
      row.insert(row.end(), {"", ""});
    if (compared) row.push_back(folder.change ? folder.change->text : "");
    if (folder.largest) AddLargestRows(*folder.largest, rows, false);
  }
  TableRow& total = rows.emplace_back(TableRow{"Total", "", json.totalSize});
  if (counts)
    total.insert(total.end(),
                 {std::to_string(json.totalFiles), std::to_string(json.totalDirectories)});
  if (compared) total.push_back(json.totalChange.text);
  context.out << FormatTable(header, rows);
  TellLeftOut(context, json.report);
  if (!finished) {
    context.err << context.program << StoppedMessage(survey) << "\n";
    return ExitStopped;
  }
  return exported;
}

}  // namespace tarnwick::cli
