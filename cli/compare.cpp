/*
 * Reads an earlier survey for `survey --compare` and measures today's counts against it.
 * ReadEarlierSurvey chooses the reader by the first non-blank character: '{' goes to FromJson and
 * anything else goes to FromReport. Each reader either fills an EarlierSurvey keyed by caption or
 * returns a message written as a predicate, such as "is empty, so …". CompareFolder and
 * CompareTotal then pass the current and earlier counts through Difference, which counts any gap
 * within the earlier margin as no change.
 */
#include "cli/compare.h"

#include "cli/json.h"
#include "cli/json_reader.h"
#include "core/size_text.h"
#include "report/report_reader.h"

namespace tarnwick::cli {

namespace {

const std::string kNeither = "is neither a \"survey --json\" document nor a Tarnwick report";

std::variant<EarlierSurvey, std::string> FromJson(std::string_view text) {
  bool tooDeep = false;
  const std::optional<JsonValue> document = ParseJson(text, &tooDeep);
  // A survey document nests four levels; one nested past the reader's limit is not called
  // ill-formed, which it need not be.
  if (!document && tooDeep)
    return "nests deeper than " + std::to_string(JsonMaxDepth) +
           " levels, far deeper than a survey document, so " + kNeither;
  if (!document) return "is not well-formed JSON, so " + kNeither;
  const JsonValue* version = document->member("version");
  const JsonValue* folders = document->member("folders");
  // A document with "directories" but no "folders" is recognised as `size --json` output, so the
  // message can name the right command.
  if (document->member("directories") && !folders)
    return "is a \"size --json\" document; compare with a \"survey --json\" one";
  if (!version || !version->count() || !folders || folders->kind != JsonValue::Kind::Array)
    return kNeither;
  // Only version 1 is read. Any other whole-number version gets the later-version message, which
  // quotes the version exactly as written.
  if (*version->count() != 1)
    return "was written by a later Tarnwick (JSON version " + version->text + ")";
  EarlierSurvey earlier;
  // A flag that is missing, or that is not a JSON boolean, reads as false.
  const auto flag = [&](std::string_view name) {
    const JsonValue* value = document->member(name);
    return value && value->kind == JsonValue::Kind::Boolean && value->boolean;
  };
  earlier.diskUsage = flag("disk_usage");
  earlier.countLinksOnce = flag("count_links_once");
  for (const JsonValue& folder : folders->items) {
    const JsonValue* caption = folder.member("caption");
    const JsonValue* location = folder.member("location");
    const JsonValue* bytes = folder.member("bytes");
    if (!caption || caption->kind != JsonValue::Kind::String || !location || !bytes)
      return kNeither;
    // The entry is created before the location is checked, so a folder not found then still holds
    // its caption with no location. A repeated caption writes into the same entry.
    EarlierFolder& entry = earlier.folders[caption->text];
    if (location->kind == JsonValue::Kind::Null) continue;
    if (location->kind != JsonValue::Kind::String || !bytes->count()) return kNeither;
    entry.location = location->text;
    // When present, location_bytes must be a string that decodes from hex, and it replaces the
    // text location. Otherwise the whole document is rejected.
    if (const JsonValue* exact = folder.member("location_bytes")) {
      const std::optional<std::string> decoded =
          exact->kind == JsonValue::Kind::String ? BytesFromHex(exact->text) : std::nullopt;
      if (!decoded) return kNeither;
      entry.location = *decoded;
    }
    // Counts from JSON are exact, so the margin stays 0 and any one-byte difference shows as a
    // change.
    entry.bytes = *bytes->count();
  }
  const JsonValue* total = document->member("total");
  const JsonValue* totalBytes = total ? total->member("bytes") : nullptr;
  if (!totalBytes || !totalBytes->count()) return kNeither;
  earlier.totalBytes = *totalBytes->count();
  return earlier;
}

std::variant<EarlierSurvey, std::string> FromReport(const platform::Platform& platform,
                                                    std::string_view text) {
  const std::optional<ReportRead> report = ReadReportText(platform, text);
  if (!report) return kNeither;
  EarlierSurvey earlier;
  earlier.fromReport = true;
  for (const ReportRowRead& row : report->rows) {
    EarlierFolder& entry = earlier.folders[row.caption];
    // A row without a location keeps its default entry, which CompareFolder treats as "not found
    // then".
    if (!row.location) continue;
    const SizeFromText size = *ReadSizeText(row.size);  // the reader checked every size text
    // The margin comes from the size text's rounding, so the report's lost precision is not
    // reported as growth.
    entry = {row.location, size.bytes, size.margin};
  }
  const SizeFromText total = *ReadSizeText(report->totalSize);
  earlier.totalBytes = total.bytes;
  earlier.totalMargin = total.margin;
  return earlier;
}

FolderChange Difference(std::uint64_t now, std::uint64_t then, std::uint64_t margin,
                        char decimalSeparator) {
  // Larger minus smaller in unsigned arithmetic never wraps. For example, now 1000 and then 1500
  // give a distance of 500, shrank set, and the text "-" followed by the size of 500.
  const std::uint64_t distance = now >= then ? now - then : then - now;
  FolderChange change;
  // The comparison is inclusive. If the margin is 500 or more, the result above is SizeToText(0),
  // with bytes 0 and shrank false.
  if (distance <= margin) {
    change.text = SizeToText(0, decimalSeparator);
    return change;
  }
  change.shrank = now < then;
  change.bytes = distance;
  // The sign goes in as a character: GCC 12 at -O3 reports a false overlap (-Wrestrict) when a
  // one-character literal is copied here.
  change.text.push_back(now >= then ? '+' : '-');
  change.text += SizeToText(distance, decimalSeparator);
  return change;
}

}  // namespace

std::variant<EarlierSurvey, std::string> ReadEarlierSurvey(const platform::Platform& platform,
                                                           std::string_view text) {
  // Leading blanks are skipped before choosing, so a JSON document that starts with a newline
  // still goes to FromJson.
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return "is empty, so " + kNeither;
  if (text[first] == '{') return FromJson(text);
  return FromReport(platform, text);
}

std::optional<FolderChange> CompareFolder(const EarlierSurvey& earlier, std::string_view caption,
                                          const std::optional<std::string>& location,
                                          std::uint64_t bytes, char decimalSeparator) {
  const auto found = earlier.folders.find(caption);
  // A caption recorded without a location counts as absent then, just like a caption never
  // recorded.
  const EarlierFolder* then =
      found != earlier.folders.end() && found->second.location ? &found->second : nullptr;
  if (!location && !then) return std::nullopt;
  if (!then) return FolderChange{ChangeState::New, false, 0, "new"};
  if (!location) return FolderChange{ChangeState::Gone, false, 0, "gone"};
  FolderChange change = Difference(bytes, then->bytes, then->margin, decimalSeparator);
  // A changed location overrides the size text even within the margin, but bytes and shrank from
  // Difference are kept.
  if (*location != *then->location) {
    change.state = ChangeState::Moved;
    change.text = "moved";
  }
  return change;
}

FolderChange CompareTotal(const EarlierSurvey& earlier, std::uint64_t bytes,
                          char decimalSeparator) {
  // totalMargin is 0 unless the earlier survey came from a report.
  return Difference(bytes, earlier.totalBytes, earlier.totalMargin, decimalSeparator);
}

std::string_view ChangeStateName(ChangeState state) {
  switch (state) {
    case ChangeState::Changed:
      return "changed";
    case ChangeState::New:
      return "new";
    case ChangeState::Gone:
      return "gone";
    case ChangeState::Moved:
      return "moved";
  }
  // Reached only for a value outside the four enumerators.
  return "changed";
}

}  // namespace tarnwick::cli
