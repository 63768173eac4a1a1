// File failures of the report's footer stage and the messages the user sees for them.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/file_error.h"

namespace tarnwick {

// A file failure of the report, carrying the error and the file it concerns; what() is the fixed
// message of the error ("File not found", "Disk full", "I/O error 32"), without a full stop, as
// the window shows it.
class IoFailure : public std::runtime_error {
 public:
  explicit IoFailure(platform::FileError error, std::string path = {});
  platform::FileError error() const { return error_; }
  // The report or its backup, as the command line names it; empty when not known.
  const std::string& path() const { return path_; }

 private:
  platform::FileError error_;
  std::string path_;
};

// The fixed message of an error: file not found, invalid filename (a path not found), too many
// open files, access denied, read beyond end of file, disk full and invalid numeric input have
// their own; any other error of number n reads "I/O error n".
std::string IoErrorMessage(platform::FileError error);

// The message as the default failure handler shows it: a "." is appended when the message is
// not empty and its last character sorts after ".".
std::string WithFullStop(const std::string& message);

}  // namespace tarnwick
