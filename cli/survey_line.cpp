/*
 * Writes a survey record as one JSON line shorter than LineLimit, and reads such a line back into
 * a record. Compose builds a line from the record and a LineShape that says which detail goes in.
 * SurveyLine starts with everything, then rebuilds the line after each step: it drops locations
 * longest first, then all counts, then shortens the computer name. Every dropped kind is named
 * once in a "cut" array. ReadSurveyLine checks each member and each folder's figures, so any line
 * Compose writes reads back. UtcTimeText writes times in the form IsUtcTime accepts.
 */
#include "cli/survey_line.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "cli/command_support.h"
#include "cli/json.h"
#include "cli/json_reader.h"

namespace tarnwick::cli {

namespace {

// The line's format, told by its first member; a reader meets the same name on every line.
constexpr std::string_view kFormatMember = "tarnwick";
// ReadSurveyLine rejects a line whose format member holds any other number, or anything that is
// not a count.
constexpr int kFormat = 1;

constexpr std::string_view kDiskUsage = "disk-usage";
constexpr std::string_view kCountLinksOnce = "count-links-once";

// What a line may leave out, in the order it goes.
constexpr std::string_view kCutLocations = "locations";
constexpr std::string_view kCutCounts = "counts";
constexpr std::string_view kCutComputer = "computer";

// Which detail Compose puts on the line; SurveyLine only ever takes detail away from it.
struct LineShape {
  std::vector<bool> location;  // per folder: its location is on the line
  bool counts = true;
  std::optional<std::string> computer;  // the name shortened to fit, when it had to be
};

std::string Compose(const SurveyRecord& survey, const LineShape& shape) {
  std::string line = "{\"" + std::string(kFormatMember) + "\":" + std::to_string(kFormat);
  line += ",\"c\":" + JsonString(shape.computer.value_or(survey.computer));
  line += ",\"t\":" + JsonString(survey.time);
  line += ",\"v\":" + JsonString(survey.version);
  line += ",\"m\":[";
  // With both set, the array is ["disk-usage","count-links-once"]; the comma goes between them
  // only when both are present.
  if (survey.diskUsage) line += JsonString(kDiskUsage);
  if (survey.diskUsage && survey.countLinksOnce) line += ',';
  if (survey.countLinksOnce) line += JsonString(kCountLinksOnce);
  line += "],\"f\":{";
  std::vector<std::string_view> cut;
  for (std::size_t i = 0; i < survey.folders.size(); ++i) {
    const RecordedFolder& folder = survey.folders[i];
    if (i != 0) line += ',';
    line += JsonString(folder.caption);
    line += ":[";
    line += std::to_string(folder.bytes);
    // A folder without counts is written with zeros, because the reader accepts only all three
    // counts or none.
    if (shape.counts)
      line += ',' + std::to_string(folder.files.value_or(0)) + ',' +
              std::to_string(folder.directories.value_or(0)) + ',' +
              std::to_string(folder.onlineOnlyBytes.value_or(0));
    // A location is written only after the four counts, since the reader takes a fifth item only
    // after them; dropping the counts therefore also drops every location.
    if (shape.counts && shape.location[i] && folder.location)
      line += ',' + JsonString(*folder.location);
    else if (folder.location && cut.empty())
      cut.push_back(kCutLocations);
    line += ']';
  }
  line += '}';
  if (!shape.counts) cut.push_back(kCutCounts);
  if (shape.computer) cut.push_back(kCutComputer);
  if (!cut.empty()) {
    line += ",\"cut\":[";
    for (std::size_t i = 0; i < cut.size(); ++i) {
      if (i != 0) line += ',';
      line += JsonString(cut[i]);
    }
    line += ']';
  }
  return line + '}';
}

// Strictly less, so the end of line still fits within LineLimit bytes.
bool Fits(const std::string& line) { return line.size() < LineLimit; }

// The longest start of `name` whose line fits, cut between whole UTF-8 characters.
std::string ShortenedComputer(const SurveyRecord& survey, LineShape shape) {
  // Binary search for the longest prefix length whose line fits. middle rounds up so that low
  // always moves: with low 0 and high 1, middle is 1.
  std::size_t low = 0, high = survey.computer.size();
  while (low < high) {
    const std::size_t middle = (low + high + 1) / 2;
    shape.computer = survey.computer.substr(0, middle);
    if (Fits(Compose(survey, shape)))
      low = middle;
    else
      high = middle - 1;
  }
  while (low > 0 && (static_cast<unsigned char>(survey.computer[low]) & 0xC0) == 0x80) --low;
  return survey.computer.substr(0, low);
}

// Checks only the shape: a 'd' in the pattern takes any digit and every other character must match
// exactly, so a month of 13 passes.
bool IsUtcTime(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SSZ
  static constexpr std::string_view pattern = "dddd-dd-ddTdd:dd:ddZ";
  if (text.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (pattern[i] == 'd' ? !digit : text[i] != pattern[i]) return false;
  }
  return true;
}

}  // namespace

std::string SurveyLine(const SurveyRecord& survey) {
  LineShape shape;
  shape.location.assign(survey.folders.size(), true);
  std::string line = Compose(survey, shape);
  // The longest locations go first: they cost the most and the fleet's table does not need them.
  std::vector<std::size_t> byLength(survey.folders.size());
  std::iota(byLength.begin(), byLength.end(), 0);
  std::stable_sort(byLength.begin(), byLength.end(), [&](std::size_t a, std::size_t b) {
    return survey.folders[a].location.value_or("").size() >
           survey.folders[b].location.value_or("").size();
  });
  // Stops at the first location whose removal makes the line fit.
  for (std::size_t i = 0; i < byLength.size() && !Fits(line); ++i) {
    shape.location[byLength[i]] = false;
    line = Compose(survey, shape);
  }
  if (Fits(line)) return line;
  // This step also drops any locations still on the line, because Compose writes them only with
  // the counts.
  shape.counts = false;
  line = Compose(survey, shape);
  if (Fits(line)) return line;
  // Only a name far longer than any system gives is left; its start still tells most.
  shape.computer = ShortenedComputer(survey, shape);
  return Compose(survey, shape);
}

// Each failure returns a short reason as text instead of a record.
std::variant<SurveyRecord, std::string> ReadSurveyLine(std::string_view line) {
  const std::optional<JsonValue> value = ParseJson(line);
  if (!value) return std::string("not well-formed JSON");
  const JsonValue* format = value->member(kFormatMember);
  if (!format) return std::string("not a survey line (no \"tarnwick\" member)");
  // A format that is not a count gives an empty optional, which never equals kFormat, so that line
  // is rejected too.
  if (format->count() != static_cast<std::uint64_t>(kFormat))
    return "a survey line of format " + format->text + ", which this version does not read";
  SurveyRecord survey;
  const auto text = [&](std::string_view name, std::string& into) {
    const JsonValue* member = value->member(name);
    if (!member || member->kind != JsonValue::Kind::String) return false;
    into = member->text;
    return true;
  };
  if (!text("c", survey.computer)) return std::string("no computer name (\"c\")");
  if (!text("t", survey.time) || !IsUtcTime(survey.time))
    return std::string("no time (\"t\") of the form 2026-12-13T07:25:05Z");
  if (!text("v", survey.version)) return std::string("no program version (\"v\")");
  const JsonValue* measure = value->member("m");
  if (!measure || measure->kind != JsonValue::Kind::Array) return std::string("no measure (\"m\")");
  // A measure that is not a string or not known rejects the whole line; a repeated one is
  // accepted.
  for (const JsonValue& item : measure->items) {
    if (item.kind == JsonValue::Kind::String && item.text == kDiskUsage)
      survey.diskUsage = true;
    else if (item.kind == JsonValue::Kind::String && item.text == kCountLinksOnce)
      survey.countLinksOnce = true;
    else
      return "an unknown measure \"" + item.text + "\"";
  }
  const JsonValue* folders = value->member("f");
  if (!folders || folders->kind != JsonValue::Kind::Object)
    return std::string("no folders (\"f\")");
  for (std::size_t i = 0; i < folders->items.size(); ++i) {
    const std::string& caption = folders->names[i];
    const JsonValue& figures = folders->items[i];
    // The catalogue row found must carry exactly this caption, so only the caption as written in
    // the catalogue passes.
    if (!CatalogueRow(caption) || caption != FolderCatalogue[*CatalogueRow(caption)].Caption)
      return "an unknown folder \"" + caption + "\"";
    const std::size_t size = figures.items.size();
    // These sizes match what Compose writes: bytes alone, bytes with the three counts, or those
    // and the location.
    if (figures.kind != JsonValue::Kind::Array || (size != 1 && size != 4 && size != 5))
      return "folder \"" + caption +
             "\": not [bytes], [bytes, files, directories, online] or "
             "those and the location";
    RecordedFolder folder;
    folder.caption = caption;
    // Indexing is in range: size is at least 1 here.
    const std::optional<std::uint64_t> bytes = figures.items[0].count();
    if (!bytes) return "folder \"" + caption + "\": its bytes are not a count";
    folder.bytes = *bytes;
    if (size >= 4) {
      folder.files = figures.items[1].count();
      folder.directories = figures.items[2].count();
      folder.onlineOnlyBytes = figures.items[3].count();
      if (!folder.files || !folder.directories || !folder.onlineOnlyBytes)
        return "folder \"" + caption + "\": its counts are not counts";
    }
    if (size == 5) {
      if (figures.items[4].kind != JsonValue::Kind::String)
        return "folder \"" + caption + "\": its location is not a text";
      folder.location = figures.items[4].text;
    }
    // Folders keep the order they have in the line's "f" object.
    survey.folders.push_back(std::move(folder));
  }
  return survey;
}

// Floors to whole seconds and splits off the day. For example, 90061.7 s after the epoch gives
// "1970-01-02T01:01:01Z".
std::string UtcTimeText(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto seconds = floor<std::chrono::seconds>(time);
  const auto day = floor<days>(seconds);
  const year_month_day date{day};
  const hh_mm_ss clock{seconds - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

}  // namespace tarnwick::cli
