// The progress line on a terminal that acts on escape sequences and on one that does not (a
// classic console of Windows), where an escape would show as a box and "[K".
#include "cli/progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace tarnwick::cli {
namespace {

// Draws a long line, then a shorter one, and clears it: what the terminal was sent.
std::string Drawn(bool escapes) {
  std::ostringstream err;
  {
    ProgressLine progress(err, true, escapes);
    progress.setLabel("C:\\a folder with a long name");
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    progress.setLabel("C:\\short");
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
  }
  return err.str();
}

TEST(ProgressLine, ClearsWhatALongerLineLeftWithOrWithoutEscapes) {
  const std::string withEscapes = Drawn(true);
  EXPECT_NE(withEscapes.find("\r\033[KC:\\short: 0 entries"), std::string::npos) << withEscapes;
  EXPECT_TRUE(withEscapes.ends_with("\r\033[K"));

  const std::string plain = Drawn(false);
  EXPECT_EQ(plain.find('\033'), std::string::npos) << plain;
  const std::string longLine = "C:\\a folder with a long name: 0 entries";
  const std::string shortLine = "C:\\short: 0 entries";
  const std::size_t gap = longLine.size() - shortLine.size();
  // The shorter line blanks out the rest of the longer one and steps back over the blanks.
  std::string shorter = "\r";
  shorter.append(shortLine).append(gap, ' ').append(gap, '\b');
  EXPECT_NE(plain.find(shorter), std::string::npos) << plain;
  std::string cleared = "\r";
  cleared.append(shortLine.size(), ' ').append(shortLine.size(), '\b');
  EXPECT_TRUE(plain.ends_with(cleared)) << plain;
}

}  // namespace
}  // namespace tarnwick::cli
