// Windows API, NT family: folder locations, the environment, the registry and the computer's name
// through the wide functions, every answer converted to the program's text.
#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include <memory>
#include <mutex>
#include <vector>

#include "platform/win32/win32_platform.h"

namespace tarnwick::platform {

namespace {

constexpr const char* kCurrentVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

RegistryType TypeOf(DWORD type) {
  switch (type) {
    case REG_SZ:
      return RegistryType::String;
    case REG_EXPAND_SZ:
      return RegistryType::ExpandString;
    case REG_BINARY:
      return RegistryType::Binary;
    case REG_DWORD:
      return RegistryType::DWord;
    case REG_QWORD:
      return RegistryType::QWord;
    case REG_MULTI_SZ:
      return RegistryType::MultiString;
    default:
      return RegistryType::Other;
  }
}

bool IsNtFamily() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  return GetVersionExW(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

// The two calls of a value query, first for its type and size, then for its data, through the
// wide or the ANSI functions.
template <typename Open, typename Query, typename Char>
std::optional<RegistryValue> QueryValue(Open open, Query query, const Char* key, const Char* name,
                                        bool wide) {
  HKEY handle = nullptr;
  if (open(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return std::nullopt;
  std::optional<RegistryValue> value;
  DWORD type = 0, size = 0;
  if (query(handle, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
    std::vector<std::uint8_t> data(size);
    if (query(handle, name, nullptr, &type, data.data(), &size) == ERROR_SUCCESS) {
      data.resize(size);
      value = RegistryValue{TypeOf(type), std::move(data), wide};
    }
  }
  RegCloseKey(handle);
  return value;
}

// The size-then-fill calls of GetWindowsDirectoryW and GetSystemDirectoryW.
template <typename Call>
std::optional<std::string> SizeThenFill(Call call) {
  UINT size = call(nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring text(size, L'\0');
  call(text.data(), size);
  return win32::Utf8FromWide(text);
}

// A wide buffer's text up to its first NUL.
std::string BufferText(const wchar_t* buffer) { return win32::Utf8FromWide(buffer); }

using GetLongPathNameWFunction = DWORD(WINAPI*)(LPCWSTR, LPWSTR, DWORD);

// Looked up by name on first use and kept for the run: systems before Windows 98 and NT 5 lack it.
GetLongPathNameWFunction LongPathNameFunction() {
  static GetLongPathNameWFunction function = [] {
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    return kernel ? reinterpret_cast<GetLongPathNameWFunction>(
                        reinterpret_cast<void*>(GetProcAddress(kernel, "GetLongPathNameW")))
                  : nullptr;
  }();
  return function;
}

struct ItemListDeleter {
  void operator()(ITEMIDLIST* list) const { CoTaskMemFree(list); }
};
using ItemList = std::unique_ptr<ITEMIDLIST, ItemListDeleter>;

// The file-system path of an item identifier list. A folder may lie past MAX_PATH: the buffer
// has room for the longest path the system takes.
std::optional<std::string> PathOfItemList(const ItemList& list) {
  std::wstring buffer(32768, L'\0');
  if (!SHGetPathFromIDListEx(list.get(), buffer.data(), static_cast<DWORD>(buffer.size()),
                             GPFIDL_DEFAULT))
    return std::nullopt;
  return BufferText(buffer.c_str());
}

}  // namespace

std::unique_ptr<Platform> makeSystemPlatform() { return std::make_unique<Win32Platform>(); }

std::optional<RegistryValue> Win32Platform::readCurrentVersionValue(std::string_view name) {
  if (IsNtFamily()) {
    std::wstring key = win32::WideFromUtf8(kCurrentVersionKey);
    std::wstring wideName = win32::WideFromUtf8(name);
    return QueryValue(RegOpenKeyExW, RegQueryValueExW, key.c_str(), wideName.c_str(), true);
  }
  std::string ansiName(name);
  return QueryValue(RegOpenKeyExA, RegQueryValueExA, kCurrentVersionKey, ansiName.c_str(), false);
}

std::optional<std::string> Win32Platform::windowsDirectory() {
  return SizeThenFill(
      [](wchar_t* buffer, UINT size) { return GetWindowsDirectoryW(buffer, size); });
}

std::optional<std::string> Win32Platform::systemDirectory() {
  return SizeThenFill([](wchar_t* buffer, UINT size) { return GetSystemDirectoryW(buffer, size); });
}

std::optional<std::string> Win32Platform::environmentVariable(std::string_view name) {
  const std::wstring variable = win32::WideFromUtf8(name);
  DWORD size = GetEnvironmentVariableW(variable.c_str(), nullptr, 0);
  // The value may grow between the two calls; then the second asks for more room again.
  while (size != 0) {
    std::wstring value(size, L'\0');
    DWORD count = GetEnvironmentVariableW(variable.c_str(), value.data(), size);
    if (count == 0) return std::nullopt;
    if (count < size) {
      value.resize(count);
      return win32::Utf8FromWide(value);
    }
    size = count;
  }
  return std::nullopt;
}

std::string Win32Platform::defaultTempDirectory() {
  wchar_t buffer[MAX_PATH + 1] = {};
  DWORD count = GetCurrentDirectoryW(MAX_PATH + 1, buffer);
  if (count <= MAX_PATH) return BufferText(buffer);
  // A longer current directory was not written: ask again with the room it needs.
  std::wstring longer(count, L'\0');
  DWORD written = GetCurrentDirectoryW(count, longer.data());
  if (written == 0 || written >= count) return {};
  longer.resize(written);
  return win32::Utf8FromWide(longer);
}

std::optional<std::string> Win32Platform::longPathName(const std::string& path) {
  GetLongPathNameWFunction getLongPathName = LongPathNameFunction();
  if (!getLongPathName) return std::nullopt;
  const std::wstring wide = win32::WideFromUtf8(path);
  std::wstring buffer(MAX_PATH, L'\0');
  DWORD count = getLongPathName(wide.c_str(), buffer.data(), MAX_PATH);
  if (count >= MAX_PATH) {
    // A long form of MAX_PATH characters or more left the buffer unwritten; read it whole.
    buffer.assign(count, L'\0');
    DWORD written = getLongPathName(wide.c_str(), buffer.data(), count);
    count = written < count ? written : 0;
  }
  buffer.resize(count);
  return win32::Utf8FromWide(buffer);
}

std::optional<std::string> Win32Platform::shellParsePath(const std::string& path) {
  IShellFolder* desktop = nullptr;
  if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return std::nullopt;
  std::optional<std::string> result;
  std::wstring wide = win32::WideFromUtf8(path);
  if (!wide.empty()) {
    ITEMIDLIST* parsed = nullptr;
    if (SUCCEEDED(
            desktop->ParseDisplayName(nullptr, nullptr, wide.data(), nullptr, &parsed, nullptr)) &&
        parsed) {
      ItemList list(parsed);
      result = PathOfItemList(list);
    }
  }
  desktop->Release();
  return result;
}

std::optional<std::string> Win32Platform::shellFolderPath(int csidl) {
  ITEMIDLIST* found = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &found))) return std::nullopt;
  ItemList list(found);
  return PathOfItemList(list);
}

std::optional<std::string> Win32Platform::computerName() {
  // Room for the 15 characters of a NetBIOS name and the terminator.
  wchar_t buffer[16] = {};
  DWORD size = 16;
  if (!GetComputerNameW(buffer, &size)) return std::nullopt;
  return BufferText(buffer);
}

}  // namespace tarnwick::platform
