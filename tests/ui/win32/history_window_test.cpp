// The "History..." window under Wine on a display, owned by a real main window whose message loop
// runs it: its heading, chart, surveys and "What grew" over the period chosen.
#include "ui/win32/history_window.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/win32_platform.h"
#include "tests/ui/win32/window_test.h"
#include "tests/ui/win32/window_test_support.h"

namespace tarnwick::ui::win32::testing {
namespace {

using Id = HistoryWindow::ControlId;

// Reads at most 511 wide characters of the window's text and returns them as UTF-8.
std::string TextOf(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return platform::win32::Utf8FromWide(text);
}

// The list's lines, their columns joined by " | ".
std::vector<std::string> LinesOf(HWND list) {
  std::vector<std::string> lines;
  // The column count comes from the list's header, so every column is read whatever the list's
  // layout.
  const auto columns = static_cast<int>(SendMessageW(
      reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)), HDM_GETITEMCOUNT, 0, 0));
  const auto count = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
  for (int item = 0; item < count; ++item) {
    std::string line;
    for (int column = 0; column < columns; ++column) {
      wchar_t text[256] = {};
      LVITEMW request{};
      request.iSubItem = column;
      request.pszText = text;
      request.cchTextMax = 256;
      // The list writes each cell into text, at most 255 characters plus the terminator.
      SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item),
                   reinterpret_cast<LPARAM>(&request));
      // The separator goes only before the second and later columns; an empty last cell still
      // leaves a trailing " | ", as in the third survey line.
      line += (column ? " | " : "") + platform::win32::Utf8FromWide(text);
    }
    lines.push_back(line);
  }
  return lines;
}

// growth is indexed by period: entries 0 and 2 are filled and period 1 keeps its default, so
// choosePeriod(2) switches the shown list.
HistoryView SampleView() {
  HistoryView view;
  view.caption = "History: Temp";
  view.heading = "C:\\Temp  (1.34 MB; 3 surveys)";
  // Pairs of time and bytes for the chart, in ascending time.
  view.values = {
      {1796083200, 1000000}, {1796083200 + 864000, 1500000}, {1796083200 + 2419200, 1400000}};
  view.surveys = {{"12/29/26", "1.34 MB", "-97.66 KB"},
                  {"12/11/26", "1.43 MB", "+488.28 KB"},
                  {"12/1/26", "976.56 KB", ""}};
  view.growth[0] = {"From 12/11/26 to 12/29/26",
                    {{"Temp", "1.43 MB", "1.34 MB", "-97.66 KB"},
                     {"cache", "976.56 KB", "683.59 KB", "-292.97 KB"}}};
  view.growth[2] = {"From 12/1/26 to 12/29/26", {{"Temp", "976.56 KB", "1.34 MB", "+390.63 KB"}}};
  return view;
}

// The HistoryWindow is made and destroyed through ui().run, since a Win32 window can be destroyed
// only by the thread that created it.
class HistoryWindowTest : public FakeWindowTest {
 protected:
  void TearDown() override {
    // Only a test that opened a window has one to destroy.
    if (window_) ui().run([this] { window_.reset(); });
  }
  void open(const HistoryView& view) {
    ui().run([this, &view] {
      window_ = std::make_unique<HistoryWindow>(ui().hwnd(), *fake, view, RegionalSettings{});
    });
    // Cached so that control() and the messages below can address the history window directly.
    hwnd = window_->hwnd();
  }
  void choosePeriod(int period) {
    // CB_SETCURSEL does not send CBN_SELCHANGE, so the test sends the WM_COMMAND a user's pick in
    // the combo box would bring.
    SendMessageW(control(Id::periodId), CB_SETCURSEL, period, 0);
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(Id::periodId, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(control(Id::periodId)));
  }
  HWND control(int id) const { return GetDlgItem(hwnd, id); }

  std::unique_ptr<HistoryWindow> window_;
  HWND hwnd = nullptr;
};

TEST_F(HistoryWindowTest, ShowsTheChartTheSurveysAndWhatGrewOverThePeriodChosen) {
  open(SampleView());
  EXPECT_EQ(GetWindow(hwnd, GW_OWNER), ui().hwnd());
  EXPECT_EQ(TextOf(hwnd), "History: Temp");
  EXPECT_EQ(TextOf(control(Id::headingId)), "C:\\Temp  (1.34 MB; 3 surveys)");
  EXPECT_EQ(
      LinesOf(control(Id::surveysId)),
      (std::vector<std::string>{"12/29/26 | 1.34 MB | -97.66 KB", "12/11/26 | 1.43 MB | +488.28 KB",
                                "12/1/26 | 976.56 KB | "}));
  RECT chart{};
  GetClientRect(control(Id::chartId), &chart);
  // The chart has a real area, more than 200 x 100 pixels, rather than one left at zero size.
  EXPECT_GT(chart.right, 200);
  EXPECT_GT(chart.bottom, 100);
  EXPECT_TRUE(IsWindowVisible(control(Id::chartId)));

  EXPECT_EQ(TextOf(control(Id::growthHeadingId)), "From 12/11/26 to 12/29/26");
  EXPECT_EQ(LinesOf(control(Id::growthId)),
            (std::vector<std::string>{"Temp | 1.43 MB | 1.34 MB | -97.66 KB",
                                      "cache | 976.56 KB | 683.59 KB | -292.97 KB"}));
  choosePeriod(2);
  EXPECT_EQ(TextOf(control(Id::growthHeadingId)), "From 12/1/26 to 12/29/26");
  EXPECT_EQ(LinesOf(control(Id::growthId)),
            std::vector<std::string>{"Temp | 976.56 KB | 1.34 MB | +390.63 KB"});

  // A later run's view keeps the period chosen; a store that cannot be read leaves the lists
  // empty and says why in the heading.
  HistoryView failed;
  failed.caption = "History: Temp";
  failed.heading = "C:\\x\\history.sqlite3 is not a Tarnwick history store";
  failed.failed = true;
  // refill runs on the window's thread; the period chosen above, 2, must survive it.
  ui().run([&] { window_->refill(failed, RegionalSettings{}); });
  EXPECT_EQ(SendMessageW(control(Id::periodId), CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(TextOf(control(Id::headingId)), failed.heading);
  EXPECT_TRUE(LinesOf(control(Id::surveysId)).empty());
  EXPECT_TRUE(LinesOf(control(Id::growthId)).empty());
}

// Back from the main window, the keys are in the list the user left them in; Esc closes.
TEST_F(HistoryWindowTest, TheKeysComeBackWhereTheUserLeftThemAndEscCloses) {
  open(SampleView());
  // GetFocus reports only the calling thread's focus, so the window thread's focus is read with
  // GetGUIThreadInfo.
  const auto focus = [this] {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(ui().threadId(), &info);
    return info.hwndFocus;
  };
  EXPECT_EQ(focus(), control(Id::surveysId));
  // Focus moves to the growth list, then the main window is activated and the history window
  // activated again; the focus must come back to the growth list, not to the surveys list it
  // started on.
  ui().run([this] { SetFocus(control(Id::growthId)); });
  ui().run([this] { SetActiveWindow(ui().hwnd()); });
  ASSERT_NE(focus(), control(Id::growthId));
  ui().run([this] { SetActiveWindow(hwnd); });
  EXPECT_EQ(focus(), control(Id::growthId));

  // The dialog manager's Esc.
  ui().run([this] { SendMessageW(hwnd, WM_COMMAND, IDCANCEL, 0); });
  EXPECT_TRUE(WaitUntil([this] { return !IsWindow(hwnd); }));
}

}  // namespace
}  // namespace tarnwick::ui::win32::testing
