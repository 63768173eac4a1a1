// The toolbar's commands on the real window, over a fake system.
#include <gtest/gtest.h>

#include "core/folder_catalogue.h"
#include "core/size_text.h"
#include "tests/ui/win32/message_boxes.h"
#include "tests/ui/win32/window_test.h"

namespace tarnwick::ui::win32::testing {
namespace {

using Id = MainWindow::ControlId;
// One list row per catalogue entry, so every loop below walks rows 0 to Rows - 1 and row i is
// compared with catalogue entry i.
constexpr int Rows = static_cast<int>(FolderCatalogue.size());

TEST_F(FakeWindowTest, StartsWithTwentyNineEmptyUntickedRowsAndNoStatus) {
  ASSERT_EQ(ui().itemCount(), Rows);
  for (int row = 0; row < Rows; ++row) {
    // Names the row in any failure inside this iteration, since all rows are checked with the same
    // expectations.
    SCOPED_TRACE(row);
    EXPECT_EQ(ui().itemText(row, 0), FolderCatalogue[static_cast<std::size_t>(row)].Caption);
    EXPECT_FALSE(ui().itemChecked(row));
    EXPECT_EQ(ui().itemText(row, 1), "");
    EXPECT_EQ(ui().itemText(row, 2), "");
  }
  EXPECT_EQ(ui().status(), "");
  // Get Data (btn1Id) holds the keys at the start; the Tab test below begins from this same
  // control.
  EXPECT_EQ(ui().focus(), ui().control(Id::btn1Id));
  EXPECT_EQ(ui().progress(), "");
}

TEST_F(FakeWindowTest, SelectAllGetDataSelectNoneAndClear) {
  ui().click(Id::btn2Id);
  EXPECT_EQ(ui().status(), "All System Folders are Selected");
  for (int row = 0; row < Rows; ++row) EXPECT_TRUE(ui().itemChecked(row)) << row;

  // Get Data's cells are read right after this, so the test waits with clickAndWait rather than a
  // plain click.
  ui().clickAndWait(Id::btn1Id);
  EXPECT_EQ(ui().status(), "Done");
  for (int row = 0; row < Rows; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(ui().itemText(row, 1), RowFolder(static_cast<std::size_t>(row)));
    // The fake tree gives each row's folder row + 1 bytes: row 0 shows SizeToText(1), and row 7
    // shows 8 bytes, the total checked in the next test.
    EXPECT_EQ(ui().itemText(row, 2), SizeToText(row + 1, '.'));
  }

  // The values stay until the next run; only the ticks go.
  ui().click(Id::btn3Id);
  EXPECT_EQ(ui().status(), "All System Folders are Unselected");
  EXPECT_FALSE(ui().itemChecked(5));
  EXPECT_EQ(ui().itemText(5, 1), RowFolder(5));

  // Every row is ticked again so that Clear can be seen taking the ticks away as well as the
  // values.
  ui().click(Id::btn2Id);
  ui().clickAndWait(Id::btn7Id);
  EXPECT_EQ(ui().status(), "All Cleared");
  for (int row = 0; row < Rows; ++row) {
    SCOPED_TRACE(row);
    EXPECT_FALSE(ui().itemChecked(row));
    EXPECT_EQ(ui().itemText(row, 1), "");
    EXPECT_EQ(ui().itemText(row, 2), "");
  }
  // Clear resets the folder list's running total as well as the shown cells.
  EXPECT_EQ(ui().window().folderList().TotalSize(), 0u);
}

TEST_F(FakeWindowTest, ATickInTheListIsTheRowsTickAndGetDataMeasuresOnlyTickedRows) {
  const HWND list = ui().control(Id::lv1Id);
  LVITEMA tick{};
  tick.stateMask = LVIS_STATEIMAGEMASK;
  // State image 2 is the ticked box of a check-box list, the same state a mouse click on the box
  // sets.
  tick.state = INDEXTOSTATEIMAGEMASK(2);
  SendMessageA(list, LVM_SETITEMSTATE, 7, reinterpret_cast<LPARAM>(&tick));
  ui().clickAndWait(Id::btn1Id);
  EXPECT_EQ(ui().itemText(7, 1), RowFolder(7));
  EXPECT_EQ(ui().itemText(8, 1), "");
  // Only row 7 was surveyed, so the total is its 7 + 1 = 8 bytes, and row 8's location stays
  // empty.
  EXPECT_EQ(ui().window().folderList().TotalSize(), 8u);
}

TEST_F(FakeWindowTest, TabVisitsTheButtonsInTheirOrderThenTheList) {
  // The focus expected after each Tab, in turn; the last entry shows the order wrapping back to
  // Get Data after the list.
  const int order[] = {Id::btn2Id, Id::btn3Id, Id::btn4Id, Id::btn5Id,
                       Id::btn6Id, Id::btn7Id, Id::lv1Id,  Id::btn1Id};
  ASSERT_EQ(ui().focus(), ui().control(Id::btn1Id));
  for (int id : order) {
    const HWND before = ui().focus();
    ui().pressKey(VK_TAB);
    // The key is handled on the window's thread, so the focus is polled for up to two seconds
    // until it leaves the control it was on.
    EXPECT_TRUE(WaitUntil([&] { return ui().focus() != before; }, std::chrono::seconds(2)));
    EXPECT_EQ(GetDlgCtrlID(ui().focus()), id);
  }
}

TEST_F(FakeWindowTest, TheWindowKeepsItsMinimumAndTheColumnsShareTheListsWidth) {
  const HWND window = ui().hwnd();
  const HWND list = ui().control(Id::lv1Id);
  struct Case {
    int width, height, expectedWidth, expectedHeight;
  };
  // 100 x 100 is below the minimum and comes back as 550 x 250; each other size is at or above it
  // and is kept as asked.
  for (const Case& c : {Case{100, 100, 550, 250}, Case{801, 600, 801, 600},
                        Case{640, 480, 640, 480}, Case{560, 260, 560, 260}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    SetWindowPos(window, nullptr, 0, 0, c.width, c.height, SWP_NOMOVE | SWP_NOZORDER);
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.right - outer.left, c.expectedWidth);
    EXPECT_EQ(outer.bottom - outer.top, c.expectedHeight);

    RECT client{};
    GetClientRect(list, &client);
    const int width = client.right;
    const int folder = static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0));
    const int location = static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0));
    const int size = static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, 2, 0));
    EXPECT_EQ(location, width / 3);
    EXPECT_EQ(size, width / 3);
    // The first column takes the remainder: a list 500 pixels wide gives 166 for location and size
    // and 166 + 2 = 168 for the folder.
    EXPECT_EQ(folder, width / 3 + width % 3);

    // "About..." and "Exit" keep to the right edge: Exit's right side 4 pixels inside it.
    RECT windowClient{}, exit{}, about{};
    GetClientRect(window, &windowClient);
    GetWindowRect(ui().control(Id::btn4Id), &exit);
    GetWindowRect(ui().control(Id::btn5Id), &about);
    // Turns each button's screen rectangle into the main window's client coordinates by treating
    // the RECT as two POINTs.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&exit), 2);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&about), 2);
    EXPECT_EQ(exit.right, windowClient.right - 4);
    EXPECT_EQ(about.right, exit.left - 6);
  }
}

TEST_F(FakeWindowTest, SettingsChangeOfIntlRereadsTheDecimalSeparator) {
  // Row 0's data file becomes 1536 bytes, which is 1.5 KB, so the decimal separator shows in the
  // size cell.
  fake->tree->children["r00"].files["data"] = 1536;
  ui().click(Id::btn2Id);
  ui().clickAndWait(Id::btn1Id);
  EXPECT_EQ(ui().itemText(0, 2), "1.5 KB");

  // The fake locale now answers a comma, but the window reads it again only on an "intl" setting
  // change.
  fake->locale[platform::LocaleItem::DecimalSeparator] = ",";
  // Another area's change leaves the settings alone.
  SendMessageA(ui().hwnd(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("WindowMetrics"));
  // Clear is followed by a wait until no survey runs, so the next Select all and Get Data start a
  // fresh run.
  ui().click(Id::btn7Id);
  WaitUntil([&] { return !ui().surveyRunning(); });
  ui().click(Id::btn2Id);
  ui().clickAndWait(Id::btn1Id);
  EXPECT_EQ(ui().itemText(0, 2), "1.5 KB");

  SendMessageA(ui().hwnd(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("intl"));
  ui().click(Id::btn7Id);
  WaitUntil([&] { return !ui().surveyRunning(); });
  ui().click(Id::btn2Id);
  ui().clickAndWait(Id::btn1Id);
  EXPECT_EQ(ui().itemText(0, 2), "1,5 KB");
}

TEST_F(FakeWindowTest, AFailureInAHandlerShowsOneBoxAndTheWindowGoesOn) {
  // The report cannot be taken for writing: access denied.
  fake->fileFault = [](std::string_view operation, const std::string&) {
    // Only the "lock" operation fails, with a nonzero code; every other file operation returns 0
    // and goes ahead.
    return operation == "lock" ? 5 : 0;
  };
  // The click is made with clickLater, and the box is then looked for among the message boxes open
  // on the window's thread.
  ui().clickLater(Id::btn6Id);
  std::vector<MessageBoxSeen> boxes;
  ASSERT_TRUE(WaitUntil([&] {
    boxes = OpenMessageBoxes(ui().threadId());
    return !boxes.empty();
  }));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Get special folders location and size");
  EXPECT_EQ(boxes[0].text, "File access denied.");
  // The box is owned by the main window, not left without an owner.
  EXPECT_EQ(GetWindow(boxes[0].window, GW_OWNER), ui().hwnd());
  {
    // The box is wide enough for its caption beside the close button: the caption is not cut.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    // The caption font from the non-client metrics, the one a window's title is drawn in; 38 is
    // the caption's length in characters.
    HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
    HDC dc = GetDC(boxes[0].window);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE caption{};
    GetTextExtentPoint32W(dc, L"Get special folders location and size", 38, &caption);
    SelectObject(dc, old);
    ReleaseDC(boxes[0].window, dc);
    DeleteObject(font);
    RECT outer{};
    GetWindowRect(boxes[0].window, &outer);
    EXPECT_GE(outer.right - outer.left,
              caption.cx + GetSystemMetrics(SM_CXSIZE) + GetSystemMetrics(SM_CXSMICON));
  }
  // The status line does not claim the export that failed.
  EXPECT_EQ(ui().status().rfind("Export failed: ", 0), 0u) << ui().status();
  PressOk(boxes[0]);
  ASSERT_TRUE(WaitUntil([&] { return OpenMessageBoxes(ui().threadId()).empty(); }));

  // Gives a second box time to appear before the test checks that none did.
  Sleep(200);
  EXPECT_TRUE(OpenMessageBoxes(ui().threadId()).empty()) << "a second box";
  // The window still answers a command after the box is closed.
  ui().click(Id::btn2Id);
  EXPECT_EQ(ui().status(), "All System Folders are Selected");
}

}  // namespace
}  // namespace tarnwick::ui::win32::testing
