// The PNG's data in stored deflate blocks, where no zlib is built in (the Windows cross build):
// a valid stream, as large as the pixels.
#include "cli/png_file.h"

namespace tarnwick::cli {

std::string ZlibStream(std::string_view raw) {
  constexpr std::size_t kBlock = 65535;
  std::string out("\x78\x01", 2);  // deflate, 32 KiB window, no dictionary, fastest
  std::size_t at = 0;
  do {
    const std::size_t length = std::min(kBlock, raw.size() - at);
    const bool last = at + length == raw.size();
    out += static_cast<char>(last ? 1 : 0);
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(~length & 0xFF);
    out += static_cast<char>((~length >> 8) & 0xFF);
    out.append(raw.substr(at, length));
    at += length;
  } while (at < raw.size());
  std::uint32_t a = 1, b = 0;  // Adler-32
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  const std::uint32_t adler = (b << 16) | a;
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((adler >> shift) & 0xFF);
  return out;
}

}  // namespace tarnwick::cli
