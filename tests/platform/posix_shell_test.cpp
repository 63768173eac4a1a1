/*
 * Tests shellExecute on POSIX against a fake xdg-open that is the only program on PATH. The script
 * writes its argument, working directory, PID and session id to record.tmp, then renames it to
 * record, so a reader never sees half a file. It then waits up to 10 s (200 steps of 0.05 s) for a
 * release file. record() polls for the record, and the destructor writes the release file before
 * removing the folder, so no opener outlives a test. Each test keeps to one order: launch, read
 * the record, then release the opener.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/platform.h"
#include "tests/support/env_guard.h"

namespace tarnwick::platform {
namespace {

namespace fs = std::filesystem;

// Fills only the verb and the file, leaving every other field of the request at its default.
ShellRequest Request(std::string verb, std::string file) {
  ShellRequest request;
  request.verb = std::move(verb);
  request.file = std::move(file);
  return request;
}

// A PATH whose xdg-open records its argument, working directory, process and session, and
// then waits until the test lets it end.
class PosixShellTest : public ::testing::Test {
 protected:
  PosixShellTest() {
    // The folder name carries the process id, so test processes running at once do not share it;
    // leftovers from an earlier run are removed first.
    root = fs::temp_directory_path() / ("tarnwick-shell-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    fs::create_directories(root / "folder with spaces");
    std::ofstream(root / "plain file") << "x";
    const fs::path opener = root / "bin" / "xdg-open";
    // The script sets its own PATH because the test narrows PATH to the bin folder, where printf's
    // companions cut, mv and sleep would not be found.
    std::ofstream(opener) << "#!/bin/sh\nPATH=/usr/bin:/bin\n"
                          << "out='" << (root / "record").string() << "'\n"
                          << "printf '%s\\n%s\\n%s\\n' \"$1\" \"$(pwd)\" \"$$\" > \"$out.tmp\"\n"
                          << "cut -d' ' -f6 /proc/$$/stat >> \"$out.tmp\"\n"
                          << "mv \"$out.tmp\" \"$out\"\n"
                          << "i=0; while [ ! -e '" << (root / "release").string()
                          << "' ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n";
    // owner_all includes the execute bit, which the launch needs to run the script.
    fs::permissions(opener, fs::perms::owner_all);
    env.set("PATH", (root / "bin").string());
  }
  ~PosixShellTest() override {
    // Releasing first lets an opener still waiting in its loop end before its folder is removed.
    std::ofstream(root / "release") << "";
    fs::remove_all(root);
  }

  // The lines the opener wrote, once it has written them.
  std::vector<std::string> record() {
    // Waits up to 2 s (200 steps of 10 ms); if no record appears, the lines come back empty.
    for (int i = 0; i < 200 && !fs::exists(root / "record"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(root / "record");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path root;
  testing::EnvGuard env;
  std::unique_ptr<Platform> platform = makeSystemPlatform();
};

TEST_F(PosixShellTest, ExploreHandsTheFolderToTheOpenerAndReturnsAtOnce) {
  const std::string folder = (root / "folder with spaces").string();
  const ShellResult result =
      platform->shellExecute({"Explore", folder, "", root.string(), ShowCommand::Normal});
  EXPECT_TRUE(result.ok);
  // These tests expect values above 32 on success and 1 to 32 on failure, as Windows ShellExecute
  // reports them.
  EXPECT_GT(result.instance, 32);
  const auto lines = record();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], folder);
  EXPECT_EQ(lines[1], root.string()) << "the working directory asked for";
  EXPECT_EQ(lines[3], lines[2]) << "the opener leads a session of its own";

  // It returned while the opener still ran; once that ends, nothing is left of it.
  const fs::path process = fs::path("/proc") / lines[2];
  EXPECT_TRUE(fs::exists(process));
  std::ofstream(root / "release") << "";
  for (int i = 0; i < 300 && fs::exists(process); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(fs::exists(process)) << "collected, not left as a zombie";
}

TEST_F(PosixShellTest, OpenPassesAddressesAndOddNamesAsOneArgument) {
  const struct {
    const char* verb;
    std::string file;
    std::string passed;
  } cases[] = {
      {"Open", "https://tarnwick.example/", "https://tarnwick.example/"},
      {"open", "-rf", "./-rf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Without removing it, record() would return the previous case's lines at once.
    fs::remove(root / "record");
    EXPECT_TRUE(platform->shellExecute(Request(c.verb, c.file)).ok);
    const auto lines = record();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], c.passed);
  }
}

TEST_F(PosixShellTest, RefusesWhatItCannotOpenWithoutStartingAnything) {
  const struct {
    const char* name;
    ShellRequest request;
    bool removeOpener;
  } cases[] = {
      {"a file to explore", Request("Explore", (root / "plain file").string()), false},
      {"a missing folder", Request("Explore", (root / "gone").string()), false},
      {"no file", Request("Explore", ""), false},
      {"an unknown verb", Request("Print", (root / "folder with spaces").string()), false},
      {"no opener installed", Request("Explore", (root / "folder with spaces").string()), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.removeOpener) fs::remove(root / "bin" / "xdg-open");
    const ShellResult result = platform->shellExecute(c.request);
    EXPECT_FALSE(result.ok);
    EXPECT_GT(result.instance, 0);
    EXPECT_LE(result.instance, 32);
    // Gives an opener started by mistake 50 ms to write its record before checking that none
    // exists.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(root / "record"));
  }
}

TEST_F(PosixShellTest, AnOpenerThatFindsNoProgramForTheFolderIsAFailure) {
  const struct {
    const char* name;
    const char* script;
    bool ok;
  } cases[] = {
      {"no method available", "exit 3", false},
      {"another failure of the opener", "exit 4", true},
      {"still running", "/bin/sleep 2; exit 3", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path opener = root / "bin" / "xdg-open";
    // Replaces the recording opener, so in this test only the exit status and timing are seen.
    std::ofstream(opener) << "#!/bin/sh\n" << c.script << "\n";
    fs::permissions(opener, fs::perms::owner_all);
    const auto start = std::chrono::steady_clock::now();
    const ShellResult result =
        platform->shellExecute(Request("Explore", (root / "folder with spaces").string()));
    EXPECT_EQ(result.ok, c.ok);
    if (!c.ok) {
      // Exit status 3 from the opener is reported as code 31; any other status, or an opener still
      // running, counts as success.
      EXPECT_EQ(result.instance, 31) << "no association";
    }
    // The "still running" opener sleeps 2 s, so a launch that waited for it to end would break
    // this 1 s bound.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1))
        << "the launch does not wait for the opener";
  }
}

}  // namespace
}  // namespace tarnwick::platform
