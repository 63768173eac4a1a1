// What went wrong with a file of the report, in the program's own terms. Each system's errors are
// mapped onto these names by one table of its own (posix/file_errors.cpp, win32/file_errors.cpp);
// an error that has no name here keeps the system's own number, so that it is never told as
// another one.
#pragma once

#include <cstdint>
#include <ostream>

namespace tarnwick::platform {

class FileError {
 public:
  enum Kind : std::uint8_t {
    None,
    FileNotFound,
    PathNotFound,
    TooManyOpenFiles,
    AccessDenied,
    SharingViolation,  // another program holds the file
    FileExists,        // the name is taken
    ReadBeyondEnd,
    DiskFull,
    InvalidNumericInput,
    Unlisted,  // a system error without a name here: see `code`
  };

  constexpr FileError() = default;
  // Implicit, so that a name reads as the error: `return FileError::DiskFull;`.
  constexpr FileError(Kind kind) : kind_(kind), code_(CodeOf(kind)) {}
  // A system error that has no name here, with the system's own number.
  static constexpr FileError FromSystem(int systemCode) { return FileError(systemCode); }

  constexpr Kind kind() const { return kind_; }
  // The number the user is told: the program's number of a named error (the Windows code it has
  // always been: 2 file not found, 5 access denied, 32 sharing violation, 101 disk full...), the
  // system's own number of an unlisted one.
  constexpr int code() const { return code_; }
  explicit constexpr operator bool() const { return kind_ != None; }
  friend constexpr bool operator==(const FileError&, const FileError&) = default;

 private:
  explicit constexpr FileError(int systemCode) : kind_(Kind::Unlisted), code_(systemCode) {}
  static constexpr int CodeOf(Kind kind) {
    switch (kind) {
      case FileNotFound:
        return 2;
      case PathNotFound:
        return 3;
      case TooManyOpenFiles:
        return 4;
      case AccessDenied:
        return 5;
      case SharingViolation:
        return 32;
      case FileExists:
        return 80;
      case ReadBeyondEnd:
        return 100;
      case DiskFull:
        return 101;
      case InvalidNumericInput:
        return 106;
      case None:
      case Unlisted:
        break;
    }
    return 0;
  }

  Kind kind_ = None;
  int code_ = 0;
};

// For test failures and logs: the kind's number and the error's.
inline std::ostream& operator<<(std::ostream& out, const FileError& error) {
  return out << "FileError(kind " << static_cast<int>(error.kind()) << ", " << error.code() << ")";
}

}  // namespace tarnwick::platform
