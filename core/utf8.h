// UTF-8 as the JSON documents and the history's server need it: every text they hold is Unicode,
// while a path of the system may hold any bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarnwick {

// The length of the well-formed UTF-8 sequence at `text[at]`, or 0 when it is not one (a lone or
// cut sequence, an overlong form, a surrogate).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// The text with each byte that is not part of a well-formed sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view text);

}  // namespace tarnwick
