// What the tests of the report from the command line share: a POSIX system with a temporary
// folder, and the program in a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/commands.h"
#include "core/folder_size.h"
#include "core/size_text.h"
#include "platform/fake/fake_platform.h"
#include "tests/support/temp_folder.h"

namespace tarnwick::cli {

inline std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A POSIX system with a temporary folder, and the program in a folder of its own.
class ExportCommandTest : public ::testing::Test {
 protected:
  ExportCommandTest() {
    dir = testing::MakeTemporaryFolder("tarnwick-cli-");
    platform::FakeNode temp;
    temp.files = {{"b", 10}};
    fake->tree = platform::FakeNode{};
    fake->tree->children["srv"].children["temp"] = temp;
    fake->environment["TMP"] = "/srv/temp";
    fake->computer = "WORKSTATION7";
    fake->modulePath = dir + "/tarnwick-cli";
  }
  ~ExportCommandTest() override { std::filesystem::remove_all(dir); }

  // The row of the temporary folder as the report writes it.
  std::string tempRow() { return "\r\nTemp,/srv/temp,\"" + tempSize() + "\"\r\n"; }
  std::string tempSize() {
    return SizeToText(
        static_cast<std::int64_t>(GetFolderSize(*fake, "/srv/temp", true).measure.bytes));
  }

  int run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    Context context{*fake, out, err};
    context.stop = &stop;
    return cli::Run(context, args);
  }

  std::string dir;
  std::shared_ptr<platform::FakePlatform> fake = platform::FakePlatform::Posix();
  std::ostringstream out, err;
  std::atomic<bool> stop{false};
};

}  // namespace tarnwick::cli
