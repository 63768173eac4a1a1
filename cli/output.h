// The command line's standard output and standard error as streams over the descriptors, so that
// a write that fails (a full disk, a closed pipe, a closed descriptor) is known and told instead
// of being lost with the output.
#pragma once

#include <array>
#include <string>
#include <streambuf>

namespace tarnwick::cli {

class DescriptorOutput : public std::streambuf {
 public:
  explicit DescriptorOutput(int descriptor);
  ~DescriptorOutput() override;
  DescriptorOutput(const DescriptorOutput&) = delete;
  DescriptorOutput& operator=(const DescriptorOutput&) = delete;

  // Writes what is buffered and closes the descriptor; the system's error number of the first
  // write or of the close that failed, 0 when everything reached its place. Later writes fail.
  int close();

 protected:
  int_type overflow(int_type c) override;
  int sync() override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;

 private:
  bool writeOut(const char* text, std::size_t count);
  bool drain();

  int descriptor_;
  int error_ = 0;
  bool closed_ = false;
  std::array<char, 8192> buffer_{};
};

// Where standard input, output or error is closed, puts there a descriptor on which every use
// fails: a file the program opens later could otherwise take its number and receive the output.
void HoldStandardDescriptors();

// The system's text for an error number ("No space left on device").
std::string ErrorText(int error);

}  // namespace tarnwick::cli
