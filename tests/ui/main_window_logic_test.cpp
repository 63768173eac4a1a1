// The main window's behaviour on both systems, through a view that records what the window is
// told, over a fake system whose folders lie in an in-memory tree. The windows' own tests check
// only that their events reach this logic.
#include "ui/main_window_logic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "core/size_text.h"
#include "tests/support/next_second.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/queue_thread.h"
#include "tests/ui/survey_tree.h"

namespace tarnwick::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::RowFolder;
using ::testing::UnorderedElementsAre;

struct FakeRowWindow : RowWindow {
  FakeRowWindow(std::vector<std::string>& log, std::size_t row, RowWindowKind kind)
      : log(log), row(row), kind(kind) {}
  bool isOpen() const override { return open; }
  void bringToFront() override { note("front"); }
  void refresh() override { note("refresh"); }
  void close() override {
    note("close");
    open = false;
  }
  void note(const std::string& what) {
    log.push_back(what + (kind == RowWindowKind::Map ? " map " : " ") + std::to_string(row));
  }
  std::vector<std::string>& log;
  std::size_t row;
  RowWindowKind kind;
  bool open = true;
};

// Records what the window is told, and closes as a window does: by asking the logic.
struct FakeView : MainWindowView {
  void showStatus(const std::string& text) override { statuses.push_back(text); }
  void showProgress(const std::string& text) override { progress = text; }
  void showNewRows() override { ++newRows; }
  void showRows(std::size_t, std::size_t) override {}
  std::optional<std::size_t> selectedRow() const override { return selected; }
  void closeWindow() override {
    ++closeRequests;
    if (logic->closeAsked()) closed = true;
  }
  void showFailure(const std::exception& failure) override { failures.push_back(failure.what()); }
  std::unique_ptr<RowWindow> openRowWindow(RowWindowKind kind, std::size_t row) override {
    auto window = std::make_unique<FakeRowWindow>(windowLog, row, kind);
    window->note("open");
    if (kind == RowWindowKind::LargestItems) windows[row] = window.get();
    return window;
  }
  void runFinished() override { ++runsFinished; }

  MainWindowLogic* logic = nullptr;
  std::vector<std::string> statuses;
  std::string progress;
  int newRows = 0;
  std::optional<std::size_t> selected;
  int closeRequests = 0;
  bool closed = false;
  std::vector<std::string> failures;
  std::vector<std::string> windowLog;
  std::map<std::size_t, FakeRowWindow*> windows;  // the last one opened for each row
  int runsFinished = 0;
};

class MainWindowLogicTest : public ::testing::Test {
 public:
  MainWindowLogicTest() {
    view.logic = &logic;
    logic.showAbout = [this] { ++aboutShown; };
    logic.FormCreate();
  }
  // A run still held when the test ends is let go, so that it can stop.
  ~MainWindowLogicTest() override { release = true; }

  std::vector<FolderRow>& rows() { return logic.folderList().rows(); }
  std::string status() const { return view.statuses.empty() ? "" : view.statuses.back(); }
  void runToEnd() {
    ASSERT_TRUE(thread.runUntil([this] { return !logic.surveyRunning(); }));
  }
  // Ticks the rows and surveys them.
  void survey(std::initializer_list<std::size_t> ticked) {
    for (std::size_t row : ticked) ASSERT_TRUE(logic.tick(row, true));
    logic.run(Command::GetData);
    runToEnd();
  }
  // Makes the walk wait inside the folder of `row` until `release` is set, at an empty subfolder
  // that only the walk enters.
  void holdAt(std::size_t row) {
    fake->tree->children[RowFolder(row).substr(3)].children["held"];
    fake->onList = [this, path = RowFolder(row) + "/held"](const std::string& listed) {
      if (listed != path) return;
      held = true;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
  }
  // Starts "Get Data" over every row and waits until the walk is held at `row`.
  void startHeldRunAt(std::size_t row) {
    holdAt(row);
    logic.run(Command::SelectAll);
    logic.run(Command::GetData);
    ASSERT_TRUE(logic.surveyRunning());
    ASSERT_TRUE(thread.runUntil([this] { return held.load(); }));
  }
  std::vector<MenuEntry> menuOf(std::size_t row) { return logic.contextMenu(row); }

  std::atomic<bool> held{false};
  std::atomic<bool> release{false};
  int aboutShown = 0;
  std::shared_ptr<platform::FakePlatform> fake = testing::SurveyPlatform();
  testing::QueueThread thread;
  testing::FakeTimer timer;
  FakeView view;
  MainWindowLogic logic{*fake, view, thread, timer};
};

TEST_F(MainWindowLogicTest, StartsWithTheCatalogueUntickedAndEmpty) {
  EXPECT_EQ(view.newRows, 1);
  ASSERT_EQ(rows().size(), FolderCatalogue.size());
  for (const FolderRow& row : rows()) {
    EXPECT_FALSE(row.Checked);
    EXPECT_THAT(row.SubItems, IsEmpty());
  }
  EXPECT_EQ(status(), "");
  EXPECT_FALSE(logic.surveyRunning());
}

TEST_F(MainWindowLogicTest, ToolbarButtonsNameTheirCommands) {
  const std::map<std::string, Command> expected{
      {"btn1", Command::GetData}, {"btn2", Command::SelectAll}, {"btn3", Command::SelectNone},
      {"btn4", Command::Exit},    {"btn5", Command::About},     {"btn6", Command::Export},
      {"btn7", Command::Clear}};
  for (const ToolbarButton& button : ToolbarButtons) {
    SCOPED_TRACE(button.name);
    EXPECT_EQ(CommandOf(button), expected.at(button.name));
  }
}

// While a run writes the rows, no command reads or writes them, nor does a tick; each command,
// tried then, leaves everything as it was. "Exit" alone is taken (see the close below).
TEST_F(MainWindowLogicTest, CommandsAndTicksWaitWhileARunLasts) {
  survey({0, 1});
  view.selected = 0;
  startHeldRunAt(5);
  const std::size_t statusesBefore = view.statuses.size();
  ASSERT_EQ(status(), "Retriving Data...");

  for (const auto& [name, command] :
       {std::pair{"Get Data", Command::GetData}, std::pair{"Select All", Command::SelectAll},
        std::pair{"Select None", Command::SelectNone}, std::pair{"About...", Command::About},
        std::pair{"Export", Command::Export}, std::pair{"Clear", Command::Clear},
        std::pair{"double-click", Command::OpenFolder}}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(logic.takes(command));
    logic.run(command);
    EXPECT_EQ(view.statuses.size(), statusesBefore);
    EXPECT_TRUE(rows()[28].Checked);
    EXPECT_EQ(aboutShown, 0);
    EXPECT_TRUE(fake->shellRequests.empty());
    EXPECT_TRUE(logic.surveyRunning());
  }
  EXPECT_TRUE(logic.takes(Command::Exit));
  EXPECT_FALSE(logic.tick(28, false));
  EXPECT_TRUE(rows()[28].Checked);

  release = true;
  runToEnd();
  EXPECT_EQ(status(), "Done");
  for (Command command : {Command::GetData, Command::SelectNone, Command::OpenFolder})
    EXPECT_TRUE(logic.takes(command));
  EXPECT_TRUE(logic.tick(28, false));
  logic.run(Command::About);
  EXPECT_EQ(aboutShown, 1);
}

TEST_F(MainWindowLogicTest, EscapeStopsARunKeepingWhatItMeasured) {
  EXPECT_FALSE(logic.escape()) << "no run to stop";
  EXPECT_EQ(status(), "");

  startHeldRunAt(5);
  EXPECT_TRUE(logic.escape());
  release = true;
  runToEnd();
  EXPECT_EQ(status(), "Stopped");
  EXPECT_EQ(view.runsFinished, 1);
  EXPECT_FALSE(view.closed);

  // Rows before the one in hand have their values, later rows are untouched, and the total is
  // theirs.
  std::uint64_t total = 0;
  for (std::size_t row = 0; row < rows().size(); ++row) {
    SCOPED_TRACE(row);
    if (row < 5) {
      EXPECT_THAT(rows()[row].SubItems, ElementsAre(RowFolder(row), SizeToText(row + 1, '.')));
      total += row + 1;
    } else if (row > 5) {
      EXPECT_THAT(rows()[row].SubItems, IsEmpty());
    }
  }
  EXPECT_EQ(logic.folderList().TotalSize(), total);
  logic.run(Command::SelectNone);
  EXPECT_EQ(status(), "All System Folders are Unselected");
}

TEST_F(MainWindowLogicTest, ExitDuringARunStopsItAndClosesOnceItHasEnded) {
  survey({7});
  logic.contextCommand(0, 7);
  startHeldRunAt(5);
  view.runsFinished = 0;
  logic.run(Command::Exit);
  EXPECT_EQ(view.closeRequests, 1);
  EXPECT_FALSE(view.closed) << "not while the run lasts";
  EXPECT_TRUE(view.windows.at(7)->open);

  release = true;
  runToEnd();
  EXPECT_EQ(status(), "Stopped");
  EXPECT_EQ(view.runsFinished, 1);
  EXPECT_EQ(view.closeRequests, 2);
  EXPECT_TRUE(view.closed);
  EXPECT_FALSE(view.windows.at(7)->open) << "the row's window goes with the main window";
}

TEST_F(MainWindowLogicTest, ExitWithoutARunClosesAtOnce) {
  survey({3});
  logic.run(Command::Exit);
  EXPECT_EQ(view.closeRequests, 1);
  EXPECT_TRUE(view.closed);
}

// A change of the regional settings is read at once, or, while a run reads them, once it ends;
// the run in hand measures with the settings it began with.
TEST_F(MainWindowLogicTest, ARegionalSettingsChangeDuringARunWaitsForItsEnd) {
  for (std::size_t row = 0; row < rows().size(); ++row)
    fake->tree->children[RowFolder(row).substr(3)].files["data"] = 1536;
  for (const bool duringRun : {false, true}) {
    SCOPED_TRACE(duringRun ? "during a run" : "between runs");
    fake->locale[platform::LocaleItem::DecimalSeparator] = ".";
    logic.regionalSettingsChanged();
    held = false;
    release = false;
    if (duringRun) {
      startHeldRunAt(5);
      fake->locale[platform::LocaleItem::DecimalSeparator] = ",";
      logic.regionalSettingsChanged();
      EXPECT_EQ(logic.folderList().regionalSettings().decimalSeparator, '.');
      release = true;
      runToEnd();
      // A row ticked over several runs holds a pair from each: the last is this run's.
      EXPECT_EQ(rows()[0].SubItems.back(), "1.5 KB");
    } else {
      fake->locale[platform::LocaleItem::DecimalSeparator] = ",";
      logic.regionalSettingsChanged();
    }
    EXPECT_EQ(logic.folderList().regionalSettings().decimalSeparator, ',');
    fake->onList = nullptr;
    logic.run(Command::Clear);
    runToEnd();
    survey({0});
    EXPECT_EQ(rows()[0].SubItems.at(1), "1,5 KB");
  }
}

// The context menu offers its command on every row, greyed where the row has nothing to show
// and while a run lasts; a greyed command chosen all the same opens nothing.
// The row's menu, every command enabled or every one greyed.
std::vector<MenuEntry> RowMenu(bool enabled, bool recorded = false) {
  return {{LargestItemsCommand, enabled}, {MapCommand, enabled}, {HistoryCommand, recorded}};
}

TEST_F(MainWindowLogicTest, TheContextMenuGreysWhatTheRowCannotShow) {
  survey({7, 9});
  ASSERT_TRUE(logic.tick(8, true));   // ticked after the survey
  ASSERT_TRUE(logic.tick(9, false));  // surveyed, then unticked
  struct Case {
    const char* name;
    std::size_t row;
    bool enabled;
  };
  for (const Case& c :
       {Case{"surveyed", 7, true}, Case{"ticked after the survey", 8, false},
        Case{"surveyed, then unticked", 9, false}, Case{"never ticked", 10, false}}) {
    SCOPED_TRACE(c.name);
    EXPECT_THAT(menuOf(c.row), RowMenu(c.enabled));
    logic.contextCommand(0, c.row);
    EXPECT_EQ(view.windows.count(c.row), c.enabled ? 1u : 0u);
  }

  view.windows.at(7)->close();
  startHeldRunAt(5);
  EXPECT_THAT(menuOf(7), RowMenu(false)) << "during a run";
  logic.contextCommand(0, 7);
  EXPECT_FALSE(view.windows.at(7)->open);
  release = true;
  runToEnd();

  logic.run(Command::Clear);
  runToEnd();
  EXPECT_THAT(menuOf(7), RowMenu(false)) << "after Clear";
  EXPECT_THAT(menuOf(rows().size()), RowMenu(false));
}

// "History..." is offered on a row whose folder the store holds, and "Largest items..." shows each
// folder's change since the survey before the run that measured it.
TEST_F(MainWindowLogicTest, TheStoreOffersHistoryAndTheChangesOfTheLargestFolders) {
  const std::string folder = tarnwick::testing::MakeTemporaryFolder("tarnwick-logic-history-");
  fake->environment["TARNWICK_HISTORY"] = folder + "/history.sqlite3";
  logic.recordSurveys();
  fake->tree->children["r07"].children["grows"].files["f"] = 5000;
  fake->tree->children["r07"].children["stays"].files["f"] = 4000;
  const auto menu = [](bool surveyed, bool recorded) { return RowMenu(surveyed, recorded); };
  EXPECT_THAT(menuOf(7), menu(false, false)) << "nothing recorded yet";
  survey({7});
  EXPECT_THAT(menuOf(7), menu(true, true));
  EXPECT_THAT(menuOf(8), menu(false, false)) << "a folder never surveyed";
  EXPECT_FALSE(logic.largestItemsView(7).directories.showsChange) << "no survey before the first";

  fake->tree->children["r07"].children["grows"].files["g"] = 3000;
  tarnwick::testing::WaitForTheNextSecond();
  logic.run(Command::GetData);
  runToEnd();
  const LargestItemsView view = logic.largestItemsView(7);
  ASSERT_TRUE(view.directories.showsChange);
  EXPECT_THAT(view.directories.changes, ElementsAre("+2.93 KB", "0 bytes"));
  EXPECT_EQ(view.changeSince.rfind("Change since ", 0), 0u) << view.changeSince;
  EXPECT_EQ(view.directories.changeTitle, LargestChangeColumn);
  EXPECT_TRUE(view.files.changeTitle.empty()) << "the store keeps no files";
  EXPECT_TRUE(view.files.changes.empty());

  logic.contextCommand(2, 7);
  EXPECT_NE(logic.rowWindow(RowWindowKind::History, 7), nullptr);
  EXPECT_EQ(logic.historyView(7).surveys.size(), 2u);
  logic.run(Command::Clear);
  runToEnd();
  EXPECT_THAT(menuOf(7), menu(false, true)) << "history stays after Clear";
  std::filesystem::remove_all(folder);
}

// One window per row: the command on its row brings it back, on another row opens another
// beside it. After each run the open windows show what it found, a row it no longer measures
// closes its window, and a window the user closed is made anew.
TEST_F(MainWindowLogicTest, EachRowHasOneWindowThatFollowsTheRuns) {
  survey({7, 8, 9});
  logic.contextCommand(0, 7);
  logic.contextCommand(0, 7);
  logic.contextCommand(0, 8);
  logic.contextCommand(0, 9);
  EXPECT_THAT(view.windowLog, ElementsAre("open 7", "front 7", "open 8", "open 9"));
  EXPECT_EQ(logic.rowWindow(RowWindowKind::LargestItems, 7), view.windows.at(7));

  view.windows.at(9)->open = false;  // closed by the user
  view.windowLog.clear();
  ASSERT_TRUE(logic.tick(8, false));
  logic.run(Command::GetData);
  runToEnd();
  EXPECT_THAT(view.windowLog, ElementsAre("refresh 7", "close 8"));
  EXPECT_EQ(logic.rowWindow(RowWindowKind::LargestItems, 8), nullptr);

  view.windowLog.clear();
  logic.contextCommand(0, 9);
  EXPECT_THAT(view.windowLog, ElementsAre("open 9"));

  view.windowLog.clear();
  logic.run(Command::Exit);
  EXPECT_TRUE(view.closed);
  EXPECT_THAT(view.windowLog, ElementsAre("close 7", "close 9"));
}

// "Map..." opens a window of its own beside the row's largest items, one per row as they are, and
// it follows the runs as they do.
TEST_F(MainWindowLogicTest, TheMapIsAWindowOfItsOwnBesideTheLargestItems) {
  const auto index = [](std::string_view text) {
    return static_cast<std::size_t>(
        std::find_if(RowCommands.begin(), RowCommands.end(),
                     [&](const RowCommand& c) { return c.text == text; }) -
        RowCommands.begin());
  };
  survey({7});
  logic.contextCommand(index(LargestItemsCommand), 7);
  logic.contextCommand(index(MapCommand), 7);
  logic.contextCommand(index(MapCommand), 7);
  EXPECT_THAT(view.windowLog, ElementsAre("open 7", "open map 7", "front map 7"));
  ASSERT_NE(logic.rowWindow(RowWindowKind::Map, 7), nullptr);
  EXPECT_NE(logic.rowWindow(RowWindowKind::Map, 7),
            logic.rowWindow(RowWindowKind::LargestItems, 7));

  view.windowLog.clear();
  logic.run(Command::GetData);
  runToEnd();
  EXPECT_THAT(view.windowLog, UnorderedElementsAre("refresh 7", "refresh map 7"));
  ASSERT_NE(logic.folderList().map(7), nullptr) << "the run kept the row's map for the window";
}

// A map is coloured against the survey the store recorded before its own run, once there is one.
TEST_F(MainWindowLogicTest, TheMapsOfARunAreColouredAgainstTheSurveyRecordedBefore) {
  const std::string folder = tarnwick::testing::MakeTemporaryFolder("tarnwick-map-history-");
  fake->environment["TARNWICK_HISTORY"] = folder + "/history.sqlite3";
  logic.recordSurveys();
  survey({7});
  EXPECT_FALSE(logic.earlierSizes(7)) << "nothing was recorded before the first run";
  const std::uint64_t first = logic.folderList().map(7)->directory(0).bytes;
  fake->tree->children["r07"].files["grown.bin"] = 5000;
  // The store tells surveys apart by the second.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  survey({});
  const std::optional<EarlierSizes> earlier = logic.earlierSizes(7);
  ASSERT_TRUE(earlier);
  EXPECT_EQ(earlier->bytes.at(""), first);
  EXPECT_EQ(logic.folderList().map(7)->directory(0).bytes, first + 5000);
  EXPECT_FALSE(logic.earlierSizes(8)) << "a row the runs did not measure";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

TEST_F(MainWindowLogicTest, AFailureIsShownOnceAndTheWindowGoesOn) {
  struct Case {
    const char* name;
    std::function<void(MainWindowLogicTest&)> fault;
    Command command;
    const char* message;
  };
  const Case cases[] = {
      {"inside a run",
       [](MainWindowLogicTest& t) {
         t.fake->onList = [](const std::string& path) {
           if (path == RowFolder(3)) throw std::runtime_error("Out of memory");
         };
       },
       Command::GetData, "Out of memory"},
      {"in a handler: the report cannot be written",
       [](MainWindowLogicTest& t) {
         t.fake->fileFault = [](std::string_view operation, const std::string&) {
           return operation == "lock" ? platform::FileError::AccessDenied
                                      : platform::FileError::None;
         };
       },
       Command::Export, "File access denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.failures.clear();
    c.fault(*this);
    logic.run(Command::SelectAll);
    logic.run(c.command);
    runToEnd();
    ASSERT_EQ(view.failures.size(), 1u);
    EXPECT_EQ(view.failures[0].rfind(c.message, 0), 0u) << view.failures[0];
    fake->onList = nullptr;
    fake->fileFault = nullptr;
    logic.run(Command::SelectNone);
    EXPECT_EQ(status(), "All System Folders are Unselected");
  }
  // What the failed run measured before the failure stays.
  EXPECT_EQ(rows()[2].SubItems.size(), 2u);
  EXPECT_THAT(rows()[3].SubItems, IsEmpty());
}

TEST_F(MainWindowLogicTest, ADoubleClickOpensTheSelectedSurveyedRow) {
  survey({7});
  for (const auto& [name, selected, launches] :
       {std::tuple{"nothing selected", std::optional<std::size_t>{}, 0u},
        std::tuple{"a row not surveyed", std::optional<std::size_t>{8}, 0u},
        std::tuple{"the surveyed row", std::optional<std::size_t>{7}, 1u}}) {
    SCOPED_TRACE(name);
    fake->shellRequests.clear();
    view.selected = selected;
    logic.run(Command::OpenFolder);
    ASSERT_EQ(fake->shellRequests.size(), launches);
    if (launches) {
      EXPECT_EQ(fake->shellRequests[0].verb, "Explore");
      EXPECT_EQ(fake->shellRequests[0].file, RowFolder(7));
    }
  }
}

}  // namespace
}  // namespace tarnwick::ui
