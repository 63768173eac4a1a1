// Windows API: the command line in wide characters, and standard output and error that write a
// console in its own wide characters, so that names in any script read right.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "platform/win32/win32_platform.h"

namespace tarnwick::platform {

namespace {

// Collects the program's text and hands it on at each flush: a console gets the whole characters
// written so far as UTF-16, a pipe or a file gets well-formed UTF-8.
class StandardStreamBuffer : public std::streambuf {
 public:
  explicit StandardStreamBuffer(HANDLE handle) : handle_(handle) {
    DWORD mode = 0;
    console_ = GetConsoleMode(handle_, &mode) != 0;
  }
  ~StandardStreamBuffer() override { sync(); }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return sync() == 0 ? 0 : c;
    pending_ += traits_type::to_char_type(c);
    if (pending_.size() >= 4096) sync();
    return c;
  }

  std::streamsize xsputn(const char* text, std::streamsize count) override {
    pending_.append(text, static_cast<std::size_t>(count));
    if (pending_.size() >= 4096) sync();
    return count;
  }

  int sync() override {
    // A character cut by the buffer's end waits for its other bytes.
    std::size_t whole = pending_.size();
    for (std::size_t back = 1; back <= 3 && back <= pending_.size(); ++back) {
      const auto byte = static_cast<unsigned char>(pending_[pending_.size() - back]);
      if ((byte & 0xC0) == 0x80) continue;
      const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
      if (length > back) whole = pending_.size() - back;
      break;
    }
    const bool ok = write(std::string_view(pending_).substr(0, whole));
    pending_.erase(0, whole);
    return ok ? 0 : -1;
  }

 private:
  bool write(std::string_view text) {
    if (text.empty()) return true;
    if (console_) {
      const std::wstring wide = win32::DisplayWide(text);
      DWORD written = 0;
      return WriteConsoleW(handle_, wide.data(), static_cast<DWORD>(wide.size()), &written,
                           nullptr) != 0;
    }
    // A line ends in CR LF in a file of Windows, as the C library's text mode has always written
    // it; a CR LF the program wrote itself (a report's line) stays one.
    std::string bytes;
    for (const char c : DisplayUtf8(text)) {
      if (c == '\n' && last_ != '\r') bytes += '\r';
      bytes += last_ = c;
    }
    DWORD written = 0;
    return WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
  }

  HANDLE handle_;
  bool console_ = false;
  std::string pending_;
  char last_ = '\0';  // the last character written to a file or pipe
};

}  // namespace

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(win32::Utf8FromWide(wide[i]));
  LocalFree(wide);
  return arguments;
}

std::unique_ptr<std::streambuf> makeStandardStreamBuffer(bool error) {
  HANDLE handle = GetStdHandle(error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<StandardStreamBuffer>(handle);
}

bool Win32Platform::enableTerminalEscapes() {
  const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(handle, &mode)) return false;
  if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
  return SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

}  // namespace tarnwick::platform
