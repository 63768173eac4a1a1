/*
 * Implements the helpers of the Windows tests with the wide Win32 functions. A scratch folder is
 * named from the temporary path, the process id and a counter, and it is made empty and removed
 * again as a whole tree. An environment variable is set for a scope and then put back. Texts are
 * converted between UTF-8 and UTF-16, and a child program's standard output and error are gathered
 * through one pipe. File paths go through Extended so that deep trees can be made and removed.
 */
#include "tests/win32/win32_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace tarnwick::testing {

namespace {

// Removes the tree depth first. Each entry's attributes are reset to normal so that read-only
// entries can go. A reparse directory, such as a junction back to the root, is removed as the link
// alone and never followed, so the removal cannot loop or delete the target's contents.
void RemoveTree(const std::wstring& path) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((Extended(path) + L"\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name = data.cFileName;
      // Recursing into "." or ".." would never end or would climb out of the tree.
      if (name == L"." || name == L"..") continue;
      std::wstring child = path + L"\\" + name;
      const bool directory = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
      const bool link = data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
      SetFileAttributesW(Extended(child).c_str(), FILE_ATTRIBUTE_NORMAL);
      if (directory && !link) {
        RemoveTree(child);
      } else if (directory) {
        RemoveDirectoryW(Extended(child).c_str());
      } else {
        DeleteFileW(Extended(child).c_str());
      }
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  // The folder itself goes last, once it is empty; failures are ignored, so a path that does not
  // exist is no error.
  RemoveDirectoryW(Extended(path).c_str());
}

// A null module gives the running executable's path; the folder is everything before its last
// backslash.
std::wstring ModuleFolder() {
  wchar_t buffer[MAX_PATH] = {};
  DWORD count = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
  std::wstring path(buffer, count);
  return path.substr(0, path.find_last_of(L'\\'));
}

}  // namespace

// Adds the prefix only where it is absent, so Extended(Extended(p)) equals Extended(p); relative
// paths are not resolved, so the input must already be absolute.
std::wstring Extended(const std::wstring& path) {
  return path.starts_with(L"\\\\?\\") ? path : L"\\\\?\\" + path;
}

ScratchFolder::ScratchFolder() {
  // Static and atomic, so two scratch folders of one process, on any thread, get distinct names
  // such as tarnwick-1234-0 and tarnwick-1234-1.
  static std::atomic<int> counter{0};
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  std::wstring base = temp;
  if (!base.empty() && base.back() == L'\\') base.pop_back();
  path_ = base + L"\\tarnwick-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
          std::to_wstring(counter++);
  // Clears a folder left over from an earlier process that had the same id.
  RemoveTree(path_);
  if (!CreateDirectoryW(Extended(path_).c_str(), nullptr))
    ADD_FAILURE() << "cannot make the scratch folder, error " << GetLastError();
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

// The first call measures and the second fills; lengths are passed explicitly, so no terminator is
// counted and an empty path gives an empty text.
std::string ScratchFolder::ansi() const {
  int count = WideCharToMultiByte(CP_ACP, 0, path_.data(), static_cast<int>(path_.size()), nullptr,
                                  0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(count), '\0');
  WideCharToMultiByte(CP_ACP, 0, path_.data(), static_cast<int>(path_.size()), text.data(), count,
                      nullptr, nullptr);
  return text;
}

// Makes each prefix in turn and tolerates ERROR_ALREADY_EXISTS; "a\b" makes path_\a, then
// path_\a\b, and returns the latter.
std::wstring ScratchFolder::makeDirectory(const std::wstring& relative) {
  std::wstring path = path_;
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t end = relative.find(L'\\', start);
    if (end == std::wstring::npos) end = relative.size();
    path += L"\\" + relative.substr(start, end - start);
    if (!CreateDirectoryW(Extended(path).c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS)
      ADD_FAILURE() << "cannot make a directory, error " << GetLastError();
    start = end + 1;
  }
  return path;
}

// CREATE_ALWAYS truncates an existing file. The file holds `size` bytes of 'x', and the full path
// without the prefix is returned even on failure.
std::wstring ScratchFolder::makeFile(const std::wstring& relative, std::size_t size) {
  std::size_t slash = relative.find_last_of(L'\\');
  if (slash != std::wstring::npos) makeDirectory(relative.substr(0, slash));
  std::wstring path = path_ + L"\\" + relative;
  HANDLE file = CreateFileW(Extended(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    ADD_FAILURE() << "cannot make a file, error " << GetLastError();
    return path;
  }
  std::string bytes(size, 'x');
  DWORD written = 0;
  if (size > 0) WriteFile(file, bytes.data(), static_cast<DWORD>(size), &written, nullptr);
  CloseHandle(file);
  // With size 0 no write happens and `written` stays 0, so the check still holds.
  EXPECT_EQ(written, size);
  return path;
}

EnvironmentGuard::EnvironmentGuard(const char* name, std::optional<std::string> value)
    : name_(name) {
  // A zero-sized buffer returns the size with the terminator, so size > 0 means the variable
  // exists; a variable set to the empty text gives 1 and old_ becomes "".
  DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
  if (size > 0) {
    std::string old(size, '\0');
    // The second call returns the length without the terminator, so the resize drops it.
    old.resize(GetEnvironmentVariableA(name, old.data(), size));
    old_ = old;
  }
  // A null value deletes the variable; an absent old_ makes the destructor delete it too.
  SetEnvironmentVariableA(name, value ? value->c_str() : nullptr);
}

EnvironmentGuard::~EnvironmentGuard() {
  SetEnvironmentVariableA(name_.c_str(), old_ ? old_->c_str() : nullptr);
}

// Explicit lengths keep embedded nulls and add no terminator.
std::string Utf8(const std::wstring& text) {
  const int size = static_cast<int>(text.size());
  int count = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(count), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), count, nullptr, nullptr);
  return utf8;
}

std::wstring Wide(const std::string& utf8) {
  const int size = static_cast<int>(utf8.size());
  int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(count), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), count);
  return wide;
}

ProcessOutput RunProgram(const std::string& name, const std::string& arguments,
                         const std::string& directory, std::optional<WORD> show) {
  return RunProgramAt(ModuleFolder() + L"\\" + Wide(name), arguments, directory, show);
}

ProcessOutput RunProgramAt(const std::wstring& program, const std::string& arguments,
                           const std::string& directory, std::optional<WORD> show) {
  const std::string name = Utf8(program);
  ProcessOutput result;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
    ADD_FAILURE() << "cannot make a pipe";
    return result;
  }
  // Only the write end is inherited, so the child holds no handle to the read end.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  if (show) {
    startup.dwFlags |= STARTF_USESHOWWINDOW;
    startup.wShowWindow = *show;
  }
  // The quoted program path comes first as the child's first argument; CreateProcessW may write
  // into the command line, so a mutable buffer is passed.
  std::wstring commandLine = L"\"" + program + L"\" " + Wide(arguments);
  std::wstring folder = Wide(directory);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
    ADD_FAILURE() << "cannot start " << name << ", error " << GetLastError();
    CloseHandle(readEnd);
    CloseHandle(writeEnd);
    return result;
  }
  // Closing this process's write end leaves the child and its own children as the pipe's only
  // writers.
  CloseHandle(writeEnd);
  // Read while the child runs, and stop when it has ended rather than at the pipe's end: a
  // process the child starts (Wine's desktop, on the first window of a session) may hold the pipe.
  char buffer[4096];
  // Waits 10 ms per pass, then drains what is there; the pass that sees the end still drains what
  // was written before the exit.
  for (bool ended = false; !ended;) {
    ended = WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0;
    DWORD available = 0;
    // Peeking first keeps ReadFile from blocking on a pipe that a grandchild holds open.
    while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
      DWORD count = 0;
      if (!ReadFile(readEnd, buffer, sizeof buffer, &count, nullptr) || count == 0) break;
      result.output.append(buffer, count);
    }
  }
  CloseHandle(readEnd);
  GetExitCodeProcess(process.hProcess, &result.exitCode);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return result;
}

// A file that cannot be opened gives the empty text.
std::string FileContents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// "a\r\nb\n" gives {"a", "b"} and "a\n\nb" gives {"a", "", "b"}; a final newline adds no empty
// line, and the empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace tarnwick::testing
