// Files Tarnwick writes beside a file of its own before they take that file's name: under a
// hidden random name first, whole and flushed, so that the name the user sees holds a whole file
// at every moment.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tarnwick {

// Names tried before a folder is taken to hold nothing but names of ours.
inline constexpr int kNameTries = 16;

// A name beside `path` for a file of Tarnwick's own: hidden where a leading dot hides a file,
// and random, so that it meets no other file's name.
std::string NameBeside(const platform::Platform& platform, const std::string& path);

// Whether `name` is one NameBeside gives for `path`.
bool IsNameBeside(const platform::Platform& platform, const std::string& path,
                  std::string_view name);

// A new file beside `path` that holds the bytes whole, or why there is none.
struct FileBeside {
  std::string path;
  platform::FileError error;
  bool created = false;  // with an error: the file was made, and the writing failed
};

// Writes `bytes` to a new file under a name NameBeside gives and flushes it. On a failure the
// file begun is deleted.
FileBeside WriteFileBeside(platform::Platform& platform, const std::string& path,
                           std::string_view bytes);

}  // namespace tarnwick
