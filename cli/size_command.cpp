// "size": each directory tree measured, as du -sb would.
#include "cli/command_support.h"

#include "cli/progress.h"
#include "core/size_text.h"

namespace tarnwick::cli {

// Measures each operand in turn and prints a line or a JSON entry for it. A non-directory sets
// ExitNotADirectory and the loop goes on. A stop sets ExitStopped and ends the loop.
int RunSize(Context& context, const Arguments& arguments) {
  if (arguments.operands.empty()) return UsageError(context, "size", "name at least one directory");
  const bool bytes = arguments.has("--bytes");
  const bool asJson = arguments.has("--json");
  JsonDocument json;
  WalkOptions options;
  if (auto error = ReadWalkArguments(arguments, options, json.report))
    return UsageError(context, "size", *error);
  MeasureChoice measure;
  if (auto error = ReadMeasureArguments(arguments, measure))
    return UsageError(context, "size", *error);
  measure.applyTo(options);
  // Copied so the JSON document states which measure its numbers use.
  json.top = measure.top != 0;
  json.diskUsage = measure.diskUsage;
  json.countLinksOnce = measure.countLinksOnce;
  const char separator = ReadRegionalSettings(context.platform).decimalSeparator;
  int status = ExitSuccess;
  ProgressLine progress(context.err, context.showProgress, context.terminalEscapes);
  // Null when progress is off, so the walk then has no counters to update.
  options.progress = progress.progress();
  options.stop = context.stop;
  options.report = &json.report;
  // `options` is shared by every operand; only `measure` and `largest` are set afresh for each
  // one.
  for (const std::string& path : arguments.operands) {
    const FolderAnswer answer =
        AskDirectoryExists(context.platform, path, kFolderAnswerWait, context.stop);
    if (answer == FolderAnswer::Stopped) {
      json.report.stopped = true;
      context.err << context.program << ": stopped before " << path
                  << " and the directories after it were measured\n";
      status = ExitStopped;
      break;
    }
    if (answer != FolderAnswer::Directory) {
      context.err << context.program << ": " << path
                  << (answer == FolderAnswer::NoAnswer
                          ? NoAnswerMessage(kFolderAnswerWait) + "; not measured"
                          : ": not a directory")
                  << "\n";
      status = ExitNotADirectory;
      continue;
    }
    progress.setLabel(path);
    FolderMeasure measured;
    options.measure = &measured;
    LargestItems largest;
    // The largest items are gathered only when --top asked for some.
    options.largest = measure.top != 0 ? &largest : nullptr;
    GetFolderSize(context.platform, path, true, options);
    const std::uint64_t size = measure.shown(measured);
    // A stopped walk still tells what it measured, marked as partial.
    const std::string text = SizeToText(size, separator);
    if (asJson) {
      JsonFolder& folder = json.folders.emplace_back();
      folder.location = path;
      folder.bytes = size;
      folder.size = text;
      folder.files = measured.files;
      folder.directories = measured.directories;
      folder.onlineOnlyBytes = measured.onlineOnly;
      // Totals accumulate across operands and are turned into text after the loop.
      AddToTotals(json, folder);
      if (largest.measured) folder.largest = JsonLargestOf(largest, separator);
    } else {
      context.out << (bytes ? std::to_string(size) : text) << '\t';
      if (measure.counts) context.out << measured.files << '\t' << measured.directories << '\t';
      context.out << path << '\n';
      if (largest.measured) {
        std::vector<TableRow> rows;
        AddLargestRows(JsonLargestOf(largest, separator), rows, bytes);
        context.out << FormatTable({"  Largest", "Path", "Size"}, rows);
      }
    }
    // The walk writes into `json.report` through `options.report`, so a stop during this walk is
    // seen here, after its partial figures were printed.
    if (json.report.stopped) {
      context.err << context.program << ": stopped: " << path
                  << " was measured only in part, the directories after it not at all\n";
      status = ExitStopped;
      break;
    }
  }
  // The JSON document is written once, after the loop, so a stopped run still prints the folders
  // it reached.
  if (asJson) {
    json.totalSize = SizeToText(json.totalBytes, separator);
    WriteSizeJson(context.out, json);
  }
  // Runs in every mode, after the output, with whatever the walks recorded.
  TellLeftOut(context, json.report);
  return status;
}

}  // namespace tarnwick::cli
