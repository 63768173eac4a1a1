// A short date pattern of the regional settings split into its parts, for the writer of a
// report's date and its reader alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace tarnwick {

struct DatePatternPart {
  enum class Kind { Field, DateSeparator, Literal };
  Kind kind = Kind::Literal;
  char letter = 0;        // a field's letter in lower case: d, m, y or g (the era)
  std::size_t count = 0;  // how many times the field's letter stands
  std::string text;       // a literal's text, quotes taken off
};

// d, m and y in any case are day, month and year, g the era, "/" the date separator; text in
// single or double quotes stands as it is (a doubled quote is one quote), and so does every other
// character. A trail byte of a double-byte character is never read as a letter.
std::vector<DatePatternPart> SplitDatePattern(const platform::Platform& platform,
                                              std::string_view pattern);

}  // namespace tarnwick
