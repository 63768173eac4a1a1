#include "cli/cli.h"

#include <atomic>
#include <csignal>
#include <memory>
#include <ostream>

#include "cli/commands.h"
#include "cli/output.h"
#include "core/folder_check.h"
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
  HoldStandardDescriptors();
  auto platform = platform::makeSystemPlatform();
  std::signal(SIGINT, OnInterrupt);
  // Where the system's streams do not take the program's text as it is (a console of Windows),
  // the streams write through buffers of the platform's; elsewhere through buffers of ours that
  // keep the first write error, so that output that did not reach its place is told.
  const std::unique_ptr<std::streambuf> consoleOut = platform::makeStandardStreamBuffer(false);
  const std::unique_ptr<std::streambuf> consoleErr = platform::makeStandardStreamBuffer(true);
  DescriptorOutput outBuffer(1);
  DescriptorOutput errBuffer(2);
  std::ostream out(consoleOut ? consoleOut.get() : &outBuffer);
  std::ostream err(consoleErr ? consoleErr.get() : &errBuffer);
  err.setf(std::ios::unitbuf);
  Context context{*platform, out, err, platform->standardErrorIsTerminal(), &stopRequested};
  context.terminalEscapes = context.showProgress && platform->enableTerminalEscapes();
  context.recordsHistory = true;
  int status = Run(context, platform::commandLineArguments(argc, argv));
  out.flush();
  // Output that did not reach its place is a failure, told even where the command succeeded; the
  // descriptor is closed here so that an error only the close reports is seen too.
  if (const int error = outBuffer.close(); error != 0) {
    err << context.program << ": standard output: " << ErrorText(error) << "\n";
    if (status == ExitSuccess) status = ExitOutputFailed;
  }
  // A walker the system still holds (a disk that does not answer) keeps the process from ending
  // until it comes back: the output ends now, so that what reads it is not held as well.
  if (RunningWalkers() != 0 || UnansweredFolderQuestions() != 0) errBuffer.close();
  return status;
}

}  // namespace tarnwick::cli
