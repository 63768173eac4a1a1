/*
 * Tests FolderList, the table of catalogue folders, on a fake Windows system. CreateBasicList
 * makes 29 unticked, empty rows from FolderCatalogue. Each RunSurvey measures the ticked rows
 * whose folder exists. It appends a location and size pair to their SubItems, empties unticked
 * rows, and sets TotalSize to that run's sum alone. SelectAll, SelectNone and ClearList change the
 * ticks, and each operation reports status texts through the sink the fixture sets. Later tests
 * cover stop requests, folders whose disk does not answer, and nested or coinciding rows that
 * share listings.
 */
#include "core/folder_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/size_text.h"
#include "platform/fake/fake_platform.h"

namespace tarnwick {
namespace {

using platform::FakeNode;
using platform::FakePlatform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Row indexes in catalogue order, as the tests below use them.
constexpr std::size_t CommonFilesRow = 0, ProgramFilesRow = 1, WindowsRow = 2, SystemRow = 3,
                      TempRow = 4, DesktopRow = 5;

// A small Windows system on drive C: whose folders lie in the fake's tree; the desktop's folder
// is named but missing. Common Files holds 1536 bytes ("1.5 KB"), Program Files 1636 in all,
// WINDOWS 1050624 ("1 MB") and Temp 1.
class FolderListTest : public ::testing::Test {
 protected:
  // TMP ends in a backslash, yet the Temp row shows "C:\Temp". Desktop's folder is named in
  // shellFolders[0] but missing from the tree.
  FolderListTest() {
    FakeNode common;
    common.files = {{"shared.dll", 1536}};
    FakeNode programFiles;
    programFiles.children["Common Files"] = common;
    programFiles.files = {{"setup.log", 100}};
    FakeNode system32;
    system32.files = {{"kernel32.dll", 1048577}};
    FakeNode windows;
    windows.children["system32"] = system32;
    windows.files = {{"win.ini", 2047}};
    FakeNode temp;
    temp.files = {{"~tmp1", 1}};
    FakeNode drive;
    drive.children = {{"Program Files", programFiles}, {"WINDOWS", windows}, {"Temp", temp}};
    fake->tree = drive;
    fake->treeRoot = "C:";
    fake->registry["CommonFilesDir"] = platform::WideString("C:\\Program Files\\Common Files");
    fake->registry["ProgramFilesDir"] = platform::WideString("C:\\Program Files");
    fake->windowsDir = "C:\\WINDOWS";
    fake->systemDir = "C:\\WINDOWS\\system32";
    fake->environment["TMP"] = "C:\\Temp\\";
    fake->shellFolders[0] = "C:\\Desktop";
    // Records every status text in the order it was sent, so tests can compare whole sequences.
    list.setStatusSink([this](const std::string& text) { statuses.push_back(text); });
    list.CreateBasicList();
  }

  // rows() gives the rows for writing, so ticking here is the same as a user ticking a box.
  void tick(std::initializer_list<std::size_t> rows) {
    for (std::size_t r : rows) list.rows()[r].Checked = true;
  }

  // Declared before info and list because both are built from *fake, and members are initialised
  // in declaration order.
  std::unique_ptr<FakePlatform> fake = FakePlatform::Windows();
  ComputerInfo info{*fake};
  FolderList list{*fake, info};
  std::vector<std::string> statuses;
};

TEST_F(FolderListTest, CreateBasicListHoldsTheCatalogueUntickedAndEmpty) {
  ASSERT_EQ(list.rows().size(), 29u);
  for (std::size_t r = 0; r < 29; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(list.rows()[r].Caption, FolderCatalogue[r].Caption);
    EXPECT_FALSE(list.rows()[r].Checked);
    EXPECT_THAT(list.rows()[r].SubItems, IsEmpty());
  }
  EXPECT_EQ(list.TotalSize(), 0u);
}

// The cases run one after another on the same list. ClearList's texts show that it unselects, runs
// a survey and then reports "All Cleared". statusText() always holds the last text sent.
TEST_F(FolderListTest, EachOperationSetsItsStatusTextsInOrder) {
  const struct {
    const char* name;
    std::function<void(FolderList&)> operation;
    std::vector<std::string> texts;
  } cases[] = {
      {"RunSurvey", [](FolderList& l) { l.RunSurvey(); }, {"Retriving Data...", "Done"}},
      {"SelectAll", [](FolderList& l) { l.SelectAll(); }, {"All System Folders are Selected"}},
      {"SelectNone", [](FolderList& l) { l.SelectNone(); }, {"All System Folders are Unselected"}},
      {"ClearList",
       [](FolderList& l) { l.ClearList(); },
       {"All System Folders are Unselected", "Retriving Data...", "Done", "All Cleared"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    statuses.clear();
    c.operation(list);
    EXPECT_EQ(statuses, c.texts);
    EXPECT_EQ(list.statusText(), c.texts.back());
  }
}

// Desktop is ticked but its folder is missing, and Program Files is not ticked, so both stay
// empty. The total is 1536 + 1050624 + 1 from the three rows measured.
TEST_F(FolderListTest, SurveyFillsTickedRowsWhoseFolderExists) {
  tick({CommonFilesRow, WindowsRow, TempRow, DesktopRow});
  EXPECT_TRUE(list.RunSurvey());
  const auto& rows = list.rows();
  EXPECT_THAT(rows[CommonFilesRow].SubItems,
              ElementsAre("C:\\Program Files\\Common Files", "1.5 KB"));
  EXPECT_THAT(rows[WindowsRow].SubItems, ElementsAre("C:\\WINDOWS", "1 MB"));
  EXPECT_THAT(rows[TempRow].SubItems, ElementsAre("C:\\Temp", "1 bytes"));
  EXPECT_THAT(rows[DesktopRow].SubItems, IsEmpty());  // its folder is missing
  EXPECT_THAT(rows[ProgramFilesRow].SubItems, IsEmpty());
  EXPECT_EQ(list.TotalSize(), 1536u + 1050624u + 1u);
}

// 5368709120 bytes is 5 x 1024^3, shown as "5 GB". WINDOWS gains a second pair, the unticked
// system row is emptied, and the total counts only the second run.
TEST_F(FolderListTest, ARowTickedInTwoRunsHoldsBothPairsAndTheTotalIsTheSecondRunsSum) {
  tick({WindowsRow, SystemRow});
  list.RunSurvey();
  fake->tree->children["WINDOWS"].files["new.log"] = 5368709120;
  list.rows()[SystemRow].Checked = false;
  list.RunSurvey();
  EXPECT_THAT(list.rows()[WindowsRow].SubItems,
              ElementsAre("C:\\WINDOWS", "1 MB", "C:\\WINDOWS", "5 GB"));
  EXPECT_THAT(list.rows()[SystemRow].SubItems, IsEmpty());  // unticked rows are emptied
  EXPECT_EQ(list.TotalSize(), 1050624u + 5368709120u);
}

// The vanished Temp folder adds no pair and keeps its old one, so the total is Program Files' 1636
// alone.
TEST_F(FolderListTest, ATickedRowWhoseFolderVanishedKeepsItsEarlierValues) {
  tick({TempRow, ProgramFilesRow});
  list.RunSurvey();
  const auto before = list.rows()[TempRow].SubItems;
  fake->tree->children.erase("Temp");
  list.RunSurvey();
  EXPECT_EQ(list.rows()[TempRow].SubItems, before);
  EXPECT_EQ(list.TotalSize(), 1636u);

  // A location the system does not give at all (here an unset registry value) is no failure.
  fake->registry.erase("ProgramFilesDir");
  list.RunSurvey();
  // Two runs found Program Files, giving two pairs (4 items). The run without a registry value
  // adds none and keeps them.
  EXPECT_EQ(list.rows()[ProgramFilesRow].SubItems.size(), 4u);
  EXPECT_EQ(list.TotalSize(), 0u);
  EXPECT_EQ(list.statusText(), "Done");
}

// SelectNone only removes ticks and keeps the values until the next run. ClearList removes both
// ticks and values and sets the total to 0.
TEST_F(FolderListTest, SelectNoneKeepsValuesUntilTheNextRunAndClearEmptiesEverything) {
  list.SelectAll();
  for (const FolderRow& row : list.rows()) EXPECT_TRUE(row.Checked);
  list.RunSurvey();
  const auto windows = list.rows()[WindowsRow].SubItems;
  ASSERT_EQ(windows.size(), 2u);

  list.SelectNone();
  EXPECT_EQ(list.rows()[WindowsRow].SubItems, windows);
  EXPECT_FALSE(list.rows()[WindowsRow].Checked);

  list.SelectAll();
  list.RunSurvey();
  list.ClearList();
  for (const FolderRow& row : list.rows()) {
    EXPECT_FALSE(row.Checked);
    EXPECT_THAT(row.SubItems, IsEmpty());
  }
  EXPECT_EQ(list.TotalSize(), 0u);
  EXPECT_EQ(list.statusText(), "All Cleared");
}

// A first full run gives each row a pair to compare against. The observer sets stop as soon as row
// 3 starts. So rows 0 to 2 finish and gain a second pair, row 3 and later keep their earlier
// values, RunSurvey returns false, and the total is rows 0 to 2 of this run.
TEST_F(FolderListTest, AStopRequestEndsTheRunAtTheRowBeingMeasured) {
  list.SelectAll();
  list.RunSurvey();
  std::vector<std::vector<std::string>> before;
  for (const FolderRow& row : list.rows()) before.push_back(row.SubItems);

  std::atomic<bool> stop{false};
  SurveyOptions options;
  options.walk.stop = &stop;
  std::vector<std::size_t> started, finished;
  options.observer.rowStarted = [&](std::size_t row) {
    started.push_back(row);
    if (row == SystemRow) stop = true;  // while the system directory is being measured
  };
  options.observer.rowFinished = [&](std::size_t row) { finished.push_back(row); };
  statuses.clear();

  EXPECT_FALSE(list.RunSurvey(options));
  EXPECT_THAT(statuses, ElementsAre("Retriving Data...", "Stopped"));
  EXPECT_THAT(started, ElementsAre(0, 1, 2, 3));
  EXPECT_THAT(finished, ElementsAre(0, 1, 2));
  for (std::size_t r = 0; r < 29; ++r) {
    SCOPED_TRACE(r);
    if (r < SystemRow) {
      EXPECT_EQ(list.rows()[r].SubItems.size(), before[r].size() + 2);  // this run's pair appended
    } else {
      EXPECT_EQ(list.rows()[r].SubItems, before[r]);  // untouched
    }
  }
  EXPECT_EQ(list.TotalSize(), 1536u + 1636u + 1050624u);

  // Clearing never stops half way, even with the request still set.
  SurveyOptions stale;
  stale.walk.stop = &stop;
  EXPECT_TRUE(list.ClearList(stale));
  for (const FolderRow& row : list.rows()) EXPECT_THAT(row.SubItems, IsEmpty());
}

// A folder whose disk does not say whether it is there holds up neither the rows after it, which
// are measured once it has had its time, nor a stop request, which ends the run at once.
TEST_F(FolderListTest, AFolderWhoseDiskDoesNotAnswerIsLeftBehind) {
  std::mutex mutex;
  std::condition_variable releasedChanged;
  bool released = false;
  // Any existence check of a path holding "Temp" blocks until released is set, like a disk that
  // does not answer.
  fake->onDirectoryExists = [&](const std::string& path) {
    if (path.find("Temp") == std::string::npos) return;
    std::unique_lock lock(mutex);
    releasedChanged.wait(lock, [&] { return released; });
  };
  fake->shellFolders[40] = "C:\\WINDOWS";  // Profile, the last row
  tick({TempRow, 28});
  WalkReport report;
  SurveyOptions options;
  options.walk.report = &report;
  options.folderAnswerWait = std::chrono::milliseconds(200);
  // After waiting 200 ms the run leaves Temp behind: the row stays empty, is counted once as
  // unreadable and is listed by unansweredRows(). Row 28 is still measured.
  EXPECT_TRUE(list.RunSurvey(options));
  EXPECT_THAT(list.rows()[TempRow].SubItems, IsEmpty());
  EXPECT_THAT(list.rows()[28].SubItems, ElementsAre("C:\\WINDOWS", "1 MB"));
  EXPECT_THAT(list.unansweredRows(), ElementsAre(TempRow));
  EXPECT_EQ(report.unreadableDirectories, 1u);
  EXPECT_EQ(list.TotalSize(), 1050624u);

  std::atomic<bool> stop{false};
  options.walk.stop = &stop;
  // With a wait of an hour, only the stop set after 100 ms can end the run. The 2-second bound
  // shows the stop is not held up by the blocked check. Row 28 keeps its first-run pair.
  options.folderAnswerWait = std::chrono::hours(1);
  std::thread stopper([&stop] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    stop = true;
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(list.RunSurvey(options));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  stopper.join();
  EXPECT_EQ(list.statusText(), "Stopped");
  EXPECT_THAT(list.rows()[28].SubItems, ElementsAre("C:\\WINDOWS", "1 MB")) << "not reached";

  // The questions left behind end once the disk answers; the fake must outlive them.
  {
    std::lock_guard lock(mutex);
    released = true;
  }
  releasedChanged.notify_all();
  // The abandoned checks finish on other threads that still call the fake, so this polls for up to
  // 5 s (500 x 10 ms) until none are left.
  for (int i = 0; i < 500 && UnansweredFolderQuestions() != 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(UnansweredFolderQuestions(), 0u);
}

// Program Files holds Common Files, the Windows folder the system folder; Programs, Start Menu and
// Profile are one folder spelled three ways, one of them through a mount. Each row measures in
// full, and no directory is listed twice.
TEST_F(FolderListTest, NestedAndCoincidingRowsAreMeasuredWholeFromOneListingEach) {
  // shellFolders 2, 11 and 40 feed these three rows. Start Menu's trailing backslash and Profile's
  // mount both lead to C:\Users\Ann.
  constexpr std::size_t ProgramsRow = 6, StartMenuRow = 12, ProfileRow = 28;
  fake->tree->children["Users"].children["Ann"].files = {{"ntuser.dat", 262144}};
  fake->tree->children["Users"].children["Ann"].children["Menu"].files = {{"app.lnk", 900}};
  fake->tree->children["Mounted"].shows = "C:\\Users\\Ann";
  fake->shellFolders[2] = "C:\\Users\\Ann";
  fake->shellFolders[11] = "C:\\Users\\Ann\\";
  fake->shellFolders[40] = "C:\\Mounted";
  list.SelectAll();
  const std::pair<std::size_t, std::string> rows[] = {
      {CommonFilesRow, "C:\\Program Files\\Common Files"},
      {ProgramFilesRow, "C:\\Program Files"},
      {WindowsRow, "C:\\WINDOWS"},
      {SystemRow, "C:\\WINDOWS\\system32"},
      {TempRow, "C:\\Temp"},
      {ProgramsRow, "C:\\Users\\Ann"},
      {StartMenuRow, "C:\\Users\\Ann"},  // the lookup drops the delimiter
      {ProfileRow, "C:\\Mounted"},
  };
  fake->listings.clear();
  std::vector<std::size_t> finished;
  SurveyOptions options;
  options.observer.rowFinished = [&](std::size_t row) { finished.push_back(row); };
  // Runs once with 1 thread and once with 4. Before each round the values, listings and finished
  // rows are cleared, so each round is checked alone.
  for (unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    for (FolderRow& row : list.rows()) row.SubItems.clear();
    fake->listings.clear();
    finished.clear();
    options.walk.threads = threads;
    ASSERT_TRUE(list.RunSurvey(options));
    EXPECT_EQ(finished.size(), 29u);
    // Rows report finishing in row order even when several threads measure them.
    EXPECT_TRUE(std::is_sorted(finished.begin(), finished.end()));
    for (const auto& [node, count] : fake->listings) EXPECT_EQ(count, 1);
    // Each directory reached by the rows is listed exactly once, seven in all. This is checked
    // before GetFolderSize below, which lists directories again.
    EXPECT_EQ(fake->listings.size(), 7u);  // the drive itself is not asked for
    std::uint64_t total = 0;
    for (const auto& [row, location] : rows) {
      SCOPED_TRACE(location);
      // Measured alone, each row's size must match the row's text. So nested and coinciding rows
      // each count in full, and the total is the sum of these full sizes.
      const std::uint64_t alone = GetFolderSize(*fake, location, true);
      EXPECT_THAT(list.rows()[row].SubItems,
                  ElementsAre(location, SizeToText(static_cast<std::int64_t>(alone))));
      total += alone;
    }
    EXPECT_EQ(list.TotalSize(), total);
  }
}

// With a comma separator, 1536 bytes shows as "1,5 KB".
TEST_F(FolderListTest, SizeTextsFollowTheRegionalDecimalSeparator) {
  RegionalSettings settings;
  settings.decimalSeparator = ',';
  list.setRegionalSettings(settings);
  tick({CommonFilesRow});
  list.RunSurvey();
  EXPECT_EQ(list.rows()[CommonFilesRow].SubItems.at(1), "1,5 KB");
}

// A trailing backslash is accepted. The empty text, a missing path and a file all give false.
TEST(DirectoryExists, IsFalseForTheEmptyTextAndMissingPaths) {
  auto fake = FakePlatform::Windows();
  fake->tree = FakeNode{};
  fake->treeRoot = "C:";
  fake->tree->children["Data"] = FakeNode{};
  fake->tree->files["file.txt"] = 3;
  EXPECT_TRUE(DirectoryExists(*fake, "C:\\Data"));
  EXPECT_TRUE(DirectoryExists(*fake, "C:\\Data\\"));
  EXPECT_FALSE(DirectoryExists(*fake, ""));
  EXPECT_FALSE(DirectoryExists(*fake, "C:\\Missing"));
  EXPECT_FALSE(DirectoryExists(*fake, "C:\\file.txt"));
}

}  // namespace
}  // namespace tarnwick

namespace tarnwick {
namespace {

// The same system measured for real: the texts and the sums as the user sees them.
TEST_F(FolderListTest, SizesAndTotalsOfTwoRuns) {
  // Program Files' 1636 bytes show as "1.6 KB" (1636 / 1024 ≈ 1.598). WINDOWS' 1050624 bytes are 1
  // MB plus 1024 bytes, shown as "1 MB".
  tick({CommonFilesRow, ProgramFilesRow, WindowsRow});
  list.RunSurvey();
  EXPECT_EQ(list.rows()[CommonFilesRow].SubItems.at(1), "1.5 KB");  // 1536
  EXPECT_EQ(list.rows()[ProgramFilesRow].SubItems.at(1),
            "1.6 KB");  // 100 + 1536, nested rows count in full
  EXPECT_EQ(list.rows()[WindowsRow].SubItems.at(1), "1 MB");  // 2047 + 1048577
  EXPECT_EQ(list.TotalSize(), 1536u + 1636u + 1050624u);

  fake->tree->children["WINDOWS"].files["new.log"] = 5368709120;
  list.rows()[CommonFilesRow].Checked = false;
  list.rows()[ProgramFilesRow].Checked = false;
  // Only WINDOWS is still ticked. It gains a second pair and alone makes up the new total.
  list.RunSurvey();
  EXPECT_THAT(list.rows()[WindowsRow].SubItems,
              ElementsAre("C:\\WINDOWS", "1 MB", "C:\\WINDOWS", "5 GB"));
  EXPECT_EQ(list.TotalSize(), 1050624u + 5368709120u);
}

}  // namespace
}  // namespace tarnwick
