/*
 * Turns a short date pattern into parts. A run of d, m, y or g in any case becomes one Field, with
 * the letter lowered and the run's length. A "/" becomes a DateSeparator. Anything else, quoted
 * text included, becomes Literal text that joins the Literal part before it.
 */
#include "report/date_pattern.h"

#include "report/code_page.h"

namespace tarnwick {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::vector<DatePatternPart> SplitDatePattern(const platform::Platform& platform,
                                              std::string_view pattern) {
  std::vector<DatePatternPart> parts;
  const auto literal = [&](std::string_view text) {
    if (parts.empty() || parts.back().kind != DatePatternPart::Kind::Literal)
      parts.push_back({DatePatternPart::Kind::Literal, 0, 0, {}});
    parts.back().text += text;
  };
  std::size_t at = 0;
  while (at < pattern.size()) {
    const std::size_t length = CharacterLength(platform, pattern, at);
    const char c = pattern[at];
    const char letter = Lower(c);
    // A two-byte character goes to the literal whole, so neither of its bytes can start a field, a
    // separator or a quoted run.
    if (length == 2) {
      literal(pattern.substr(at, 2));
      at += 2;
    } else if (letter == 'd' || letter == 'm' || letter == 'y' || letter == 'g') {
      std::size_t end = at + 1;
      while (end < pattern.size() && Lower(pattern[end]) == letter) ++end;
      parts.push_back({DatePatternPart::Kind::Field, letter, end - at, {}});
      at = end;
    } else if (c == '/') {
      parts.push_back({DatePatternPart::Kind::DateSeparator, 0, 0, {}});
      ++at;
    } else if ((c == '\'' || c == '"') && at + 1 < pattern.size() && pattern[at + 1] == c) {
      literal(pattern.substr(at, 1));  // a doubled quote stands for the quote itself
      at += 2;
    } else if (c == '\'' || c == '"') {
      ++at;
      // An unclosed quote makes the rest of the pattern literal text.
      while (at < pattern.size()) {
        const std::size_t inner = CharacterLength(platform, pattern, at);
        if (inner == 1 && pattern[at] == c) {
          if (at + 1 < pattern.size() && pattern[at + 1] == c) {
            literal(pattern.substr(at, 1));
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        literal(pattern.substr(at, inner));
        at += inner;
      }
    } else {
      literal(pattern.substr(at, 1));
      ++at;
    }
  }
  return parts;
}

}  // namespace tarnwick
