// A text too wide for its place, cut in its middle: the start and the end of a path tell nested
// folders apart, where a cut at the right end makes them look alike.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tarnwick::ui {

// The ellipsis that stands for what was cut out: U+2026.
inline constexpr std::string_view MiddleCutMark = "\xE2\x80\xA6";

// `text` (UTF-8) as it is when `widthOf` finds it no wider than `width`; else as many of its
// characters as fit, from its start and its end, with the mark between them. The end keeps the
// larger half, where a path has its file's name.
std::string CutInTheMiddle(std::string_view text, int width,
                           const std::function<int(std::string_view)>& widthOf);

}  // namespace tarnwick::ui
