// Hands a file or folder to the system's shell and returns without waiting for what it starts.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace tarnwick::ui {

enum class ShowState { Normal, Maximized, Minimized, Hide };

// The shell's error value when no program is associated with the target.
inline constexpr std::int32_t ShellNoAssociation = 31;
// What the user is told when the system has no program to open a folder with.
inline constexpr const char* NoFolderOpenerMessage = "No program is set to open folders";

class Launcher {
 public:
  explicit Launcher(platform::Platform& platform) : platform_(platform) {}

  std::string Action = "Open";
  std::string FileName;
  std::string Parameters;
  std::string StartDir;
  ShowState ShowMode = ShowState::Normal;

  // 0 when the launch succeeded or nothing was launched, else the shell's error value.
  std::int32_t OpenWithShell();

 private:
  platform::Platform& platform_;
};

// Opens `folder` with the launcher's settings. Any refusal of the shell does nothing, except
// that a system with no program for folders is told: a failure carrying NoFolderOpenerMessage is
// thrown for the window's failure box, since a double-click that does nothing looks broken.
void OpenFolder(Launcher& launcher, const std::string& folder);

}  // namespace tarnwick::ui
