// Windows API: the files of the report through the wide functions, on paths of any length, with
// GetLastError codes.
#include <windows.h>

#include <cstdint>
#include <cwchar>

#include "platform/win32/file_errors.h"
#include "platform/win32/win32_platform.h"

namespace tarnwick::platform {

namespace {

class Win32File : public WritableFile {
 public:
  explicit Win32File(HANDLE handle) : handle_(handle) {}
  ~Win32File() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }

  FileError write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
      DWORD written = 0;
      if (!WriteFile(handle_, bytes.data(), chunk, &written, nullptr))
        return FileErrorFromWin32(GetLastError());
      // A write that succeeds short is the file system running out of room.
      if (written == 0) return FileError::DiskFull;
      bytes.remove_prefix(written);
    }
    return {};
  }

  FileError flush() override {
    if (!FlushFileBuffers(handle_)) return FileErrorFromWin32(GetLastError());
    return {};
  }

  FileError close() override {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (handle == INVALID_HANDLE_VALUE || CloseHandle(handle)) return {};
    return FileErrorFromWin32(GetLastError());
  }

 private:
  HANDLE handle_;
};

// A named mutex per report, so that no file beside the report is needed for the lock; the system
// lets it go when its holder ends, however it ends.
class MutexLock : public ReportLock {
 public:
  explicit MutexLock(HANDLE mutex) : mutex_(mutex) {}
  ~MutexLock() override {
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
  }

 private:
  HANDLE mutex_;
};

// The mutex's name: the report's full path, in capitals as the file system compares names,
// hashed (FNV-1a) so that it holds no backslash and fits any length of path.
std::wstring LockName(const std::string& path) {
  const std::wstring given = win32::SystemPath(path);
  std::wstring name = given;
  const DWORD size = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
  if (size > 0) {
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(given.c_str(), size, full.data(), nullptr);
    if (length > 0 && length < size) name = full.substr(0, length);
  }
  // A long path's "\\?\" does not make it another report.
  if (name.starts_with(L"\\\\?\\UNC\\"))
    name = L"\\\\" + name.substr(8);
  else if (name.starts_with(L"\\\\?\\"))
    name = name.substr(4);
  CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
  std::uint64_t hash = 14695981039346656037ull;
  for (const wchar_t c : name) {
    hash = (hash ^ (c & 0xFF)) * 1099511628211ull;
    hash = (hash ^ (c >> 8)) * 1099511628211ull;
  }
  wchar_t text[64];
  swprintf(text, 64, L"Local\\TarnwickReport-%016llx", static_cast<unsigned long long>(hash));
  return text;
}

DWORD Attributes(const std::string& path) {
  return GetFileAttributesW(win32::SystemPath(path).c_str());
}

}  // namespace

std::string Win32Platform::moduleFileName() {
  // The path may pass MAX_PATH where the system allows long paths: the buffer grows until it fits.
  std::wstring buffer(MAX_PATH + 1, L'\0');
  for (;;) {
    const DWORD count = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
    if (count == 0) return {};
    if (count < buffer.size()) {
      buffer.resize(count);
      return win32::Utf8FromWide(buffer);
    }
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

bool Win32Platform::fileExists(const std::string& path) {
  DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

FileKind Win32Platform::fileKind(const std::string& path) {
  const DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return FileKind::Missing;
  // A cloud or deduplicated file is a reparse point too, but only a name surrogate is a link.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
      win32::IsLink(attributes, win32::ReparseTag(win32::SystemPath(path))))
    return FileKind::Link;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::Directory;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return FileKind::Other;
  return FileKind::File;
}

FileError Win32Platform::deleteFile(const std::string& path) {
  return DeleteFileW(win32::SystemPath(path).c_str()) ? FileError()
                                                      : FileErrorFromWin32(GetLastError());
}

FileError Win32Platform::renameFile(const std::string& from, const std::string& to) {
  if (MoveFileExW(win32::SystemPath(from).c_str(), win32::SystemPath(to).c_str(),
                  MOVEFILE_WRITE_THROUGH))
    return {};
  return FileErrorFromWin32(GetLastError());
}

FileOpenResult Win32Platform::createNewFile(const std::string& path) {
  HANDLE handle = CreateFileW(win32::SystemPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                              nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {nullptr, FileErrorFromWin32(GetLastError())};
  return {std::make_unique<Win32File>(handle), {}};
}

FileError Win32Platform::createDirectory(const std::string& path) {
  if (CreateDirectoryW(win32::SystemPath(path).c_str(), nullptr)) return {};
  return FileErrorFromWin32(GetLastError());
}

// Every rename writes through, so the folder has nothing left to flush.
FileError Win32Platform::flushFolder(const std::string&) { return {}; }

ReportLockResult Win32Platform::lockReport(const std::string& path, int waitMilliseconds) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, LockName(path).c_str());
  if (!mutex) return {nullptr, FileErrorFromWin32(GetLastError())};
  switch (WaitForSingleObject(mutex, static_cast<DWORD>(waitMilliseconds))) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:  // its holder ended during an export, which left the files consistent
      return {std::make_unique<MutexLock>(mutex), {}};
    default:
      CloseHandle(mutex);
      return {nullptr, FileError::SharingViolation};
  }
}

bool Win32Platform::isOnlineOnly(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && win32::KindOfListed(attributes, 0).onlineOnly;
}

FileReadResult Win32Platform::readFile(const std::string& path, std::size_t limit) {
  FileReadResult result;
  HANDLE handle =
      CreateFileW(win32::SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    result.error = FileErrorFromWin32(GetLastError());
    return result;
  }
  char buffer[64 * 1024];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(handle, buffer, sizeof buffer, &got, nullptr)) {
      result.error = FileErrorFromWin32(GetLastError());
      break;
    }
    if (got == 0) break;
    if (result.bytes.size() + got > limit) {
      result.tooLong = true;
      result.bytes.clear();
      break;
    }
    result.bytes.append(buffer, got);
  }
  CloseHandle(handle);
  return result;
}

std::optional<std::int64_t> Win32Platform::secondsSinceWritten(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const auto ticks = [](const FILETIME& time) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                     time.dwLowDateTime);
  };
  return (ticks(now) - ticks(data.ftLastWriteTime)) / 10'000'000;  // in units of 100 ns
}

LocalTime Win32Platform::localTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds};
}

LocalTime Win32Platform::localTimeAt(std::int64_t utcSeconds) {
  // FILETIME counts 100 ns from 1601-01-01; 11,644,473,600 seconds lie between 1601 and 1970.
  const auto ticks = static_cast<std::uint64_t>(utcSeconds + 11'644'473'600LL) * 10'000'000ULL;
  const FILETIME moment{static_cast<DWORD>(ticks & 0xffffffffU), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME utc{}, local{};
  if (!FileTimeToSystemTime(&moment, &utc)) return {};
  // The zone's rules of that year, so that a summer's survey shows its summer time.
  if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) local = utc;
  return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond, 0};
}

}  // namespace tarnwick::platform
