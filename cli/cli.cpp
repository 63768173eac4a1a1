#include "cli/cli.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "cli/commands.h"
#include "core/folder_size.h"

namespace tarnwick::cli {

namespace {

std::atomic<bool> stopRequested{false};

// The first Ctrl-C asks the walk to stop and the partial result is printed; a second one ends
// the program at once, as the default action would.
extern "C" void OnInterrupt(int) {
  if (stopRequested.exchange(true)) {
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
  }
}

}  // namespace

int Main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  auto platform = platform::makeSystemPlatform();
  std::signal(SIGINT, OnInterrupt);
  // Where the system's streams do not take the program's text as it is (a console of Windows),
  // the streams write through buffers of the platform's.
  const std::unique_ptr<std::streambuf> outBuffer = platform::makeStandardStreamBuffer(false);
  const std::unique_ptr<std::streambuf> errBuffer = platform::makeStandardStreamBuffer(true);
  std::streambuf* const systemOut = outBuffer ? std::cout.rdbuf(outBuffer.get()) : nullptr;
  std::streambuf* const systemErr = errBuffer ? std::cerr.rdbuf(errBuffer.get()) : nullptr;
  Context context{*platform, std::cout, std::cerr, platform->standardErrorIsTerminal(),
                  &stopRequested};
  context.terminalEscapes = context.showProgress && platform->enableTerminalEscapes();
  context.recordsHistory = true;
  const int status = Run(context, platform::commandLineArguments(argc, argv));
  std::cout.flush();
  std::cerr.flush();
  // The buffers end with this function; the streams outlive it.
  if (systemOut) std::cout.rdbuf(systemOut);
  if (systemErr) std::cerr.rdbuf(systemErr);
  // A walker the system still holds (a disk that does not answer) keeps the process from ending
  // until it comes back: the output ends now, so that what reads it is not held as well.
  if (RunningWalkers() != 0) {
    std::fclose(stdout);
    std::fclose(stderr);
  }
  return status;
}

}  // namespace tarnwick::cli
