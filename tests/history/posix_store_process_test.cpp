// Several programs at one store: writers at once, and a writer killed in the middle.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "tests/history/store_fixture.h"

namespace tarnwick::testing {
namespace {

constexpr history::UtcSeconds kStart = 1796860800;

// A survey with enough directories that its transaction takes a while.
history::RecordedSurvey BusySurvey(history::UtcSeconds time, std::uint64_t bytes) {
  history::RecordedSurvey survey = SurveyAt(time, bytes);
  for (int i = 0; i < 300; ++i)
    survey.folders[1].largeDirectories.push_back({"dir" + std::to_string(i), bytes});
  return survey;
}

// Records `count` surveys from a process of its own; its exit status says whether all were. With
// `recorded`, a byte is written there after each survey recorded.
pid_t RecordInChild(const std::string& path, int count, std::uint64_t bytes, int recorded = -1) {
  const pid_t child = fork();
  if (child != 0) return child;
  auto system = platform::makeSystemPlatform();
  history::StoreStatus status;
  auto store = history::OpenSqliteStore(*system, path, history::StoreUse::Record, status);
  // The child tells why it failed, for the parent's failure alone says only that it did.
  if (!store) {
    std::fprintf(stderr, "open: %s\n", status.error.c_str());
    _exit(2);
  }
  for (int i = 0; i < count; ++i) {
    history::RecordedSurvey survey = BusySurvey(kStart + i, bytes);
    if (const history::StoreStatus done = store->record(survey); !done.ok()) {
      std::fprintf(stderr, "record: %s\n", done.error.c_str());
      _exit(1);
    }
    if (recorded >= 0 && write(recorded, "r", 1) != 1) _exit(3);
  }
  _exit(0);
}

int ExitStatus(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a survey must hold when it is there at all: both folders, and all its directories
// unless thinned.
void ExpectWholeSurveys(history::SurveyStore& store, std::size_t* count = nullptr) {
  std::vector<history::FolderPoint> temp, profile;
  ASSERT_TRUE(store.folderHistory({"PC1", "Temp", {}}, std::nullopt, temp).ok());
  ASSERT_TRUE(store.folderHistory({"PC1", "Profile", {}}, std::nullopt, profile).ok());
  ASSERT_EQ(temp.size(), profile.size());
  for (std::size_t i = 0; i < temp.size(); ++i) {
    EXPECT_EQ(temp[i].survey, profile[i].survey);
    std::vector<history::RecordedDirectory> directories;
    ASSERT_TRUE(store.largeDirectories(profile[i].survey, "Profile", directories).ok());
    EXPECT_EQ(directories.size(), profile[i].hasDirectories ? 300u : 0u);
  }
  if (count) *count = temp.size();
}

TEST_F(StoreTest, TwoWritersAtOnceAreBothRecorded) {
  // The store exists before either begins, as it does after the first survey ever.
  open();
  store_.reset();
  const pid_t first = RecordInChild(path(), 40, 1);
  const pid_t second = RecordInChild(path(), 40, 2);
  EXPECT_EQ(ExitStatus(first), 0);
  EXPECT_EQ(ExitStatus(second), 0);
  std::size_t count = 0;
  ExpectWholeSurveys(open(), &count);
  EXPECT_EQ(count, 80u);
}

TEST_F(StoreTest, TwoWritersMakingTheStoreAtOnceAreBothRecorded) {
  const pid_t first = RecordInChild(path(), 5, 1);
  const pid_t second = RecordInChild(path(), 5, 2);
  EXPECT_EQ(ExitStatus(first), 0);
  EXPECT_EQ(ExitStatus(second), 0);
  std::size_t count = 0;
  ExpectWholeSurveys(open(), &count);
  EXPECT_EQ(count, 10u);
}

TEST_F(StoreTest, AKillWhileRecordingLosesAtMostTheSurveyInFlight) {
  std::mt19937 random(std::random_device{}());
  std::size_t before = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    // The kill comes at a random moment after the child's first survey is in, so that it lands
    // in the middle of later recordings however slowly a loaded machine starts the child.
    int recorded[2];
    ASSERT_EQ(pipe(recorded), 0);
    const pid_t child = RecordInChild(path(), 1000, round, recorded[1]);
    close(recorded[1]);
    char first = 0;
    EXPECT_EQ(read(recorded[0], &first, 1), 1) << "the child recorded nothing";
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
    kill(child, SIGKILL);
    close(recorded[0]);
    EXPECT_EQ(ExitStatus(child), -1);
    std::size_t count = 0;
    ExpectWholeSurveys(open(), &count);
    EXPECT_GE(count, before);
    before = count;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
    store_.reset();
  }
  EXPECT_GE(before, 12u) << "a survey the child said was recorded is missing";
}

TEST_F(StoreTest, ALinkAtTheStoresNameIsNotWrittenThrough) {
  const std::string target = path("elsewhere");
  ASSERT_EQ(symlink(target.c_str(), path().c_str()), 0);
  history::StoreStatus status;
  EXPECT_FALSE(history::OpenSqliteStore(*system_, path(), history::StoreUse::Record, status));
  EXPECT_EQ(status.error,
            path() + " is a symbolic link; the history store is kept only in a file of its own");
  EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
}  // namespace tarnwick::testing
