// Generic POSIX: arguments and the standard streams carry the system's bytes as they are.
#include "platform/platform.h"

namespace tarnwick::platform {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::unique_ptr<std::streambuf> makeStandardStreamBuffer(bool) { return nullptr; }

}  // namespace tarnwick::platform
