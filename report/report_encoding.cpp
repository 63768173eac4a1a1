#include "report/report_encoding.h"

namespace tarnwick {

std::string ReportBytes(const platform::Platform& platform, std::string_view text) {
  if (std::optional<std::string> ansi = platform.textToAnsi(text)) return *std::move(ansi);
  return std::string(kUtf8ByteOrderMark) + platform::DisplayUtf8(text);
}

std::string ReportTextOfBytes(const platform::Platform& platform, std::string_view bytes) {
  if (bytes.starts_with(kUtf8ByteOrderMark))
    return std::string(bytes.substr(kUtf8ByteOrderMark.size()));
  // A report written to standard output is UTF-8 without the mark; text of an ANSI code page
  // beyond ASCII is next to never well-formed UTF-8.
  if (platform::DisplayUtf8(bytes) == bytes) return std::string(bytes);
  return platform.ansiToText(bytes);
}

}  // namespace tarnwick
