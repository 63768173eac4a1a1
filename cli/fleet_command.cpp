// "fleet": the table of a fleet's computers from the surveys loaded into the store, and
// "fleet import", which loads them (fleet_import_command.cpp).
#include <cstdlib>

#include "cli/command_support.h"
#include "cli/fleet_table.h"
#include "core/size_text.h"
#include "history/open_store.h"
#include "history/time_text.h"

namespace tarnwick::cli {

namespace {

// The period when --since is not given: "this month", the administrator's usual question.
constexpr std::string_view kDefaultSince = "30d";

// Returns empty when no change is known. A sign is added only for non-zero changes, so a zero
// change prints as plain SizeToText(0). For example, -1536 gives "-" followed by the size of 1536.
std::string ChangeText(const std::optional<std::int64_t>& change, char separator) {
  if (!change) return "";
  std::string text;
  if (*change != 0) text.push_back(*change > 0 ? '+' : '-');
  const std::uint64_t distance =
      *change >= 0 ? static_cast<std::uint64_t>(*change) : 0 - static_cast<std::uint64_t>(*change);
  return text + SizeToText(distance, separator);
}

// An absent value is written as null, so it stays distinct from a measured change of 0.
std::string JsonCount(const std::optional<std::int64_t>& value) {
  return value ? std::to_string(*value) : "null";
}

// A field of the CSV table, quoted where a reader would otherwise split or trim it.
std::string CsvField(const std::string& text) {
  // Quotes the field when it holds a comma, quote, CR or LF, or starts or ends with a space, and
  // doubles inner quotes. For example, `a "b"` becomes `"a ""b"""`.
  if (text.find_first_of(",\"\r\n") == std::string::npos && !text.starts_with(' ') &&
      !text.ends_with(' '))
    return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

// Each caption takes two columns, size and change. A computer lacking a caption gets two empty
// cells, so the columns stay aligned. The summary, "grew most" and "not heard from" sections each
// appear only when they have rows.
void WriteText(std::ostream& out, const FleetTable& table, char separator) {
  TableRow header{"Computer", "Last heard from"};
  for (const std::string& caption : table.captions)
    header.insert(header.end(), {caption, "Change"});
  std::vector<TableRow> rows;
  for (const FleetRow& row : table.rows) {
    TableRow& line = rows.emplace_back(TableRow{row.computer, history::IsoUtc(row.lastHeard)});
    for (const std::string& caption : table.captions) {
      const auto cell = row.folders.find(caption);
      if (cell == row.folders.end())
        line.insert(line.end(), {"", ""});
      else
        line.insert(line.end(), {SizeToText(cell->second.bytes, separator),
                                 ChangeText(cell->second.change, separator)});
    }
  }
  out << FormatTable(header, rows);
  if (table.folders.empty()) return;
  std::vector<TableRow> summary;
  for (const FleetFolderSummary& folder : table.folders) {
    summary.push_back({folder.caption, std::to_string(folder.computers),
                       SizeToText(folder.median, separator),
                       SizeToText(folder.percentile90, separator),
                       SizeToText(static_cast<std::uint64_t>(folder.largest.bytes), separator),
                       folder.largest.computer,
                       folder.grewMost ? ChangeText(folder.grewMost->bytes, separator) : "",
                       folder.grewMost ? folder.grewMost->computer : ""});
  }
  out << "\n"
      << FormatTable({"Folder", "Computers", "Median", "90th percentile", "Largest", "On",
                      "Grew most", "On"},
                     summary);
  // The period's start is formatted once and shared by both section headings.
  const std::string since = history::IsoUtc(table.since);
  if (!table.grewMost.empty()) {
    out << "\nGrew most since " << since << ":\n";
    std::vector<TableRow> grew;
    for (const ComputerBytes& computer : table.grewMost)
      grew.push_back({computer.computer, ChangeText(computer.bytes, separator)});
    out << FormatTable({"Computer", "Change"}, grew);
  }
  if (!table.notHeardFrom.empty()) {
    out << "\nNot heard from since " << since << ":\n";
    std::vector<TableRow> silent;
    for (const ComputerTime& computer : table.notHeardFrom)
      silent.push_back({computer.computer, history::IsoUtc(computer.time)});
    out << FormatTable({"Computer", "Last heard from"}, silent);
  }
}

// Sizes are raw byte counts and changes are signed integers, unformatted, with CRLF line ends. A
// missing cell writes two empty fields, and an unknown change writes one.
void WriteCsv(std::ostream& out, const FleetTable& table) {
  out << "computer,last_heard";
  for (const std::string& caption : table.captions)
    out << ',' << CsvField(caption) << ',' << CsvField(caption + " change");
  out << "\r\n";
  for (const FleetRow& row : table.rows) {
    out << CsvField(row.computer) << ',' << history::IsoUtc(row.lastHeard);
    for (const std::string& caption : table.captions) {
      const auto cell = row.folders.find(caption);
      if (cell == row.folders.end())
        out << ",,";
      else
        out << ',' << cell->second.bytes << ','
            << (cell->second.change ? std::to_string(*cell->second.change) : "");
    }
    out << "\r\n";
  }
}

void WriteJson(std::ostream& out, const FleetTable& table, const history::Measure& measure) {
  out << "{\n  \"version\": 1,\n  \"since\": " << JsonString(history::IsoUtc(table.since))
      << ",\n  \"measure\": " << JsonString(history::MeasureName(measure))
      << ",\n  \"computers\": [";
  // Each array item is preceded by `separator`, which is "\n" for the first item and ",\n"
  // afterwards. An empty array therefore prints no item lines.
  const char* separator = "\n";
  for (const FleetRow& row : table.rows) {
    out << separator << "    {\"computer\": " << JsonString(row.computer)
        << ", \"last_heard\": " << JsonString(history::IsoUtc(row.lastHeard))
        << ", \"change\": " << JsonCount(row.change) << ", \"folders\": {";
    const char* inner = "";
    // The folders object holds only the captions this computer reported, whereas the text and CSV
    // forms give every caption a column.
    for (const auto& [caption, cell] : row.folders) {
      out << inner << JsonString(caption) << ": {\"bytes\": " << cell.bytes
          << ", \"change\": " << JsonCount(cell.change) << "}";
      inner = ", ";
    }
    out << "}}";
    separator = ",\n";
  }
  out << "\n  ],\n  \"folders\": [";
  separator = "\n";
  for (const FleetFolderSummary& folder : table.folders) {
    out << separator << "    {\"caption\": " << JsonString(folder.caption)
        << ", \"computers\": " << folder.computers << ", \"median\": " << folder.median
        << ", \"percentile_90\": " << folder.percentile90
        << ", \"largest\": {\"computer\": " << JsonString(folder.largest.computer)
        << ", \"bytes\": " << folder.largest.bytes << "}, \"grew_most\": ";
    // grew_most is null for a folder with no known growth.
    if (folder.grewMost)
      out << "{\"computer\": " << JsonString(folder.grewMost->computer)
          << ", \"change\": " << folder.grewMost->bytes << "}";
    else
      out << "null";
    out << "}";
    separator = ",\n";
  }
  out << "\n  ],\n  \"grew_most\": [";
  separator = "";
  for (const ComputerBytes& computer : table.grewMost) {
    out << separator << "{\"computer\": " << JsonString(computer.computer)
        << ", \"change\": " << computer.bytes << "}";
    separator = ", ";
  }
  out << "],\n  \"not_heard_from\": [";
  separator = "";
  for (const ComputerTime& computer : table.notHeardFrom) {
    out << separator << "{\"computer\": " << JsonString(computer.computer)
        << ", \"last_heard\": " << JsonString(history::IsoUtc(computer.time)) << "}";
    separator = ", ";
  }
  out << "]\n}\n";
}

}  // namespace

// The "import" operand is handed off before any check here, because RunFleetImport checks its own
// options. Any other operand is a usage error.
int RunFleet(Context& context, const Arguments& arguments) {
  if (!arguments.operands.empty() && arguments.operands.front() == "import")
    return RunFleetImport(context, arguments);
  if (!arguments.operands.empty())
    return UsageError(
        context, "fleet",
        "unknown operand \"" + arguments.operands.front() + "\"; \"import\" loads surveys");
  if (arguments.has("--json") && arguments.has("--csv"))
    return UsageError(context, "fleet", "--json and --csv exclude each other");
  if (arguments.has("--date-format"))
    return UsageError(context, "fleet", "--date-format goes with \"fleet import\"");
  // The time comes from context.now, so tests can fix "now", and --since (30d by default) is
  // resolved relative to it.
  const history::UtcSeconds now =
      std::chrono::duration_cast<std::chrono::seconds>(context.now().time_since_epoch()).count();
  const std::string sinceText = arguments.value("--since").value_or(std::string(kDefaultSince));
  const std::optional<history::UtcSeconds> since = history::ParseSince(sinceText, now);
  if (!since)
    return UsageError(context, "fleet",
                      "--since " + sinceText + ": give a span (7d, 4w, 3m, 1y) or a date");
  std::optional<std::string> folder;
  if (const auto caption = arguments.value("--folder")) {
    const auto row = CatalogueRow(*caption);
    if (!row) return UsageError(context, "fleet", "unknown folder \"" + *caption + "\"");
    // The catalogue's caption replaces the text that was typed.
    folder = std::string(FolderCatalogue[*row].Caption);
  }
  // The measure is passed to the store's fleet query and named in the JSON output.
  const history::Measure measure{arguments.has("--disk-usage"),
                                 arguments.has("--count-links-once")};

  // If the store is switched off or reports an error, the command exits with ExitStoreFailed
  // before reading anything.
  history::OpenedStore opened = history::OpenSurveyStore(context.platform, history::StoreUse::Read);
  if (opened.off) {
    context.err << context.program << " fleet: TARNWICK_HISTORY is off; there is no store\n";
    return ExitStoreFailed;
  }
  if (!opened.status.ok()) {
    context.err << context.program << " fleet: " << opened.status.error << "\n";
    return ExitStoreFailed;
  }
  std::vector<history::FleetComputer> computers;
  // If no store was opened but the status is ok, `computers` stays empty and an empty table is
  // printed with success.
  if (opened.store) {
    if (history::StoreStatus read = opened.store->fleet(measure, *since, computers); !read.ok()) {
      context.err << context.program << " fleet: " << read.error << "\n";
      return ExitStoreFailed;
    }
  }
  const FleetTable table = MakeFleetTable(computers, *since, folder);
  if (arguments.has("--json"))
    WriteJson(context.out, table, measure);
  else if (arguments.has("--csv"))
    WriteCsv(context.out, table);
  else
    WriteText(context.out, table, ReadRegionalSettings(context.platform).decimalSeparator);
  return ExitSuccess;
}

}  // namespace tarnwick::cli
