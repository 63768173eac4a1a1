// The one place where errno becomes a FileError.
#pragma once

#include "platform/platform.h"

namespace tarnwick::platform {

// The named error of `error` (ENOENT file not found, EACCES access denied, ENOSPC disk full...);
// an errno without a name is unlisted and keeps its own number.
FileError FileErrorFromErrno(int error);

}  // namespace tarnwick::platform
