#include "cli/fleet_input.h"

#include <chrono>
#include <variant>

#include "cli/json_reader.h"
#include "cli/survey_line.h"
#include "core/size_text.h"
#include "core/utf8.h"
#include "report/date_time_reader.h"
#include "report/footer_text.h"
#include "report/report_reader.h"

namespace tarnwick::cli {

namespace {

// Seconds since 1970 of a time read as UTC; nothing for a day that does not exist.
std::optional<history::UtcSeconds> SecondsOf(const platform::LocalTime& time) {
  using namespace std::chrono;
  // The casts to unsigned turn a negative month or day into a huge value, so day.ok() rejects it
  // rather than wrapping into a real date.
  const year_month_day day{year{time.year}, month{static_cast<unsigned>(time.month)},
                           std::chrono::day{static_cast<unsigned>(time.day)}};
  // A second of 60 is let through for a leap second; it adds one more second, so 23:59:60 gives
  // the same count as the next day's 00:00:00.
  if (!day.ok() || time.hour < 0 || time.hour > 23 || time.minute < 0 || time.minute > 59 ||
      time.second < 0 || time.second > 60)
    return std::nullopt;
  // Worked example: 1970-01-02 00:00:01 is one day (86400) plus one second, 86401.
  return (sys_days{day} + hours{time.hour} + minutes{time.minute} + seconds{time.second})
      .time_since_epoch()
      .count();
}

// "2026-12-13T07:25:05Z", as the line and the documents write it.
std::optional<history::UtcSeconds> SecondsOfUtcText(std::string_view text) {
  // The text must have exactly 20 characters with the separators at fixed places; a zone other
  // than Z, or fractional seconds, fail here.
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z')
    return std::nullopt;
  // A non-digit makes the field -1, which the range checks in SecondsOf reject for the month, day,
  // hour, minute and second.
  const auto number = [&](std::size_t at, std::size_t length) {
    int value = 0;
    for (std::size_t i = at; i < at + length; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      value = value * 10 + (text[i] - '0');
    }
    return value;
  };
  // For "2026-12-13T07:25:05Z" the fields read are 2026, 12, 13, 7, 25 and 5.
  return SecondsOf(
      {number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2), 0});
}

// A survey line that ReadSurveyLine accepts still fails if its time names no real day, for example
// month 13 or 30 February.
std::variant<history::RecordedSurvey, std::string> FromLine(std::string_view line) {
  auto read = ReadSurveyLine(line);
  if (auto* reason = std::get_if<std::string>(&read)) return *reason;
  SurveyRecord& record = std::get<SurveyRecord>(read);
  history::RecordedSurvey survey;
  const auto time = SecondsOfUtcText(record.time);
  if (!time) return "its time \"" + record.time + "\" names no real day";
  survey.time = *time;
  survey.computer = std::move(record.computer);
  survey.version = std::move(record.version);
  // Optional fields the line leaves out become an empty location and zero counts rather than
  // making the line fail.
  survey.measure = {record.diskUsage, record.countLinksOnce};
  for (RecordedFolder& folder : record.folders) {
    history::RecordedFolder stored;
    stored.caption = std::move(folder.caption);
    stored.location = folder.location.value_or("");
    stored.bytes = folder.bytes;
    stored.files = folder.files.value_or(0);
    stored.directories = folder.directories.value_or(0);
    stored.onlineOnlyBytes = folder.onlineOnlyBytes.value_or(0);
    survey.folders.push_back(std::move(stored));
  }
  return survey;
}

// The document must carry a "folders" array; one with "directories" instead is reported as a size
// --json document so the user knows which command wrote it.
std::variant<history::RecordedSurvey, std::string> FromDocument(const JsonValue& document) {
  const JsonValue* folders = document.member("folders");
  if (!folders || folders->kind != JsonValue::Kind::Array) {
    if (document.member("directories"))
      return std::string("a size --json document: it measures paths, not a computer's folders");
    return std::string("a JSON document that is not a survey --json document");
  }
  const auto text = [&](std::string_view name) -> std::optional<std::string> {
    const JsonValue* member = document.member(name);
    if (!member || member->kind != JsonValue::Kind::String) return std::nullopt;
    return member->text;
  };
  // A member that is missing or not a boolean counts as false, so a document without "stopped" is
  // accepted.
  const auto flag = [&](std::string_view name) {
    const JsonValue* member = document.member(name);
    return member && member->kind == JsonValue::Kind::Boolean && member->boolean;
  };
  // Both computer and time must be JSON strings; the store keys surveys by them.
  const std::optional<std::string> computer = text("computer"), time = text("time");
  if (!computer || !time)
    return std::string(
        "a survey document that does not say its computer and time (a Tarnwick older than "
        "the fleet's collector wrote it)");
  if (flag("stopped")) return std::string("a survey that was stopped before its end");
  history::RecordedSurvey survey;
  const auto seconds = SecondsOfUtcText(*time);
  if (!seconds) return "its time \"" + *time + "\" is not of the form 2026-12-13T07:25:05Z";
  survey.time = *seconds;
  survey.computer = *computer;
  survey.version = text("program_version").value_or("");
  survey.measure = {flag("disk_usage"), flag("count_links_once")};
  // A single bad folder rejects the whole document, not just that folder.
  for (const JsonValue& folder : folders->items) {
    const JsonValue* caption = folder.member("caption");
    const JsonValue* location = folder.member("location");
    if (!caption || caption->kind != JsonValue::Kind::String || !location)
      return std::string("a folder without caption or location");
    // A null location means the folder was not found; the folder is dropped, and the rest of the
    // survey is kept.
    if (location->kind == JsonValue::Kind::Null) continue;  // not found on that computer
    history::RecordedFolder stored;
    stored.caption = caption->text;
    stored.location = location->text;
    // A count is missing when the member is absent or when count() gives nothing for it. Only
    // bytes is required; files, directories and online-only bytes default to 0.
    const auto count = [&](std::string_view name) {
      const JsonValue* member = folder.member(name);
      return member ? member->count() : std::nullopt;
    };
    const auto bytes = count("bytes");
    if (!bytes) return "folder \"" + caption->text + "\": its bytes are not a count";
    stored.bytes = *bytes;
    stored.files = count("files").value_or(0);
    stored.directories = count("directories").value_or(0);
    stored.onlineOnlyBytes = count("online_only_bytes").value_or(0);
    survey.folders.push_back(std::move(stored));
  }
  return survey;
}

// A report carries only captions, locations and sizes. The version, the measure, the file and
// directory counts and the online-only bytes stay at their defaults.
std::variant<history::RecordedSurvey, std::string> FromReport(const platform::Platform& platform,
                                                              std::string_view text,
                                                              const RegionalSettings& settings) {
  const std::optional<ReportRead> report = ReadReportText(platform, text);
  if (!report) return std::string("not a report: its rows or its footer are not a report's");
  if (report->computer.empty()) return std::string("the report names no computer");
  // The generated text is read with the caller's short date pattern. The local time it yields is
  // then counted as if it were UTC, because a report does not say its zone.
  const auto time = ReadDateTimeText(platform, report->generated, settings);
  if (!time)
    return "its date and time \"" + report->generated + "\" do not follow the date format " +
           settings.shortDatePattern + "; give the report's with --date-format";
  history::RecordedSurvey survey;
  survey.time = *SecondsOf(*time);
  // Reports are written in the code page of their system; what is not UTF-8 is replaced, as
  // the JSON documents replace it.
  survey.computer = ValidUtf8(report->computer);
  // Rows without a location are folders not found on that computer and are left out.
  for (const ReportRowRead& row : report->rows) {
    if (!row.location) continue;
    history::RecordedFolder folder;
    folder.caption = row.caption;
    folder.location = ValidUtf8(*row.location);
    folder.bytes = ReadSizeText(row.size)->bytes;  // the reader took only size texts
    survey.folders.push_back(std::move(folder));
  }
  return survey;
}

// A report ends with its footer's asterisks; nothing else a collector meets holds that line.
bool IsReport(std::string_view text) {
  // Lines are split on LF, and a trailing CR is dropped, so CRLF files match too. The asterisk
  // line may appear anywhere in the text, not only at its end.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line == kFooterAsterisks) return true;
    // On the last line, end is text.size(), so at moves past the end and the loop stops.
    at = end + 1;
  }
  return false;
}

// A survey --json document starts with "{" on a line of its own; a line starts with "{" and
// goes on.
bool IsDocument(std::string_view text) {
  // Worked example: "{\n  \"computer\"..." passes, since only a newline follows the brace.
  // "{\"survey\": ...}" on one line fails and is left to the line reader.
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || text[first] != '{') return false;
  const std::size_t next = text.find_first_not_of(" \t\r", first + 1);
  return next == std::string_view::npos || text[next] == '\n';
}

// A template, so the variants from all three readers are accepted as rvalues; the survey is moved
// out to the callback.
template <class Variant>
void Deliver(std::size_t line, Variant&& read, const FleetInputReader& reader) {
  if (auto* reason = std::get_if<std::string>(&read))
    reader.skipped(line, *reason);
  else
    reader.survey(line, std::move(std::get<history::RecordedSurvey>(read)));
}

}  // namespace

// The report test comes before the document test because a report's text could also start with a
// brace; the per-line parse runs only when neither shape matches.
void ReadFleetInput(const platform::Platform& platform, std::string_view text,
                    const RegionalSettings& settings, const FleetInputReader& reader) {
  // A store, an archive or an image beside the collected files: told once, not line by line.
  if (text.find('\0') != std::string_view::npos)
    return reader.skipped(0, "not text (a binary file)");
  if (IsReport(text)) return Deliver(0, FromReport(platform, text, settings), reader);
  if (IsDocument(text)) {
    const std::optional<JsonValue> document = ParseJson(text);
    if (!document) return reader.skipped(0, "a JSON document that is not well-formed (cut short?)");
    return Deliver(0, FromDocument(*document), reader);
  }
  // Blank lines are counted too, so the number passed to the callbacks is the line's 1-based place
  // in the file.
  std::size_t number = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // at is advanced before the blank-line continue, so skipping a line cannot stall the loop.
    at = end + 1;
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Lines holding only spaces or tabs are passed over silently, with no skipped callback. Any
    // other non-survey log line is reported as skipped with its reason.
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    Deliver(number, FromLine(line), reader);
  }
}

}  // namespace tarnwick::cli
