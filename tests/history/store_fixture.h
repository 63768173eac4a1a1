// A store in a temporary folder of its own, and surveys to record in it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "history/sqlite_store.h"
#include "platform/platform.h"
#include "tests/support/temp_folder.h"

namespace tarnwick::testing {

// Builds a survey of two folders: Temp at /tmp holding tempBytes, with large directories of half
// and a quarter of it, and Profile with a fixed 5000 bytes and no directories, so tests tell
// surveys apart by time, Temp's bytes and computer.
inline history::RecordedSurvey SurveyAt(history::UtcSeconds time, std::uint64_t tempBytes,
                                        std::string computer = "PC1") {
  history::RecordedSurvey survey;
  survey.time = time;
  survey.computer = std::move(computer);
  survey.user = "alice";
  survey.version = "1.0";
  survey.folders.push_back({"Temp",
                            "/tmp",
                            tempBytes,
                            3,
                            2,
                            0,
                            0,
                            {{"cache", tempBytes / 2}, {"cache/big", tempBytes / 4}}});
  survey.folders.push_back({"Profile", "/home/alice", 5000, 10, 4, 100, 1, {}});
  return survey;
}

// Each test gets a fresh temporary folder, and TearDown closes any open store before removing that
// folder with the store's files in it.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeTemporaryFolder("tarnwick-store-"); }
  void TearDown() override {
    store_.reset();
    std::filesystem::remove_all(folder_);
  }

  std::string path(const std::string& name = "history.sqlite3") const {
    return (std::filesystem::path(folder_) / name).string();
  }

  // Opens the store at `at` to record, failing the test when it cannot.
  history::SurveyStore& open(const history::SqliteOptions& options = {}, std::string at = {}) {
    history::StoreStatus status;
    if (at.empty()) at = path();
    store_ = history::OpenSqliteStore(*system_, at, history::StoreUse::Record, status, options);
    EXPECT_TRUE(status.ok()) << status.error;
    if (!store_) throw std::runtime_error("no store");
    return *store_;
  }

  std::unique_ptr<platform::Platform> system_ = platform::makeSystemPlatform();
  std::string folder_;
  std::unique_ptr<history::SurveyStore> store_;
};

}  // namespace tarnwick::testing
