#include "cli/png_file.h"

#include <array>

#include "report/file_beside.h"

namespace tarnwick::cli {

namespace {

constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
constexpr std::string_view kSoftware{"Software\0Tarnwick", 17};
// Beyond any map a screen holds: a longer file is not looked into.
constexpr std::size_t kReadLimit = 256 << 20;

std::uint32_t Crc(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void PutBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void PutChunk(std::string& out, std::string_view type, std::string_view data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  std::string typed(type);
  typed += data;
  out += typed;
  PutBigEndian(out, Crc(typed));
}

}  // namespace

std::string PngBytes(const ui::RgbaPicture& picture) {
  const auto width = static_cast<std::uint32_t>(picture.width());
  const auto height = static_cast<std::uint32_t>(picture.height());
  std::string header;
  PutBigEndian(header, width);
  PutBigEndian(header, height);
  header += std::string_view("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no interlace
  // Each row: filter type 0, then red, green and blue of every pixel.
  std::string raw;
  raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
  for (int y = 0; y < picture.height(); ++y) {
    raw += '\0';
    for (int x = 0; x < picture.width(); ++x) {
      const ui::Rgb c = ui::ColourOf(picture.pixel(x, y));
      raw += static_cast<char>(c.red);
      raw += static_cast<char>(c.green);
      raw += static_cast<char>(c.blue);
    }
  }
  std::string png(kSignature);
  PutChunk(png, "IHDR", header);
  PutChunk(png, "tEXt", kSoftware);
  PutChunk(png, "IDAT", ZlibStream(raw));
  PutChunk(png, "IEND", {});
  return png;
}

bool IsTarnwickPng(std::string_view bytes) {
  // The signature, the header chunk (8 + 13 + 4 bytes), then the text chunk's length and type.
  constexpr std::size_t kText = 8 + 25;
  return bytes.size() >= kText + 8 + kSoftware.size() && bytes.substr(0, 8) == kSignature &&
         bytes.substr(kText + 4, 4) == "tEXt" &&
         bytes.substr(kText + 8, kSoftware.size()) == kSoftware;
}

platform::FileError WritePngFile(platform::Platform& platform, const std::string& path,
                                 std::string_view bytes) {
  const platform::FileKind kind = platform.fileKind(path);
  if (kind != platform::FileKind::Missing) {
    if (kind != platform::FileKind::File) return platform::FileError::AccessDenied;
    const platform::FileReadResult read = platform.readFile(path, kReadLimit);
    if (read.error) return read.error;
    if (read.tooLong || !IsTarnwickPng(read.bytes)) return platform::FileError::AccessDenied;
  }
  const FileBeside written = WriteFileBeside(platform, path, bytes);
  if (written.error) return written.error;
  // The earlier picture goes aside and only then the new one takes its name, by renames that
  // replace nothing; a failure puts the earlier one back.
  std::string aside;
  if (kind != platform::FileKind::Missing) {
    aside = NameBeside(platform, path);
    if (const platform::FileError error = platform.renameFile(path, aside)) {
      platform.deleteFile(written.path);
      return error;
    }
  }
  if (const platform::FileError error = platform.renameFile(written.path, path)) {
    if (!aside.empty()) platform.renameFile(aside, path);
    platform.deleteFile(written.path);
    return error;
  }
  if (!aside.empty()) platform.deleteFile(aside);  // should it stay, it stays hidden
  // The picture is in place; its name reaching the disk is the system's to finish.
  platform.flushFolder(path);
  return {};
}

}  // namespace tarnwick::cli
