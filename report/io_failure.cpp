/*
 * Turns a FileError into the message the user sees. IoFailure's constructor passes IoErrorMessage
 * as what() and keeps the error and the path. WithFullStop adds the closing stop for display.
 */
#include "report/io_failure.h"

#include <utility>

namespace tarnwick {

IoFailure::IoFailure(platform::FileError error, std::string path)
    : std::runtime_error(IoErrorMessage(error)), error_(error), path_(std::move(path)) {}

std::string IoErrorMessage(platform::FileError error) {
  using platform::FileError;
  switch (error.kind()) {
    case FileError::FileNotFound:
      return "File not found";
    case FileError::PathNotFound:
      return "Invalid filename";
    case FileError::TooManyOpenFiles:
      return "Too many open files";
    case FileError::AccessDenied:
      return "File access denied";
    case FileError::ReadBeyondEnd:
      return "Read beyond end of file";
    case FileError::DiskFull:
      return "Disk full";
    case FileError::InvalidNumericInput:
      return "Invalid numeric input";
    case FileError::None:
    case FileError::SharingViolation:
    case FileError::FileExists:
    case FileError::Unlisted:
      break;
  }
  // Kinds without their own text fall through to this, so an error of code 32 reads "I/O error
  // 32".
  return "I/O error " + std::to_string(error.code());
}

std::string WithFullStop(const std::string& message) {
  // Characters compare as bytes of the code page, so every byte of 0x80 and above sorts after ".".
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

}  // namespace tarnwick
