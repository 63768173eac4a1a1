// Windows API: the program's texts (WTF-8) to the system's UTF-16 and back, the ANSI code page of
// the report, and the path forms the wide functions take beyond MAX_PATH.
#include <windows.h>

#include <cwctype>

static_assert(sizeof(wchar_t) == sizeof(char16_t));

#include "platform/win32/win32_platform.h"

namespace tarnwick::platform {

bool Win32Platform::isLeadByte(unsigned char) const {
  // The program's texts are UTF-8, where no byte of a character reads as an ASCII character.
  return false;
}

std::string Win32Platform::wideToCodePage(std::u16string_view text) const {
  return Wtf8FromUtf16(text);
}

std::optional<std::string> Win32Platform::textToAnsi(std::string_view text) const {
  if (GetACP() == CP_UTF8) return DisplayUtf8(text);
  const std::wstring wide = win32::WideFromUtf8(text);
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  // No best fit: a character the code page lacks is not taken for a look-alike.
  BOOL usedDefault = FALSE;
  const int count = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0,
                                        nullptr, &usedDefault);
  if (count <= 0 || usedDefault) return std::nullopt;
  std::string ansi(static_cast<std::size_t>(count), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, ansi.data(), count, nullptr,
                      &usedDefault);
  // A character that converts but does not come back (a lone surrogate) does not fit either.
  if (usedDefault || win32::WideFromAnsi(ansi) != wide) return std::nullopt;
  return ansi;
}

std::string Win32Platform::ansiToText(std::string_view bytes) const {
  return win32::Utf8FromWide(win32::WideFromAnsi(bytes));
}

bool Win32Platform::standardErrorIsTerminal() const {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

namespace win32 {

namespace {

// Paths from this length on go with "\\?\": a directory's path must leave room for a 8.3 name
// (12 characters) below MAX_PATH, and other functions take no more than MAX_PATH - 1.
constexpr std::size_t kPathLimit = MAX_PATH - 12;

// A path the wide functions take as it is behind "\\?\": a drive, then backslash-separated
// components none of which the system would rewrite ("." and "..", empty, a forward slash).
bool IsPlainAbsolute(std::wstring_view path) {
  if (path.size() < 3 || !std::iswalpha(path[0]) || path[1] != L':' || path[2] != L'\\')
    return false;
  std::size_t start = 3;
  while (start < path.size()) {
    std::size_t end = path.find(L'\\', start);
    if (end == std::wstring_view::npos) end = path.size();
    std::wstring_view part = path.substr(start, end - start);
    if ((part.empty() && end != path.size()) || part == L"." || part == L".." ||
        part.find(L'/') != std::wstring_view::npos)
      return false;
    start = end + 1;
  }
  return true;
}

std::wstring FullPath(const std::wstring& path) {
  DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  DWORD count = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (count == 0 || count >= size) return path;
  full.resize(count);
  return full;
}

// "\\?\" before an absolute path: the system then takes it as it is, of any length.
std::wstring Prefixed(std::wstring path) {
  if (path.starts_with(L"\\\\?\\")) return path;
  if (path.starts_with(L"\\\\.\\")) return L"\\\\?\\" + path.substr(4);
  if (path.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + path.substr(2);
  return L"\\\\?\\" + path;
}

}  // namespace

std::wstring WideFromUtf8(std::string_view text) {
  const std::u16string wide = Utf16FromWtf8(text);
  return std::wstring(reinterpret_cast<const wchar_t*>(wide.data()), wide.size());
}

std::wstring DisplayWide(std::string_view text) {
  const std::u16string wide = Utf16FromWtf8(text, true);
  return std::wstring(reinterpret_cast<const wchar_t*>(wide.data()), wide.size());
}

std::string Utf8FromWide(std::wstring_view text) {
  return Wtf8FromUtf16(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

std::wstring WideFromAnsi(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  int count = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(count), L'\0');
  if (count > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), count);
  return wide;
}

std::wstring SystemPath(std::string_view path) {
  std::wstring wide = WideFromUtf8(path);
  if (wide.size() < kPathLimit || wide.starts_with(L"\\\\?\\")) return wide;
  return Prefixed(IsPlainAbsolute(wide) ? wide : FullPath(wide));
}

std::wstring ExtendedDirectoryPath(std::string_view path) {
  if (path.empty()) return {};
  std::wstring dir = WideFromUtf8(path);
  // An absolute path is taken as it is, so that a name a listing gave ending in a dot or a blank
  // names its own directory; only a path the system must complete goes through its rewriting.
  if (!dir.starts_with(L"\\\\?\\") && !IsPlainAbsolute(dir)) dir = FullPath(dir);
  if (dir.empty()) return {};
  if (dir.back() != L'\\') dir += L'\\';
  return Prefixed(std::move(dir));
}

std::wstring NormalisedDirectoryPath(std::string_view path) {
  if (path.empty()) return {};
  std::wstring dir = FullPath(WideFromUtf8(path));
  if (dir.empty()) return {};
  if (dir.back() != L'\\') dir += L'\\';
  return Prefixed(std::move(dir));
}

}  // namespace win32

}  // namespace tarnwick::platform
