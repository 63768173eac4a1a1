/*
 * Sends a Launcher's settings to the platform shell in one request; OpenFolder sets the target
 * first and throws only when the returned error is ShellNoAssociation, ignoring every other
 * refusal.
 */
#include "ui/launcher.h"

#include <stdexcept>

namespace tarnwick::ui {

namespace {

platform::ShowCommand ShowCommandOf(ShowState state) {
  switch (state) {
    case ShowState::Maximized:
      return platform::ShowCommand::Maximized;
    case ShowState::Minimized:
      return platform::ShowCommand::Minimized;
    case ShowState::Hide:
      return platform::ShowCommand::Hide;
    case ShowState::Normal:
      break;
  }
  // Normal, and any value outside the enum, falls through to the normal show command.
  return platform::ShowCommand::Normal;
}

}  // namespace

std::int32_t Launcher::OpenWithShell() {
  if (FileName.empty()) return 0;
  // The platform keeps the process handle the shell hands back; nothing here waits on it.
  const platform::ShellResult result =
      platform_.shellExecute({Action, FileName, Parameters, StartDir, ShowCommandOf(ShowMode)});
  return result.ok ? 0 : result.instance;
}

void OpenFolder(Launcher& launcher, const std::string& folder) {
  launcher.FileName = folder;
  if (launcher.OpenWithShell() == ShellNoAssociation)
    throw std::runtime_error(NoFolderOpenerMessage);
}

}  // namespace tarnwick::ui
