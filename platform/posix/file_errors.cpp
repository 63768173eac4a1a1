// Generic POSIX: errno values as Linux and the BSDs define them.
#include "platform/posix/file_errors.h"

#include <cerrno>

namespace tarnwick::platform {

namespace {

struct Mapping {
  int error;
  FileError::Kind kind;
};

// Only the errors that mean what a name says. EIO, ENOMEM, EINTR, ENETUNREACH and the rest are
// unlisted: told with their own number, never as the error a Windows code of that number is.
constexpr Mapping kErrnoTable[] = {
    {ENOENT, FileError::FileNotFound},
    {ENOTDIR, FileError::PathNotFound},
    {ENAMETOOLONG, FileError::PathNotFound},
    {ELOOP, FileError::PathNotFound},
    {EMFILE, FileError::TooManyOpenFiles},
    {ENFILE, FileError::TooManyOpenFiles},
    {EACCES, FileError::AccessDenied},
    {EPERM, FileError::AccessDenied},
    {EROFS, FileError::AccessDenied},
    {EBUSY, FileError::SharingViolation},
    {ETXTBSY, FileError::SharingViolation},
    {EWOULDBLOCK, FileError::SharingViolation},  // a lock held elsewhere
    {EEXIST, FileError::FileExists},
    {ENOSPC, FileError::DiskFull},
    {EDQUOT, FileError::DiskFull},
    {EFBIG, FileError::DiskFull},
};

}  // namespace

FileError FileErrorFromErrno(int error) {
  for (const Mapping& mapping : kErrnoTable)
    if (mapping.error == error) return mapping.kind;
  return FileError::FromSystem(error);
}

}  // namespace tarnwick::platform
