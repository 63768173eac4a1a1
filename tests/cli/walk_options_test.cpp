/*
 * Tests the walk options that size and survey share, on a fake POSIX tree. It checks that
 * --threads takes only whole numbers of one or more. It checks that unreadable directories are
 * counted on err after the totals and listed with --errors. It also checks that a stop request
 * still prints what was measured. The fixture points TMP at /data, so survey's Temp row measures
 * the same folder as size does.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "cli/commands.h"
#include "platform/fake/fake_platform.h"

namespace tarnwick::cli {
namespace {

using platform::FakeNode;
using ::testing::HasSubstr;

// /data holds 100 bytes that can be read and two directories that cannot; Temp lies there.
class WalkOptionsTest : public ::testing::Test {
 protected:
  // One unreadable directory lies directly in /data and one two levels down, so the count is 2 and
  // the --errors list has both paths.
  WalkOptionsTest() {
    FakeNode data;
    data.files = {{"kept", 100}};
    data.children["locked"].unreadable = true;
    data.children["deeper"].children["sealed"].unreadable = true;
    fake->tree = FakeNode{};
    fake->tree->children["data"] = data;
    fake->treeRoot = "";
    fake->environment["TMP"] = "/data";
  }
  // stop goes into the Context; nullptr means the run is never asked to stop.
  int run(std::vector<std::string> args, const std::atomic<bool>* stop = nullptr) {
    out.str("");
    err.str("");
    Context context{*fake, out, err, false, stop};
    return cli::Run(context, args);
  }

  std::unique_ptr<platform::FakePlatform> fake = platform::FakePlatform::Posix();
  std::ostringstream out, err;
};

// The empty value makes *bad the null character, so it expects the "needs a value" text rather
// than the range text. A refused value must print nothing on out.
TEST_F(WalkOptionsTest, ThreadsTakesAPositiveWholeNumber) {
  for (const char* bad : {"0", "-1", "two", "2x", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(run({"size", "--threads", bad, "/data"}), ExitUsage);
    EXPECT_THAT(err.str(), HasSubstr(*bad ? "--threads takes a whole number of 1 or more"
                                          : "option --threads needs a value (N)"));
    EXPECT_EQ(out.str(), "");
  }
  // Any valid thread count gives the same total, and survey accepts the option too.
  for (const char* threads : {"1", "3", "64"}) {
    SCOPED_TRACE(threads);
    EXPECT_EQ(run({"size", "--bytes", "--threads", threads, "/data"}), ExitSuccess);
    EXPECT_EQ(out.str(), "100\t/data\n");
    EXPECT_EQ(run({"survey", "temp", "--threads", threads}), ExitSuccess);
  }
}

// Without --errors only the count and a hint appear. With it, the paths follow in sorted order,
// deeper/sealed before locked. survey reports in the same way.
TEST_F(WalkOptionsTest, WhatCouldNotBeReadIsCountedAfterTheTotalsAndListedOnRequest) {
  const std::string counted = "tarnwick-cli: not counted: 2 directories could not be read";
  EXPECT_EQ(run({"size", "--bytes", "/data"}), ExitSuccess);
  EXPECT_EQ(out.str(), "100\t/data\n");
  EXPECT_EQ(err.str(), counted + " (--errors lists them)\n");

  EXPECT_EQ(run({"size", "--errors", "--bytes", "/data"}), ExitSuccess);
  EXPECT_EQ(err.str(),
            counted + "\n  unreadable: /data/deeper/sealed\n  unreadable: /data/locked\n");

  EXPECT_EQ(run({"survey", "Temp", "--errors"}), ExitSuccess);
  EXPECT_THAT(out.str(), HasSubstr("Total"));
  EXPECT_EQ(err.str(),
            counted + "\n  unreadable: /data/deeper/sealed\n  unreadable: /data/locked\n");
}

// The stop is set before the run begins, so /data is printed as 0 and marked as measured only in
// part. The second folder, /data/deeper, does not appear at all.
TEST_F(WalkOptionsTest, AStoppedSizeStillPrintsWhatItMeasured) {
  std::atomic<bool> stop{true};
  EXPECT_EQ(run({"size", "--bytes", "/data", "/data/deeper"}, &stop), ExitStopped);
  EXPECT_EQ(out.str(), "0\t/data\n");
  EXPECT_THAT(err.str(), HasSubstr("stopped: /data was measured only in part"));
}

}  // namespace
}  // namespace tarnwick::cli
