// "history": each folder's size at every recorded survey of a period and its change over it; with
// --grew, the directories inside one folder whose size changed most.
#include <algorithm>

#include "cli/history_support.h"
#include "core/size_text.h"
#include "history/growth.h"
#include "history/time_text.h"

namespace tarnwick::cli {

namespace {

// How many directories --grew lists, those that changed most first.
constexpr std::size_t kGrewListed = 20;

// Tells a store that cannot be read, naming it; the status of the command.
int StoreFailed(Context& context, const std::string& message) {
  context.err << context.program << " history: " << message << "\n";
  return ExitStoreFailed;
}

// Formats a signed change with the same decimal separator as the sizes.
std::string Signed(std::int64_t change, char separator) {
  return history::ChangeText(change, separator);
}

using history::SizeChange;

// Everything one folder contributes to the history output.
struct FolderHistory {
  std::string caption;
  std::vector<history::FolderPoint> points;  // in the period, oldest first
  std::optional<history::FolderPoint> base;  // what the change over the period is counted from
};

// The JSON is written by hand. "since" is null without a period, and a folder's "change" is null
// unless it has both a base and at least one survey.
void WriteHistoryJson(std::ostream& out, const std::string& computer,
                      const history::Measure& measure, std::optional<history::UtcSeconds> since,
                      const std::vector<FolderHistory>& folders, char separator) {
  out << "{\n  \"computer\": " << JsonString(computer)
      << ",\n  \"measure\": " << JsonString(history::MeasureName(measure))
      << ",\n  \"since\": " << (since ? JsonString(history::IsoUtc(*since)) : std::string("null"))
      << ",\n  \"folders\": [";
  const char* folderSeparator = "\n";
  for (const FolderHistory& folder : folders) {
    out << folderSeparator << "    {\"caption\": " << JsonString(folder.caption)
        << ", \"surveys\": [";
    const char* pointSeparator = "";
    for (const history::FolderPoint& point : folder.points) {
      out << pointSeparator << "\n      {\"time\": " << JsonString(history::IsoUtc(point.time))
          << ", \"location\": " << JsonString(point.location) << ", \"bytes\": " << point.bytes
          << ", \"size\": " << JsonString(SizeToText(point.bytes, separator))
          << ", \"files\": " << point.files << ", \"directories\": " << point.directories
          << ", \"online_only_bytes\": " << point.onlineOnlyBytes
          << ", \"unreadable_directories\": " << point.unreadable << "}";
      pointSeparator = ",";
    }
    // An empty surveys array is closed on the same line, giving "[]" rather than a bracket alone
    // on its own line.
    out << (folder.points.empty() ? "]" : "\n    ]") << ", \"change\": ";
    if (folder.base && !folder.points.empty()) {
      // The change runs from the base to the newest survey in the period, not from the first
      // survey in it.
      const std::int64_t change = SizeChange(folder.points.back().bytes, folder.base->bytes);
      out << "{\"since\": " << JsonString(history::IsoUtc(folder.base->time))
          << ", \"bytes\": " << change << ", \"size\": " << JsonString(Signed(change, separator))
          << "}";
    } else {
      out << "null";
    }
    out << "}";
    folderSeparator = ",\n";
  }
  out << (folders.empty() ? "]" : "\n  ]") << "\n}\n";
}

// Only a folder's first row shows its caption. Each row's change is against the survey just before
// it, and a final "since" row gives the change from the base to the newest survey.
void WriteHistoryTable(std::ostream& out, const std::vector<FolderHistory>& folders,
                       char separator) {
  std::vector<TableRow> rows;
  for (const FolderHistory& folder : folders) {
    std::optional<std::uint64_t> previous;
    for (std::size_t i = 0; i < folder.points.size(); ++i) {
      const history::FolderPoint& point = folder.points[i];
      rows.push_back({i == 0 ? folder.caption : "", history::IsoUtc(point.time),
                      SizeToText(point.bytes, separator),
                      previous ? Signed(SizeChange(point.bytes, *previous), separator) : ""});
      previous = point.bytes;
    }
    if (folder.base && !folder.points.empty())
      rows.push_back(
          {folder.points.empty() ? folder.caption : "",
           "since " + history::IsoUtc(folder.base->time), "",
           Signed(SizeChange(folder.points.back().bytes, folder.base->bytes), separator)});
  }
  out << FormatTable({"Folder", "Surveyed (UTC)", "Size", "Change"}, rows);
}

// The folder's whole history is read with no period, and FindGrowth applies `since` itself when it
// picks the two surveys to compare.
int RunGrew(Context& context, const Arguments& arguments, history::SurveyStore& store,
            const history::FolderKey& key, std::optional<history::UtcSeconds> since,
            char separator) {
  std::vector<history::FolderPoint> points;
  if (history::StoreStatus status = store.folderHistory(key, std::nullopt, points); !status.ok())
    return StoreFailed(context, status.error);
  std::optional<history::Growth> growth;
  if (history::StoreStatus status =
          history::FindGrowth(store, key, points, since, kGrewListed, growth);
      !status.ok())
    return StoreFailed(context, status.error);
  // Fewer than two usable surveys ends with ExitNotADirectory, not success, so scripts can tell
  // there was nothing to compare.
  if (!growth) {
    context.err << context.program << " history: fewer than two surveys of \"" << key.caption
                << "\" with their directories kept" << (since ? " in the period" : "")
                << "; nothing to compare\n";
    return ExitNotADirectory;
  }
  const history::FolderPoint* before = &growth->before;
  const history::FolderPoint* after = &growth->after;
  const std::vector<history::GrownDirectory>& grown = growth->directories;
  // When a directory was not kept for a side, that side is shown as "under" the smallest size kept
  // then; JSON shows null instead.
  const std::uint64_t wasLeast = growth->beforeLeast, isLeast = growth->afterLeast;

  const std::int64_t folderChange = growth->change;
  if (arguments.has("--json")) {
    std::ostream& out = context.out;
    out << "{\n  \"caption\": " << JsonString(key.caption)
        << ",\n  \"before\": {\"time\": " << JsonString(history::IsoUtc(before->time))
        << ", \"bytes\": " << before->bytes
        << "},\n  \"after\": {\"time\": " << JsonString(history::IsoUtc(after->time))
        << ", \"bytes\": " << after->bytes << "},\n  \"change\": " << folderChange
        << ",\n  \"directories\": [";
    const char* comma = "\n";
    for (const history::GrownDirectory& d : grown) {
      out << comma << "    {\"path\": " << JsonString(d.path)
          << ", \"before\": " << (d.before ? std::to_string(*d.before) : "null")
          << ", \"after\": " << (d.after ? std::to_string(*d.after) : "null")
          << ", \"change\": " << d.change << "}";
      comma = ",\n";
    }
    out << (grown.empty() ? "]" : "\n  ]") << "\n}\n";
    return ExitSuccess;
  }
  const auto sideText = [&](const std::optional<std::uint64_t>& bytes, std::uint64_t least) {
    return bytes ? SizeToText(*bytes, separator) : "under " + SizeToText(least, separator);
  };
  std::vector<TableRow> rows;
  rows.push_back({key.caption + " (the folder)", SizeToText(before->bytes, separator),
                  SizeToText(after->bytes, separator), Signed(folderChange, separator)});
  for (const history::GrownDirectory& d : grown)
    rows.push_back({d.path, sideText(d.before, wasLeast), sideText(d.after, isLeast),
                    Signed(d.change, separator)});
  context.out << "From " << history::IsoUtc(before->time) << " to " << history::IsoUtc(after->time)
              << " (UTC):\n"
              << FormatTable({"Directory", "Before", "After", "Change"}, rows);
  return ExitSuccess;
}

}  // namespace

// The steps run in order: arguments are checked before the store is opened, and --grew needs
// exactly one folder operand.
int RunHistory(Context& context, const Arguments& arguments) {
  MeasureChoice measureChoice;
  if (auto error = ReadMeasureArguments(arguments, measureChoice))
    return UsageError(context, "history", *error);
  const history::Measure measure = HistoryMeasure(measureChoice);
  std::optional<history::UtcSeconds> since;
  if (auto text = arguments.value("--since")) {
    // Passing false refuses "last" here; only callers that pass true accept it.
    auto read = ReadSince(context, *text, false);
    if (auto* error = std::get_if<std::string>(&read))
      return UsageError(context, "history", *error);
    since = std::get<history::UtcSeconds>(read);
  }
  const bool grew = arguments.has("--grew");
  if (grew && arguments.operands.size() != 1)
    return UsageError(context, "history", "--grew asks about one folder; name it");
  std::vector<std::string> captions;
  for (const std::string& name : arguments.operands) {
    const std::optional<std::size_t> row = CatalogueRow(name);
    if (!row) return UsageError(context, "history", "unknown folder \"" + name + "\"");
    // Operands are mapped to the catalogue's own caption text, so store lookups use the spelling
    // that was recorded.
    captions.emplace_back(FolderCatalogue[*row].Caption);
  }

  history::OpenedStore opened = history::OpenSurveyStore(context.platform, history::StoreUse::Read);
  if (opened.off)
    return StoreFailed(context,
                       "the history store is off (TARNWICK_HISTORY=off); nothing is "
                       "recorded or read");
  if (!opened.status.ok()) return StoreFailed(context, opened.status.error);
  const std::string computer = ComputerInfo(context.platform).Identification().LocalComputerName();
  const char separator = ReadRegionalSettings(context.platform).decimalSeparator;
  // Without a store, --grew fails, while plain history clears the captions so that only the "No
  // survey recorded" message, or an empty JSON list, is written.
  if (!opened.store) {
    if (grew) return StoreFailed(context, "nothing is recorded yet in " + opened.address);
    captions.clear();
  } else if (grew) {
    return RunGrew(context, arguments, *opened.store, {computer, captions[0], measure}, since,
                   separator);
  } else if (captions.empty()) {
    // With no folders named, every caption recorded for this computer and measure is shown, in
    // catalogue order.
    std::vector<std::string> recorded;
    if (auto status = opened.store->captions(computer, measure, recorded); !status.ok())
      return StoreFailed(context, status.error);
    for (const CatalogueEntry& entry : FolderCatalogue)
      if (std::find(recorded.begin(), recorded.end(), entry.Caption) != recorded.end())
        captions.emplace_back(entry.Caption);
  }

  std::vector<FolderHistory> folders;
  for (const std::string& caption : captions) {
    FolderHistory& folder = folders.emplace_back();
    folder.caption = caption;
    const history::FolderKey key{computer, caption, measure};
    if (auto status = opened.store->folderHistory(key, since, folder.points); !status.ok())
      return StoreFailed(context, status.error);
    if (since) {
      if (auto status = opened.store->latestAtOrBefore(key, *since, folder.base); !status.ok())
        return StoreFailed(context, status.error);
    }
    // Without a period, or with no survey at or before it, the first survey in range becomes the
    // base. A single survey then shows no change.
    if (!folder.base && folder.points.size() > 1) folder.base = folder.points.front();
  }
  if (arguments.has("--json")) {
    WriteHistoryJson(context.out, computer, measure, since, folders, separator);
  } else if (folders.empty()) {
    // This message is written only for the table form; --json still writes a document with an
    // empty folders array.
    context.out << "No survey recorded" << (opened.store ? " in " + opened.address : "") << ".\n";
  } else {
    WriteHistoryTable(context.out, folders, separator);
  }
  return ExitSuccess;
}

}  // namespace tarnwick::cli
