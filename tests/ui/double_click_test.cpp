/*
 * Checks which location a double-click on a special-folders row hands to the shell, against a fake
 * platform whose file tree and shell answers each test sets. The fixture builds three rows and a
 * small tree. launchedFor runs OpenDoubleClickedFolder once and returns the files of the shell
 * requests it recorded, checking that each used the launcher's verb. DoubleClickTarget picks the
 * location from the row alone. OpenDoubleClickedFolder launches only when that location is still a
 * folder in the tree. Shell refusals are tested by setting the fake's shellAnswer.
 */
#include "ui/double_click.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/fake/fake_platform.h"
#include "ui/largest_items_view.h"

namespace tarnwick::ui {
namespace {

// Three rows over a tree in which /t/docs and /t/music are folders and /t/gone is now a file.
class DoubleClickTest : public ::testing::Test {
 protected:
  // Row 0 is ticked and surveyed, row 1 is surveyed but unticked, and row 2 is ticked with no
  // entries; a row's first SubItems entry is its location, followed by a size text.
  DoubleClickTest() {
    platform::FakeNode root;
    root.children["docs"];
    root.children["music"];
    root.files["gone"] = 10;
    fake->tree = root;
    fake->treeRoot = "/t";
    rows = {{"Documents", true, {"/t/docs", "0 bytes"}},
            {"Music", false, {"/t/music", "0 bytes"}},
            {"Templates", true, {}}};
  }

  std::vector<std::string> launchedFor(std::optional<std::size_t> selected) {
    Launcher launcher(*fake);
    launcher.Action = "Explore";
    // Cleared so that only this call's requests come back, since the fake keeps every request it
    // receives, as the two-launch test shows.
    fake->shellRequests.clear();
    OpenDoubleClickedFolder(rows, selected, *fake, launcher);
    std::vector<std::string> files;
    for (const auto& request : fake->shellRequests) {
      EXPECT_EQ(request.verb, "Explore");
      files.push_back(request.file);
    }
    return files;
  }

  std::unique_ptr<platform::FakePlatform> fake = platform::FakePlatform::Posix();
  std::vector<FolderRow> rows;
};

TEST_F(DoubleClickTest, OpensOnlyTheFirstLocationOfATickedSurveyedRowThatIsStillAFolder) {
  using Files = std::vector<std::string>;
  const struct {
    const char* name;
    std::function<void(std::vector<FolderRow>&)> change;
    std::optional<std::size_t> selected;
    Files launched;
  } cases[] = {
      {"a ticked, surveyed row", [](auto&) {}, 0, {"/t/docs"}},
      {"no row selected", [](auto&) {}, std::nullopt, {}},
      {"a selection past the rows", [](auto&) {}, 3, {}},
      {"surveyed, unticked since", [](auto&) {}, 1, {}},
      {"ticked after the last survey", [](auto&) {}, 2, {}},
      {"surveyed twice: the first location",
       [](auto& r) {
         r[0].SubItems = {"/t/docs", "0 bytes", "/t/music", "0 bytes"};
       },
       0,
       {"/t/docs"}},
      {"a first entry that is empty counts as surveyed but opens nothing",
       [](auto& r) { r[2].SubItems = {""}; },
       2,
       {}},
      {"the folder became a file", [](auto& r) { r[0].SubItems[0] = "/t/gone"; }, 0, {}},
      {"the folder was removed", [](auto& r) { r[0].SubItems[0] = "/t/none"; }, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case edits the shared rows, so they are restored afterwards to keep one case's change
    // out of the next.
    std::vector<FolderRow> saved = rows;
    c.change(rows);
    EXPECT_EQ(launchedFor(c.selected), c.launched);
    rows = saved;
  }
}

TEST_F(DoubleClickTest, TargetIsDecidedByTickAndEntriesAlone) {
  EXPECT_EQ(DoubleClickTarget(rows, 0), "/t/docs");
  EXPECT_EQ(DoubleClickTarget(rows, 1), std::nullopt);
  EXPECT_EQ(DoubleClickTarget(rows, 2), std::nullopt);
  rows[2].SubItems = {""};
  // An empty first entry gives an empty target rather than nullopt: only whether the row has
  // entries counts, not what they hold.
  EXPECT_EQ(DoubleClickTarget(rows, 2), "") << "one empty entry passes the test";
}

TEST_F(DoubleClickTest, TwoDoubleClicksStartTwoLaunches) {
  Launcher launcher(*fake);
  OpenDoubleClickedFolder(rows, 0, *fake, launcher);
  OpenDoubleClickedFolder(rows, 0, *fake, launcher);
  EXPECT_EQ(fake->shellRequests.size(), 2u);
  EXPECT_EQ(rows[0].SubItems.size(), 2u) << "the row is left as it was";
}

TEST_F(DoubleClickTest, ASystemWithoutAProgramForFoldersIsToldOtherRefusalsAreNot) {
  Launcher launcher(*fake);
  launcher.Action = "Explore";
  // A refusal for lack of a program associated with folders becomes an exception carrying
  // NoFolderOpenerMessage, both here and when a largest-items entry's folder is opened.
  fake->shellAnswer = {false, ShellNoAssociation, 0};
  try {
    OpenDoubleClickedFolder(rows, 0, *fake, launcher);
    ADD_FAILURE() << "a double-click with no program to open folders said nothing";
  } catch (const std::exception& failure) {
    EXPECT_STREQ(failure.what(), NoFolderOpenerMessage);
  }
  EXPECT_THROW(OpenLargestEntry({true, "a", "1 bytes", "", "/t/docs/a"}, *fake, launcher),
               std::runtime_error)
      << "a file's folder in the largest items window";

  fake->shellAnswer = {false, 2, 0};  // the folder went away between the check and the launch
  // Any other refusal is swallowed: nothing throws and the row keeps its entries.
  EXPECT_NO_THROW(OpenDoubleClickedFolder(rows, 0, *fake, launcher));
  EXPECT_EQ(rows[0].SubItems.size(), 2u);
}

}  // namespace
}  // namespace tarnwick::ui
