// Windows API: GetLastError codes as winerror.h defines them.
#include "platform/win32/file_errors.h"

#include <windows.h>

namespace tarnwick::platform {

namespace {

struct Mapping {
  DWORD code;
  FileError::Kind kind;
};

// The program's numbers are the system's own for the first six; only a full disk and a name taken
// by a move have codes of their own here. Codes 100, 101 and 106 of the system are semaphore
// errors, not the program's end of file, full disk or bad number: they stay unlisted.
constexpr Mapping kWin32Table[] = {
    {ERROR_FILE_NOT_FOUND, FileError::FileNotFound},
    {ERROR_PATH_NOT_FOUND, FileError::PathNotFound},
    {ERROR_TOO_MANY_OPEN_FILES, FileError::TooManyOpenFiles},
    {ERROR_ACCESS_DENIED, FileError::AccessDenied},
    {ERROR_SHARING_VIOLATION, FileError::SharingViolation},
    {ERROR_FILE_EXISTS, FileError::FileExists},
    {ERROR_ALREADY_EXISTS, FileError::FileExists},
    {ERROR_DISK_FULL, FileError::DiskFull},
    {ERROR_HANDLE_DISK_FULL, FileError::DiskFull},
};

}  // namespace

FileError FileErrorFromWin32(unsigned long code) {
  for (const Mapping& mapping : kWin32Table)
    if (mapping.code == code) return mapping.kind;
  return FileError::FromSystem(static_cast<int>(code));
}

}  // namespace tarnwick::platform
