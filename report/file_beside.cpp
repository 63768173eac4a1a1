#include "report/file_beside.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "report/report_path.h"

namespace tarnwick {

std::string NameBeside(const platform::Platform& platform, const std::string& path) {
  static thread_local std::mt19937 random{std::random_device{}()};
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "-%08x.tmp", static_cast<unsigned>(random()));
  const std::size_t start = NameStart(platform, path);
  return path.substr(0, start) + "." + path.substr(start) + suffix;
}

bool IsNameBeside(const platform::Platform& platform, const std::string& path,
                  std::string_view name) {
  // Put together piece by piece: GCC 12 at -O3 reports a false overlap (-Wrestrict) for a
  // one-character literal added to a string.
  std::string own(1, '.');
  own.append(path, NameStart(platform, path)).push_back('-');
  constexpr std::string_view kEnd = ".tmp";
  if (name.size() != own.size() + 8 + kEnd.size() || !name.starts_with(own) ||
      !name.ends_with(kEnd))
    return false;
  const std::string_view digits = name.substr(own.size(), 8);
  return std::all_of(digits.begin(), digits.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

FileBeside WriteFileBeside(platform::Platform& platform, const std::string& path,
                           std::string_view bytes) {
  for (int tries = 1;; ++tries) {
    std::string written = NameBeside(platform, path);
    platform::FileOpenResult created = platform.createNewFile(written);
    if (!created.file) {
      if (created.error == platform::FileError::FileExists && tries < kNameTries) continue;
      return {{}, created.error, false};
    }
    platform::FileError error = created.file->write(bytes);
    if (!error) error = created.file->flush();
    const platform::FileError closed = created.file->close();
    if (!error) error = closed;
    if (error) {
      created.file.reset();          // Windows deletes no file that is still open
      platform.deleteFile(written);  // its result unused: the failure told is the write's
      return {{}, error, true};
    }
    return {std::move(written), {}, true};
  }
}

}  // namespace tarnwick
