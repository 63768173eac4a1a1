#include "report/report_path.h"

#include "report/code_page.h"

namespace tarnwick {

namespace {

// No system takes "/" into a name, and Windows takes it for its delimiter too: a backup's path
// never leaves the report's folder, whichever delimiter the user typed.
bool EndsAFolder(const platform::Platform& platform, char c) {
  return c == platform.pathStyle().delimiter || c == '/' || c == ':';
}

}  // namespace

std::string ChangeExtension(const platform::Platform& platform, const std::string& path,
                            const std::string& extension) {
  std::size_t lastMark = std::string::npos;
  for (std::size_t at = 0; at < path.size(); at += CharacterLength(platform, path, at)) {
    const char c = path[at];
    if (c == '.' || EndsAFolder(platform, c)) lastMark = at;
  }
  if (lastMark != std::string::npos && path[lastMark] == '.')
    return path.substr(0, lastMark) + extension;
  return path + extension;
}

std::size_t NameStart(const platform::Platform& platform, const std::string& path) {
  std::size_t start = 0;
  for (std::size_t at = 0; at < path.size(); at += CharacterLength(platform, path, at))
    if (EndsAFolder(platform, path[at])) start = at + 1;
  return start;
}

std::string ReportPath(platform::Platform& platform) {
  return ChangeExtension(platform, platform.moduleFileName(), ".csv");
}

std::string BackupPath(const platform::Platform& platform, const std::string& reportPath) {
  return ChangeExtension(platform, reportPath, ".bak");
}

}  // namespace tarnwick
