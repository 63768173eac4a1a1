// "map --png" against what may lie at the picture's name: its own earlier picture is replaced,
// nothing else is, and a link is never written through.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/commands.h"
#include "cli/png_file.h"
#include "tests/support/temp_folder.h"

namespace tarnwick::cli {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

// Returns a file's whole content as bytes. A missing or unreadable file gives the empty string.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Works on the real file system in a fresh temporary folder, removed with all its contents when
// the test ends. The picture is written inside the very folder being mapped.
class MapPngTest : public ::testing::Test {
 protected:
  ~MapPngTest() override { fs::remove_all(dir); }

  int run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    Context context{*platform, out, err};
    return cli::Run(context, args);
  }

  std::unique_ptr<platform::Platform> platform = platform::makeSystemPlatform();
  std::string dir = testing::MakeTemporaryFolder("tarnwick-map-");
  std::string picture = dir + "/map.png";
  std::ostringstream out, err;
};

// The second run is at a smaller size, so its bytes must differ. Exactly one entry in the folder
// afterwards shows that replacing left no extra file behind.
TEST_F(MapPngTest, WritesAPictureAndReplacesOnlyItsOwn) {
  ASSERT_EQ(run({"map", dir, "--size", "64x48", "--png", picture}), ExitSuccess) << err.str();
  const std::string first = Read(picture);
  EXPECT_TRUE(IsTarnwickPng(first));
  // Again over its own picture, at another size: replaced, nothing left beside it.
  ASSERT_EQ(run({"map", dir, "--size", "32x24", "--png", picture}), ExitSuccess) << err.str();
  EXPECT_NE(Read(picture), first);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// Each case puts something at the picture's name that Tarnwick did not write. The run must fail
// with ExitReportFailed and leave mine untouched.
TEST_F(MapPngTest, NeverReplacesTheUsersFileNorWritesThroughALink) {
  const std::string mine = dir + "/mine.png";
  std::ofstream(mine) << "the user's own picture";
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"the user's file", [&] { fs::copy_file(mine, picture); }},
      {"a link to the user's file", [&] { fs::create_symlink(mine, picture); }},
      {"a dangling link", [&] { fs::create_symlink(dir + "/nothing", picture); }},
      {"a directory", [&] { fs::create_directory(picture); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the previous case's file, link or directory, so each case starts from an empty name.
    fs::remove_all(picture);
    c.make();
    EXPECT_EQ(run({"map", dir, "--size", "16x16", "--png", picture}), ExitReportFailed);
    EXPECT_THAT(err.str(), HasSubstr("only a picture Tarnwick made is replaced"));
    EXPECT_EQ(Read(mine), "the user's own picture");
    // A write through the dangling link would have created this file.
    EXPECT_FALSE(fs::exists(dir + "/nothing"));
  }
}

}  // namespace
}  // namespace tarnwick::cli
