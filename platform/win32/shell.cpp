// Windows API: shell actions through ShellExecuteExW, returning as soon as the shell has started
// them.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/win32/win32_platform.h"

namespace tarnwick::platform {

namespace {

int ShowCommandOf(ShowCommand show) {
  switch (show) {
    case ShowCommand::Normal:
      return SW_SHOWNORMAL;
    case ShowCommand::Maximized:
      return SW_SHOWMAXIMIZED;
    case ShowCommand::Minimized:
      return SW_SHOWMINNOACTIVE;
    case ShowCommand::Hide:
      return SW_HIDE;
  }
  return SW_SHOWNORMAL;
}

// A path the shell is to open: a long one goes with "\\?\", which the shell takes where it would
// refuse the plain path; a web address or a short path as it is.
std::wstring ShellTarget(const std::string& target) {
  const bool path = target.size() > 2 && target[1] == ':' && target[2] == '\\';
  const bool share = target.starts_with("\\\\");
  return path || share ? win32::SystemPath(target) : win32::WideFromUtf8(target);
}

}  // namespace

Win32Platform::~Win32Platform() {
  if (lastProcess_) CloseHandle(lastProcess_);
}

ShellResult Win32Platform::shellExecute(const ShellRequest& request) {
  // The texts live until the call returns.
  const std::wstring verb = win32::WideFromUtf8(request.verb);
  const std::wstring file = ShellTarget(request.file);
  const std::wstring parameters = win32::WideFromUtf8(request.parameters);
  const std::wstring directory = ShellTarget(request.directory);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // The process handle is asked for, a DDE conversation may finish first, and the shell shows no
  // error box of its own.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_DDEWAIT | SEE_MASK_FLAG_NO_UI;
  static_assert((SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_DDEWAIT | SEE_MASK_FLAG_NO_UI) == 0x540);
  info.hwnd = nullptr;
  // Empty texts go as empty strings, never as null pointers.
  info.lpVerb = verb.c_str();
  info.lpFile = file.c_str();
  info.lpParameters = parameters.c_str();
  info.lpDirectory = directory.c_str();
  info.nShow = ShowCommandOf(request.show);

  std::lock_guard lock(launchMutex_);
  // The handle of the previous launch is replaced now: nothing waits on it.
  if (lastProcess_) CloseHandle(lastProcess_);
  lastProcess_ = nullptr;
  ShellResult result;
  result.ok = ShellExecuteExW(&info) != 0;
  result.instance = static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(info.hInstApp));
  if (result.ok) {
    lastProcess_ = info.hProcess;
    result.process = reinterpret_cast<std::uintptr_t>(info.hProcess);
  }
  return result;
}

}  // namespace tarnwick::platform
