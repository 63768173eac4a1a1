// A window moved to a monitor of another resolution: the system sends WM_DPICHANGED with the new
// dots per inch and a suggested rectangle, and the window redraws itself sharp at that resolution.
#include <gtest/gtest.h>

#include "tests/ui/win32/window_test.h"
#include "tests/ui/win32/window_test_support.h"
#include "ui/main_window_layout.h"

namespace tarnwick::ui::win32::testing {
namespace {

using Id = MainWindow::ControlId;

RECT WindowRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

// The window takes the rectangle the system suggests (its size scaled by the ratio of the two
// resolutions), and sizes its controls and fonts from their 96-dpi sizes at the new text height.
TEST_F(FakeWindowTest, AnotherMonitorsResolutionRescalesTheWindowItsFontsAndItsControls) {
  ASSERT_EQ(TahomaTextHeight(96), 13) << "Tahoma is missing from the prefix";
  const HWND window = ui().hwnd();
  const HWND list = ui().control(Id::lv1Id);
  const HWND getData = ui().control(Id::btn1Id);
  for (int dpi : {144, 120, 96}) {
    SCOPED_TRACE(dpi);
    const int textHeight = TahomaTextHeight(dpi);
    const auto scaled = [textHeight](int design) { return MulDiv(design, textHeight, 13); };
    RECT suggested{40, 30, 40 + MulDiv(640, dpi, 96), 30 + MulDiv(480, dpi, 96)};
    SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));

    const RECT outer = WindowRect(window);
    EXPECT_EQ(outer.left, suggested.left);
    EXPECT_EQ(outer.top, suggested.top);
    EXPECT_EQ(outer.right, suggested.right);
    EXPECT_EQ(outer.bottom, suggested.bottom);

    const int fontHeight = -MulDiv(11, dpi, 96);
    EXPECT_EQ(FontHeightOf(getData), fontHeight);
    EXPECT_EQ(FontHeightOf(list), fontHeight);
    const RECT button = WindowRect(getData);
    EXPECT_EQ(button.right - button.left, scaled(ButtonWidth));
    EXPECT_EQ(button.bottom - button.top, scaled(ButtonHeight));
    RECT client{}, listClient{};
    GetClientRect(window, &client);
    GetClientRect(list, &listClient);
    EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 2, 0), listClient.right / 3);
    // The list starts below the toolbar and ends above the status line, one bevel inside.
    RECT listPlace = WindowRect(list);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&listPlace), 2);
    EXPECT_EQ(listPlace.top, scaled(ToolbarHeight) + 1);
    EXPECT_EQ(listPlace.bottom, client.bottom - 1 - scaled(StatusHeight));

    // The smallest size grows with the resolution too.
    SetWindowPos(window, nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    const RECT smallest = WindowRect(window);
    EXPECT_EQ(smallest.right - smallest.left, scaled(MinimumOuterWidth));
    EXPECT_EQ(smallest.bottom - smallest.top, scaled(MinimumOuterHeight));
  }
}

}  // namespace
}  // namespace tarnwick::ui::win32::testing
