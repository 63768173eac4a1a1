/*
 * Tests SurveyRunner as it walks the ticked rows of a FolderList over a fake system whose folders
 * lie in an in-memory tree. The fixture builds the runner only on first use and wires each of its
 * events into `log`, `progress` or the finished flag. QueueThread stands in for the window's
 * thread: callbacks the run posts reach those vectors only while the test pumps it. `holdAt` parks
 * the walk on its own thread inside a chosen folder, so a test can look at the rows, take a timer
 * sample, stop the run or destroy the runner mid-walk, and then set `release`.
 */
#include "ui/survey_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "core/system_folders.h"
#include "tests/ui/queue_thread.h"
#include "tests/ui/survey_tree.h"
#include "ui/largest_items_view.h"

namespace tarnwick::ui {
namespace {

using ::testing::ElementsAre;
using testing::FakeTimer;
using ::testing::IsEmpty;
using testing::QueueThread;
using testing::RowFolder;

class SurveyRunnerTest : public ::testing::Test {
 protected:
  SurveyRunnerTest() {
    // The tests take this to be 29 rows, one per tree folder, so a full run hands back rows 0 to
    // 28.
    list.CreateBasicList();
    // Rows 0 to 2 ticked; row 3 unticked but holding the values of an earlier run.
    for (std::size_t row = 0; row < 3; ++row) list.rows()[row].Checked = true;
    list.rows()[3].SubItems = {"/old", "9 bytes"};
  }

  // The runner is built lazily so a test can first change the fake tree, set hooks or call
  // `holdAt`; resetting `runner_` destroys it mid-run.
  SurveyRunner& runner() {
    if (!runner_) {
      SurveyRunner::Events events;
      events.status = [this](const std::string& text) { log.push_back("status " + text); };
      events.rowsHandedBack = [this](std::size_t first, std::size_t last) {
        log.push_back("rows " + std::to_string(first) + "-" + std::to_string(last));
      };
      events.progress = [this](const std::string& text) { progress.push_back(text); };
      // `runToEnd` waits on this flag, so a test that starts a second run must clear `finished`
      // first.
      events.finished = [this](std::exception_ptr failure) {
        finished = true;
        this->failure = failure;
        log.push_back("finished");
      };
      // The runner keeps references to `list`, `thread` and `timer`; `runner_` is declared last,
      // so it is destroyed before them.
      runner_ = std::make_unique<SurveyRunner>(list, thread, timer, events);
    }
    return *runner_;
  }
  // Makes the walk wait inside the folder of `row` until `release` is set: at an empty
  // subfolder, which only the walk enters, since a run that keeps the largest items opens every
  // ticked folder once before it walks the first.
  void holdAt(std::size_t row) {
    // `substr(3)` drops "/t/", so row 2's "/t/r02" names child "r02"; indexing the map creates the
    // empty "held" subfolder.
    fake->tree->children[RowFolder(row).substr(3)].children["held"];
    // This runs on the walk's thread, which spins here until the test thread sets `release`; hence
    // the two atomics.
    fake->onList = [this, path = RowFolder(row) + "/held"](const std::string& listed) {
      if (listed != path) return;
      held = true;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
  }
  void runToEnd() {
    // Pumps posted callbacks on the test thread until the finished event arrives; a failed ASSERT
    // leaves only this helper, not the test.
    ASSERT_TRUE(thread.runUntil([this] { return finished; }));
  }

  std::unique_ptr<platform::FakePlatform> fake = testing::SurveyPlatform();
  ComputerInfo computerInfo{*fake};
  FolderList list{*fake, computerInfo};
  QueueThread thread;
  FakeTimer timer;
  std::vector<std::string> log;
  std::vector<std::string> progress;
  bool finished = false;
  std::exception_ptr failure;
  std::atomic<bool> held{false};
  std::atomic<bool> release{false};
  std::unique_ptr<SurveyRunner> runner_;
};

TEST_F(SurveyRunnerTest, ShowsRowsAsTheRunFoundThemUntilItHandsThemBackInOrder) {
  holdAt(2);
  runner().start(SurveyRunner::Job::Survey);
  ASSERT_TRUE(runner().running());
  // Three entries means the status plus the hand-backs of rows 0 and 1, the rows finished before
  // the walk stopped in row 2.
  ASSERT_TRUE(thread.runUntil([this] { return held && log.size() >= 3; }));
  EXPECT_THAT(log, ElementsAre("status Retriving Data...", "rows 0-0", "rows 1-1"));
  EXPECT_EQ(runner().shownRow(0), (ShownRow{true, RowFolder(0), "1 bytes"}));
  EXPECT_EQ(runner().shownRow(1), (ShownRow{true, RowFolder(1), "2 bytes"}));
  // Row 2 is ticked but still being walked, so it shows blank.
  EXPECT_EQ(runner().shownRow(2), (ShownRow{true, "", ""}));
  // Row 3 is unticked and not yet reached, so the values of the earlier run still show.
  EXPECT_EQ(runner().shownRow(3), (ShownRow{false, "/old", "9 bytes"}));

  release = true;
  runToEnd();
  EXPECT_FALSE(runner().running());
  ASSERT_GE(log.size(), 4u);
  EXPECT_THAT(std::vector<std::string>(log.end() - 3, log.end()),
              ElementsAre("status Done", "rows 0-28", "finished"));
  std::vector<std::string> handedBack, expected;
  // Stops before the last two entries, "rows 0-28" and "finished", so only the single-row
  // hand-backs during the run are collected.
  for (auto entry = log.begin(); entry != log.end() - 2; ++entry)
    if (entry->starts_with("rows ")) handedBack.push_back(*entry);
  for (int row = 0; row < 29; ++row)
    expected.push_back("rows " + std::to_string(row) + "-" + std::to_string(row));
  EXPECT_EQ(handedBack, expected) << "one row at a time, in the run's order";
  EXPECT_EQ(failure, nullptr);
  EXPECT_EQ(runner().shownRow(2), (ShownRow{true, RowFolder(2), "3 bytes"}));
  // Once the run ends, the unticked row loses its stale values.
  EXPECT_EQ(runner().shownRow(3), (ShownRow{false, "", ""}));
}

TEST_F(SurveyRunnerTest, SamplesProgressWhileItRunsAndSaysWhatItCouldNotReadAfterwards) {
  fake->tree->children["r01"].children["locked"].unreadable = true;
  fake->tree->children["r02"].children["locked"].unreadable = true;
  holdAt(2);
  // Set before `start`, so every count in the progress texts reads "#n".
  runner().countText = [](std::uint64_t n) { return "#" + std::to_string(n); };
  runner().start(SurveyRunner::Job::Survey);
  ASSERT_EQ(timer.interval, SurveyRunner::SampleMilliseconds);
  ASSERT_TRUE(thread.runUntil([this] { return held.load(); }));
  ASSERT_TRUE(timer.tick);
  // One tick takes a progress sample while the walk is parked in row 2.
  timer.tick();
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), std::string(FolderCatalogue[2].Caption) + ": #3 entries")
      << "the folder in hand, the files of rows 0 and 1 and the one listed beside the subfolder "
         "the walk waits in";

  release = true;
  runToEnd();
  EXPECT_FALSE(timer.tick) << "sampling ends with the run";
  // The two folders marked unreadable, under r01 and r02.
  EXPECT_EQ(progress.back(), "#2 folders could not be read");
  EXPECT_EQ(runner().progressText(), "#2 folders could not be read");
}

TEST_F(SurveyRunnerTest, UnreadableTextCountsFolders) {
  EXPECT_EQ(UnreadableText(0, "0"), "");
  EXPECT_EQ(UnreadableText(1, "1"), "1 folder could not be read");
  EXPECT_EQ(UnreadableText(1234, "1,234"), "1,234 folders could not be read");
  EXPECT_EQ(EntriesText("", "0"), "0 entries");
  EXPECT_EQ(EntriesText("Windows", "12"), "Windows: 12 entries");
}

TEST_F(SurveyRunnerTest, AStopKeepsTheRowsMeasuredSoFar) {
  holdAt(2);
  runner().start(SurveyRunner::Job::Survey);
  ASSERT_TRUE(thread.runUntil([this] { return held.load(); }));
  // The stop comes while the walk is parked; `release` then lets it return and see the stop.
  runner().stop();
  release = true;
  runToEnd();
  EXPECT_EQ(log[log.size() - 3], "status Stopped");
  // Row 1 was measured before the stop and keeps its two values.
  EXPECT_EQ(list.rows()[1].SubItems.size(), 2u);
  EXPECT_THAT(list.rows()[3].SubItems, ElementsAre("/old", "9 bytes")) << "not reached";
  EXPECT_EQ(runner().shownRow(3), (ShownRow{false, "/old", "9 bytes"}));
}

TEST_F(SurveyRunnerTest, AFailureOfTheRunIsHandedToTheWindowWithTheRowsSoFar) {
  // Throwing from the listing hook at row 1's folder makes the run fail there; the exception comes
  // back through the finished event.
  fake->onList = [](const std::string& path) {
    if (path == RowFolder(1)) throw std::runtime_error("Out of memory");
  };
  runner().start(SurveyRunner::Job::Survey);
  runToEnd();
  ASSERT_NE(failure, nullptr);
  try {
    std::rethrow_exception(failure);
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Out of memory");
  }
  EXPECT_EQ(list.rows()[0].SubItems.size(), 2u);
  // Row 1 failed before it was measured, so nothing was written to it.
  EXPECT_THAT(list.rows()[1].SubItems, IsEmpty());
  EXPECT_EQ(runner().shownRow(0).location, RowFolder(0));
}

TEST_F(SurveyRunnerTest, ClearEmptiesEveryRowThroughTheSameHandBack) {
  runner().start(SurveyRunner::Job::Clear);
  runToEnd();
  for (std::size_t row = 0; row < list.rows().size(); ++row) {
    SCOPED_TRACE(row);
    // Clear blanks every row, ticked or not, through the same hand-back path as a survey.
    EXPECT_EQ(runner().shownRow(row), ShownRow{});
  }
  ASSERT_GE(log.size(), 2u);
  EXPECT_THAT(std::vector<std::string>(log.begin(), log.begin() + 2),
              ElementsAre("status All System Folders are Unselected", "status Retriving Data..."));
}

TEST_F(SurveyRunnerTest, GetDataKeepsWhatTheLargestItemsWindowListsAndClearForgetsIt) {
  // More files than the window lists, so that the count kept is seen.
  for (int i = 0; i < 12; ++i)
    fake->tree->children["r00"].files[tarnwick::testing::NumberedName('f', 10 + i)] = 100 + i;
  runner().start(SurveyRunner::Job::Survey);
  runToEnd();
  const LargestItems& kept = list.largestItems(0);
  EXPECT_TRUE(kept.measured);
  // Row 0 holds 13 files, its "data" file and the twelve added above, which is more than the
  // window lists.
  ASSERT_EQ(kept.files.size(), LargestItemsKept);
  // f21 is 10 + 11 and holds 100 + 11 = 111 bytes, the largest, so it comes first.
  EXPECT_EQ(kept.files.front(), (LargestItem{RowFolder(0) + "/f21", 111}));
  EXPECT_FALSE(list.largestItems(3).measured) << "an unticked row";

  finished = false;
  runner().start(SurveyRunner::Job::Clear);
  runToEnd();
  EXPECT_FALSE(list.largestItems(0).measured);
}

TEST_F(SurveyRunnerTest, AFinishedGetDataIsHandedToTheStoreWithEachFoldersDirectories) {
  fake->tree->children["r00"].children["big"].files["f"] = 5000;
  fake->tree->children["r00"].children["tiny"].files["f"] = 1;  // under a thousandth: left out
  std::vector<history::RecordedSurvey> recorded;
  std::string answer;
  // The text this returns is what `progressText` later shows after "not recorded: ".
  runner().recordSurvey = [&](history::RecordedSurvey& survey) {
    recorded.push_back(survey);
    return answer;
  };
  const struct {
    const char* name;
    SurveyRunner::Job job;
    bool stop;
    std::size_t recordings;
  } cases[] = {
      {"Get Data", SurveyRunner::Job::Survey, false, 1},
      {"Clear", SurveyRunner::Job::Clear, false, 0},
      {"a stopped Get Data", SurveyRunner::Job::Survey, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorded.clear();
    for (std::size_t row = 0; row < 3; ++row) list.rows()[row].Checked = true;
    finished = false;
    if (c.stop) {
      // Each stopped case sets up the hold again, and `release` from earlier cases is already set.
      holdAt(2);
      runner().start(c.job);
      ASSERT_TRUE(thread.runUntil([this] { return held.load(); }));
      runner().stop();
      release = true;
    } else {
      runner().start(c.job);
    }
    runToEnd();
    ASSERT_EQ(recorded.size(), c.recordings);
  }
  // The survey of the first case, as the store was given it.
  recorded.clear();
  // Removes the hold hook left by the stopped case.
  fake->onList = {};
  for (std::size_t row = 0; row < 3; ++row) list.rows()[row].Checked = true;
  finished = false;
  answer = "/x/history.sqlite3 is read-only";
  runner().start(SurveyRunner::Job::Survey);
  runToEnd();
  ASSERT_EQ(recorded.size(), 1u);
  const history::RecordedSurvey& survey = recorded[0];
  ASSERT_EQ(survey.folders.size(), 3u);
  EXPECT_EQ(survey.folders[0].caption, "Common Files");
  EXPECT_EQ(survey.folders[0].location, RowFolder(0));
  // 1 byte of row 0's data file, 5000 in "big" and 1 in "tiny": 5002 bytes in 3 files and 2
  // directories, of which only "big" is listed.
  EXPECT_EQ(survey.folders[0].bytes, 5002u);
  EXPECT_EQ(survey.folders[0].files, 3u);
  EXPECT_EQ(survey.folders[0].directories, 2u);
  EXPECT_EQ(survey.folders[0].largeDirectories,
            (std::vector<history::RecordedDirectory>{{"big", 5000}}));
  EXPECT_EQ(runner().progressText(), "not recorded: /x/history.sqlite3 is read-only");
  // Told once: the next run's failure says nothing new.
  finished = false;
  runner().start(SurveyRunner::Job::Survey);
  runToEnd();
  // The same answer from the store a second time shows no text.
  EXPECT_EQ(runner().progressText(), "");
}

TEST_F(SurveyRunnerTest, TextsSetOnTheWindowsThreadArriveAtOnce) {
  // Building the runner is what hooks the list's texts to the status event.
  runner();
  list.SelectAll();
  ASSERT_FALSE(log.empty()) << "not posted";
  // The entry is in the log without the queue thread being pumped.
  EXPECT_EQ(log.back(), "status All System Folders are Selected");
}

TEST_F(SurveyRunnerTest, WhatTheRunPostedIsDroppedOnceTheRunnerIsGone) {
  runner().start(SurveyRunner::Job::Survey);
  runner_.reset();  // stops the run and waits for its thread
  const std::size_t before = log.size();
  // Pumps whatever the run posted before the reset; none of it may reach the log or the finished
  // flag.
  thread.runPosted();
  EXPECT_EQ(log.size(), before);
  EXPECT_FALSE(finished);
  list.SelectAll();
  EXPECT_EQ(log.size(), before) << "the list's texts no longer go to the runner";
}

// The window closes at once even while the system holds a walker (a disk that does not answer):
// the run leaves it behind, and it ends when the system lets it go.
TEST_F(SurveyRunnerTest, ClosingWhileTheSystemHoldsAWalkerTakesLessThanASecond) {
  // Parks the walk in row 1, where the system seems to hold the walker.
  holdAt(1);
  runner().start(SurveyRunner::Job::Survey);
  ASSERT_TRUE(thread.runUntil([this] { return held.load(); }));
  const auto closing = std::chrono::steady_clock::now();
  runner_.reset();
  // The reset returns while the walker is still spinning in the listing hook.
  EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(1));
  // The abandoned walker still reads `release` from this fixture, so the test waits for it to end
  // before the fixture goes.
  release = true;
  while (RunningWalkers() != 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace
}  // namespace tarnwick::ui
