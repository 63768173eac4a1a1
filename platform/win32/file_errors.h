// The one place where a GetLastError code becomes a FileError.
#pragma once

#include "platform/platform.h"

namespace tarnwick::platform {

// The named error of `code` (ERROR_FILE_NOT_FOUND file not found, ERROR_ACCESS_DENIED access
// denied, ERROR_DISK_FULL disk full...); a code without a name is unlisted and keeps its number.
FileError FileErrorFromWin32(unsigned long code);

}  // namespace tarnwick::platform
