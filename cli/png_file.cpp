#include "cli/png_file.h"

#include <array>
#include <cstdio>
#include <random>

#include "report/report_path.h"

namespace tarnwick::cli {

namespace {

constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
constexpr std::string_view kSoftware{"Software\0Tarnwick", 17};
constexpr platform::FileErrorCode kAccessDenied = 5;
// Beyond any map a screen holds: a longer file is not looked into.
constexpr std::size_t kReadLimit = 256 << 20;
constexpr int kNameTries = 16;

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

// A random hidden name beside `path` for the new file and for the one it replaces.
std::string NameBeside(const platform::Platform& platform, const std::string& path) {
  static thread_local std::mt19937 random{std::random_device{}()};
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "-%08x.tmp", static_cast<unsigned>(random()));
  const std::size_t start = NameStart(platform, path);
  return path.substr(0, start) + "." + path.substr(start) + suffix;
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

platform::FileErrorCode WritePngFile(platform::Platform& platform, const std::string& path,
                                     std::string_view bytes) {
  const platform::FileKind kind = platform.fileKind(path);
  if (kind != platform::FileKind::Missing) {
    if (kind != platform::FileKind::File) return kAccessDenied;
    const platform::FileReadResult read = platform.readFile(path, kReadLimit);
    if (read.error != 0) return read.error;
    if (read.tooLong || !IsTarnwickPng(read.bytes)) return kAccessDenied;
  }
  std::string written;
  for (int tries = 1;; ++tries) {
    written = NameBeside(platform, path);
    platform::FileOpenResult created = platform.createNewFile(written);
    if (!created.file) {
      if (created.error == platform::kFileExists && tries < kNameTries) continue;
      return created.error;
    }
    platform::FileErrorCode error = created.file->write(bytes);
    if (error == 0) error = created.file->flush();
    const platform::FileErrorCode closed = created.file->close();
    if (error == 0) error = closed;
    if (error != 0) {
      created.file.reset();          // Windows deletes no file that is still open
      platform.deleteFile(written);  // its result unused: the failure told is the write's
      return error;
    }
    break;
  }
  // The earlier picture goes aside and only then the new one takes its name, by renames that
  // replace nothing; a failure puts the earlier one back.
  std::string aside;
  if (kind != platform::FileKind::Missing) {
    aside = NameBeside(platform, path);
    if (const platform::FileErrorCode error = platform.renameFile(path, aside)) {
      platform.deleteFile(written);
      return error;
    }
  }
  if (const platform::FileErrorCode error = platform.renameFile(written, path)) {
    if (!aside.empty()) platform.renameFile(aside, path);
    platform.deleteFile(written);
    return error;
  }
  if (!aside.empty()) platform.deleteFile(aside);  // should it stay, it stays hidden
  platform.flushFolder(
      path);  // the picture is in place; its name reaching the disk is the system's
  return 0;
}

}  // namespace tarnwick::cli
