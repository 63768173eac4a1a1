// The map's picture as a PNG file: the encoding (8-bit RGB, no interlace, a "Software" text
// naming Tarnwick, so that a later run knows the file for its own), and writing it in place
// the way the report is written: whole under a new name first, never through a link, and
// replacing only a picture Tarnwick made.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "ui/shadow.h"

namespace tarnwick::cli {

std::string PngBytes(const ui::RgbaPicture& picture);

// The zlib stream of `raw`: compressed where zlib is built in, else in stored blocks.
std::string ZlibStream(std::string_view raw);

// True when `bytes` begin as a PNG file of Tarnwick's begins.
bool IsTarnwickPng(std::string_view bytes);

// 0 when the file is in place, else the error code of the failure (5: the name is taken by a
// link, a directory, or a file Tarnwick did not make).
platform::FileErrorCode WritePngFile(platform::Platform& platform, const std::string& path,
                                     std::string_view bytes);

}  // namespace tarnwick::cli
