/*
 * Writes comma-separated text. CommaText joins a row's fields with commas, and FooterField shapes
 * one footer value. Both go through AppendField, which quotes a field only when one of its
 * one-byte characters passes the given test, and then doubles each quote inside.
 */
#include "report/comma_text.h"

#include "report/code_page.h"

namespace tarnwick {

namespace {

constexpr char kQuote = '"';
constexpr char kDelimiter = ',';

bool IsSpecial(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 0x01 && byte <= 0x20) || c == kQuote || c == kDelimiter;
}

// What a CSV reader cannot take bare: blanks are left to it.
bool BreaksAField(char c) { return c == kQuote || c == kDelimiter || c == '\r' || c == '\n'; }

void AppendField(const platform::Platform& platform, std::string_view field, std::string& line,
                 bool (*special)(char) = IsSpecial) {
  bool needsQuotes = false;
  for (std::size_t at = 0; at < field.size() && !needsQuotes;) {
    const std::size_t length = CharacterLength(platform, field, at);
    // Only a one-byte character is tested, so a byte inside a longer character never forces
    // quotes; the scan stops at the first match.
    needsQuotes = length == 1 && special(field[at]);
    at += length;
  }
  if (!needsQuotes) {
    line += field;
    return;
  }
  line += kQuote;
  for (std::size_t at = 0; at < field.size();) {
    const std::size_t length = CharacterLength(platform, field, at);
    if (length == 1 && field[at] == kQuote) line += kQuote;
    line.append(field, at, length);
    at += length;
  }
  line += kQuote;
}

}  // namespace

std::string FooterField(const platform::Platform& platform, std::string_view field) {
  std::string text;
  AppendField(platform, field, text, BreaksAField);
  return text;
}

std::string CommaText(const platform::Platform& platform, const std::vector<std::string>& fields) {
  // Without this, a lone empty field would give an empty line; empty fields among others stay
  // bare, so {"", "x"} gives ",x".
  if (fields.size() == 1 && fields[0].empty()) return {kQuote, kQuote};
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += kDelimiter;
    AppendField(platform, fields[i], line);
  }
  return line;
}

}  // namespace tarnwick
