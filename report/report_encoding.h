// The bytes of a report on disk. A report whose texts all fit the ANSI code page is written in it,
// as Windows spreadsheets of every age read it; one that holds other characters is UTF-8 behind a
// byte-order mark, which is what tells a spreadsheet that it is UTF-8. Where the program's texts
// are the system's own code page (POSIX), the text is written as it is.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tarnwick {

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

std::string ReportBytes(const platform::Platform& platform, std::string_view text);

// The program's text of a report's bytes, in either of the two forms, or UTF-8 without the mark
// (a report the command line wrote to its standard output).
std::string ReportTextOfBytes(const platform::Platform& platform, std::string_view bytes);

}  // namespace tarnwick
