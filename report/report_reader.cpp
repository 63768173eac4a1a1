#include "report/report_reader.h"

#include <algorithm>

#include "core/folder_catalogue.h"
#include "core/size_text.h"
#include "report/code_page.h"
#include "report/footer_text.h"
#include "report/report_encoding.h"

namespace tarnwick {

namespace {

constexpr char kQuote = '"';
constexpr char kDelimiter = ',';

// Reads one line of comma text from `text` at `at`, up to an end of line outside quotes; `at`
// then stands at the next line. Nothing when a quote is left open.
std::optional<std::vector<std::string>> ReadCommaLine(const platform::Platform& platform,
                                                      std::string_view text, std::size_t& at) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  bool fieldQuoted = false;
  while (at < text.size()) {
    const std::size_t length = CharacterLength(platform, text, at);
    const char c = length == 1 ? text[at] : '\0';
    if (quoted) {
      if (c == kQuote && at + 1 < text.size() && text[at + 1] == kQuote) {
        fields.back() += kQuote;
        at += 2;
        continue;
      }
      if (c == kQuote) {
        quoted = false;
      } else {
        fields.back().append(text.substr(at, length));
      }
      at += length;
      continue;
    }
    if (c == '\n' || (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n')) {
      at += c == '\r' ? 2 : 1;
      return fields;
    }
    if (c == kDelimiter) {
      fields.emplace_back();
      fieldQuoted = false;
    } else if (c == kQuote && fields.back().empty() && !fieldQuoted) {
      quoted = fieldQuoted = true;
    } else {
      fields.back().append(text.substr(at, length));
    }
    at += length;
  }
  if (quoted) return std::nullopt;
  return fields;
}

// The plain line at `at`, without its end; `at` then stands at the next line.
std::string_view ReadPlainLine(std::string_view text, std::size_t& at) {
  const std::size_t end = std::min(text.find('\n', at), text.size());
  std::string_view line = text.substr(at, end - at);
  if (line.ends_with('\r')) line.remove_suffix(1);
  at = end < text.size() ? end + 1 : end;
  return line;
}

bool IsCatalogueCaption(std::string_view caption) {
  return std::any_of(FolderCatalogue.begin(), FolderCatalogue.end(),
                     [&](const CatalogueEntry& entry) { return entry.Caption == caption; });
}

}  // namespace

std::optional<ReportRead> ReadReportText(const platform::Platform& platform,
                                         std::string_view bytes) {
  const std::string decoded = ReportTextOfBytes(platform, bytes);
  const std::string_view text = decoded;
  ReportRead report;
  // A spreadsheet that saves the report as UTF-8 puts a byte-order mark before it.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::size_t at = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  for (;;) {
    if (at >= text.size()) return std::nullopt;  // no footer
    std::size_t lineEnd = at;
    if (ReadPlainLine(text, lineEnd) == kFooterAsterisks) break;
    const auto fields = ReadCommaLine(platform, text, at);
    // Every row is a caption of the catalogue and then pairs of location and size.
    if (!fields || !IsCatalogueCaption(fields->front()) || fields->size() % 2 == 0)
      return std::nullopt;
    ReportRowRead row{fields->front(), std::nullopt, {}};
    if (fields->size() > 1) {
      row.location = (*fields)[fields->size() - 2];
      row.size = fields->back();
      if (!ReadSizeText(row.size)) return std::nullopt;
    }
    report.rows.push_back(std::move(row));
  }
  if (report.rows.empty()) return std::nullopt;
  ReadPlainLine(text, at);  // the asterisks
  // The footer's values are quoted where they hold a comma, a quote or a line break; a report of
  // an earlier version wrote them bare, so the total's own comma, if its separator is one, may
  // split it in two.
  const auto footerLine = [&](std::string_view label) -> std::optional<std::string> {
    const auto fields = ReadCommaLine(platform, text, at);
    if (!fields || fields->size() < 2 || fields->front() + kDelimiter != label) return std::nullopt;
    std::string value = (*fields)[1];
    for (std::size_t i = 2; i < fields->size(); ++i) value += kDelimiter + (*fields)[i];
    return value;
  };
  const std::optional<std::string> computer = footerLine(kComputerLine);
  if (!computer) return std::nullopt;
  report.computer = *computer;
  const std::optional<std::string> total = footerLine(kTotalLine);
  if (!total || !ReadSizeText(*total)) return std::nullopt;
  report.totalSize = *total;
  const std::optional<std::string> generated = footerLine(kGeneratedLine);
  if (!generated) return std::nullopt;
  report.generated = *generated;
  // The credit line, whatever version wrote it, then the closing asterisks and nothing after
  // them: a user's file that only begins with a report is not one, and is never replaced as one.
  if (at >= text.size() || !ReadCommaLine(platform, text, at)) return std::nullopt;
  if (at >= text.size() || ReadPlainLine(text, at) != kFooterAsterisks) return std::nullopt;
  if (at != text.size()) return std::nullopt;
  return report;
}

}  // namespace tarnwick
