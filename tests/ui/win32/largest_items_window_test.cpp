// The "Largest items..." window under Wine on a display, owned by a real main window whose message
// loop runs it: what it lists and how, its keys, its size and resolution, and its life beside the
// main window.
#include "ui/win32/largest_items_window.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/win32_platform.h"
#include "tests/ui/win32/window_test.h"
#include "tests/ui/win32/window_test_support.h"

namespace tarnwick::ui::win32::testing {
namespace {

using platform::win32::WideFromUtf8;
using Row = std::array<std::wstring, 3>;
using Id = LargestItemsWindow::ControlId;

std::wstring TextOf(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

std::wstring ItemText(HWND list, int item, int column) {
  wchar_t text[512] = {};
  LVITEMW request{};
  request.iSubItem = column;
  request.pszText = text;
  request.cchTextMax = 512;
  SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item),
               reinterpret_cast<LPARAM>(&request));
  return text;
}

std::vector<Row> RowsOf(HWND list) {
  std::vector<Row> rows;
  const auto count = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
  for (int item = 0; item < count; ++item)
    rows.push_back({ItemText(list, item, 0), ItemText(list, item, 1), ItemText(list, item, 2)});
  return rows;
}

std::vector<Row> RowsOf(const LargestSection& section) {
  std::vector<Row> rows;
  for (const LargestEntry& entry : section.entries)
    rows.push_back({WideFromUtf8(entry.name), WideFromUtf8(entry.size), WideFromUtf8(entry.share)});
  return rows;
}

RECT ClientOf(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return r;
}

int HeightOf(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r.bottom - r.top;
}

// The height of a list's rows, from its first.
int ItemHeight(HWND list) {
  RECT r{};
  r.left = LVIR_BOUNDS;
  SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
  return r.bottom - r.top;
}

// A folder with two nested folders and three files, one of them named in characters the ANSI
// code page may lack.
LargestItemsView SampleView() {
  LargestItemsView view;
  view.caption = "Largest items: Temp";
  view.heading = "C:\\Temp  (8.1 KB)";
  view.directories.heading = "Largest folders";
  view.directories.emptyText = "No folder in this folder takes any space.";
  view.directories.entries = {
      {false, "cache", "7.8 KB", "98.7%", "C:\\Temp\\cache"},
      {false, "cache\\thumbs", "2.9 KB", "37.0%", "C:\\Temp\\cache\\thumbs"},
  };
  view.files.heading = "Largest files";
  view.files.emptyText = "No file in this folder takes any space.";
  const std::string japanese = platform::win32::Utf8FromWide(L"\u65E5\u672C\u8A9E.txt");
  view.files.entries = {
      {true, "cache\\" + japanese, "4.9 KB", "61.7%", "C:\\Temp\\cache\\" + japanese},
      {true, "cache\\thumbs\\b.bin", "2.9 KB", "37.0%", "C:\\Temp\\cache\\thumbs\\b.bin"},
      {true, "a.log", "8 bytes", "0.1%", "C:\\Temp\\a.log"},
  };
  return view;
}

class LargestItemsWindowTest : public FakeWindowTest {
 protected:
  void TearDown() override {
    // Destroyed on the thread that made it.
    if (window_) ui().run([this] { window_.reset(); });
  }

  void open(const LargestItemsView& view) {
    ui().run([this, &view] {
      window_ = std::make_unique<LargestItemsWindow>(
          ui().hwnd(), view, [this](const LargestEntry& entry) { opened_.push_back(entry); });
    });
    hwnd = window_->hwnd();
  }
  // Another row's items in the same window.
  void show(const LargestItemsView& view) {
    ui().run([this, &view] { window_->showView(view); });
  }
  HWND control(int id) const { return GetDlgItem(hwnd, id); }
  std::vector<LargestEntry> opened() {
    std::vector<LargestEntry> copy;
    ui().run([&] { copy = opened_; });
    return copy;
  }
  bool closed() const { return !IsWindow(hwnd); }

  HWND hwnd = nullptr;

 private:
  std::unique_ptr<LargestItemsWindow> window_;
  std::vector<LargestEntry> opened_;  // on the window's thread
};

TEST_F(LargestItemsWindowTest, ListsBothSectionsLargestFirstUnderTheirHeadings) {
  const LargestItemsView view = SampleView();
  open(view);
  EXPECT_EQ(TextOf(hwnd), L"Largest items: Temp");
  EXPECT_EQ(TextOf(control(Id::headingId)), L"C:\\Temp  (8.1 KB)");
  EXPECT_EQ(TextOf(control(Id::foldersHeadingId)), L"Largest folders");
  EXPECT_EQ(TextOf(control(Id::filesHeadingId)), L"Largest files");
  EXPECT_EQ(RowsOf(control(Id::foldersListId)), RowsOf(view.directories));
  EXPECT_EQ(RowsOf(control(Id::filesListId)), RowsOf(view.files));
  // The name the code page could not hold shows whole, not as the walk carries it.
  EXPECT_EQ(ItemText(control(Id::filesListId), 0, 0), L"cache\\\u65E5\u672C\u8A9E.txt");
  EXPECT_FALSE(IsWindowVisible(control(Id::foldersEmptyId)));
  EXPECT_FALSE(IsWindowVisible(control(Id::filesEmptyId)));

  for (int listId : {Id::foldersListId, Id::filesListId}) {
    SCOPED_TRACE(listId);
    const HWND list = control(listId);
    EXPECT_TRUE(IsWindowVisible(list));
    const struct {
      const wchar_t* title;
      int format;
    } expected[] = {{L"Name", LVCFMT_LEFT}, {L"Size", LVCFMT_RIGHT}, {L"Share", LVCFMT_RIGHT}};
    for (int column = 0; column < 3; ++column) {
      wchar_t title[64] = {};
      LVCOLUMNW header{};
      header.mask = LVCF_TEXT | LVCF_FMT;
      header.pszText = title;
      header.cchTextMax = 64;
      ASSERT_TRUE(SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&header)));
      EXPECT_STREQ(title, expected[column].title);
      EXPECT_EQ(header.fmt & LVCFMT_JUSTIFYMASK, expected[column].format) << column;
    }
  }

  // A window of the program's own beside the main window: above it, without a taskbar button.
  EXPECT_EQ(GetWindow(hwnd, GW_OWNER), ui().hwnd());
  EXPECT_FALSE(GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD);
  EXPECT_TRUE(GetWindowLongW(hwnd, GWL_STYLE) & WS_THICKFRAME);
  EXPECT_FALSE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_APPWINDOW);
  EXPECT_EQ(GetForegroundWindow(), hwnd);
  // The keys start on the largest folder; the largest file is selected for when they move.
  EXPECT_EQ(ui().focus(), control(Id::foldersListId));
  for (int listId : {Id::foldersListId, Id::filesListId})
    EXPECT_EQ(SendMessageW(control(listId), LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 0);
}

TEST_F(LargestItemsWindowTest, AnEmptySectionSaysSoInPlaceOfItsList) {
  struct Case {
    const char* name;
    bool folders, files;
    int focusedListId;  // 0: the window itself
  };
  for (const Case& c :
       {Case{"no folders", false, true, Id::filesListId},
        Case{"no files", true, false, Id::foldersListId}, Case{"neither", false, false, 0}}) {
    SCOPED_TRACE(c.name);
    LargestItemsView view = SampleView();
    if (!c.folders) view.directories.entries.clear();
    if (!c.files) view.files.entries.clear();
    open(view);
    EXPECT_EQ(IsWindowVisible(control(Id::foldersListId)) != FALSE, c.folders);
    EXPECT_EQ(IsWindowVisible(control(Id::foldersEmptyId)) != FALSE, !c.folders);
    EXPECT_EQ(IsWindowVisible(control(Id::filesListId)) != FALSE, c.files);
    EXPECT_EQ(IsWindowVisible(control(Id::filesEmptyId)) != FALSE, !c.files);
    if (!c.folders) {
      EXPECT_EQ(TextOf(control(Id::foldersEmptyId)), L"No folder in this folder takes any space.");
    }
    if (!c.files) {
      EXPECT_EQ(TextOf(control(Id::filesEmptyId)), L"No file in this folder takes any space.");
    }
    EXPECT_EQ(ui().focus(), c.focusedListId ? control(c.focusedListId) : hwnd);
    // Nothing to list: the smallest height; otherwise the lists have room for ten entries.
    const int listed = c.folders ? Id::foldersListId : c.files ? Id::filesListId : 0;
    if (listed) {
      EXPECT_GE(ClientOf(control(listed)).bottom, 10 * ItemHeight(control(listed)));
    } else {
      RECT smallest{0, 0, MulDiv(300, TahomaTextHeight(96), 13),
                    MulDiv(220, TahomaTextHeight(96), 13)};
      AdjustWindowRectEx(&smallest, GetWindowLongW(hwnd, GWL_STYLE), FALSE,
                         GetWindowLongW(hwnd, GWL_EXSTYLE));
      EXPECT_EQ(HeightOf(hwnd), smallest.bottom - smallest.top);
      // Another folder's entries in the same window have their room again.
      show(SampleView());
      EXPECT_TRUE(IsWindowVisible(control(Id::foldersListId)));
      EXPECT_FALSE(IsWindowVisible(control(Id::foldersEmptyId)));
      EXPECT_GE(ClientOf(control(Id::foldersListId)).bottom,
                10 * ItemHeight(control(Id::foldersListId)));
      EXPECT_EQ(ui().focus(), control(Id::foldersListId));
    }
    // Esc closes it wherever the keys are.
    ui().pressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([this] { return closed(); }, std::chrono::seconds(5)));
  }
}

TEST_F(LargestItemsWindowTest, EscOrTheCloseBoxClosesItAndTheMainWindowHasTheKeysAgain) {
  struct Case {
    const char* name;
    void (*close)(HWND window, HWND list);
  };
  const Case cases[] = {
      // Through the message loop: the dialog manager turns it into IDCANCEL.
      {"Esc on the list",
       [](HWND, HWND list) {
         PostMessageW(list, WM_KEYDOWN, VK_ESCAPE, 1);
         PostMessageW(list, WM_KEYUP, VK_ESCAPE, 0xC0000001);
       }},
      // Straight to the list, as a loop without the dialog manager (a message box's) delivers it.
      {"Esc to the list alone",
       [](HWND, HWND list) { SendMessageW(list, WM_KEYDOWN, VK_ESCAPE, 1); }},
      {"the close box",
       [](HWND window, HWND) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open(SampleView());
    ASSERT_EQ(ui().focus(), control(Id::foldersListId));
    c.close(hwnd, control(Id::foldersListId));
    ASSERT_TRUE(WaitUntil([this] { return closed(); }, std::chrono::seconds(5)));
    EXPECT_TRUE(WaitUntil([this] { return GetForegroundWindow() == ui().hwnd(); }));
    EXPECT_TRUE(IsChild(ui().hwnd(), ui().focus()));
    EXPECT_FALSE(ui().ended());
  }
}

TEST_F(LargestItemsWindowTest, DoubleClickOrEnterOpensTheEntryTabMovesBetweenTheLists) {
  const LargestItemsView view = SampleView();
  open(view);
  const HWND folders = control(Id::foldersListId);
  const HWND files = control(Id::filesListId);

  // Enter on the entry selected when the window opened: the largest folder.
  ui().pressKey(VK_RETURN);
  ASSERT_TRUE(WaitUntil([this] { return opened().size() == 1; }));
  EXPECT_EQ(opened()[0], view.directories.entries[0]);

  ui().pressKey(VK_TAB);
  ASSERT_TRUE(WaitUntil([&] { return ui().focus() == files; }, std::chrono::seconds(2)));
  // The arrows reach the list through the dialog manager: two down from the largest file.
  ui().pressKey(VK_DOWN);
  ui().pressKey(VK_DOWN);
  ui().pressKey(VK_RETURN);
  ASSERT_TRUE(WaitUntil([this] { return opened().size() == 2; }));
  EXPECT_EQ(opened()[1], view.files.entries[2]);

  // A double-click opens the entry under the pointer, whatever is selected.
  for (const auto& [list, item, expected] : {std::tuple{folders, 1, view.directories.entries[1]},
                                             std::tuple{files, 0, view.files.entries[0]}}) {
    const std::size_t before = opened().size();
    DoubleClickItem(list, item);
    ASSERT_EQ(opened().size(), before + 1);
    EXPECT_EQ(opened().back(), expected);
  }
  // Below the last entry: nothing.
  const std::size_t before = opened().size();
  RECT client{};
  GetClientRect(folders, &client);
  const LPARAM below = MAKELPARAM(20, client.bottom - 3);
  SendMessageW(folders, WM_LBUTTONDBLCLK, MK_LBUTTON, below);
  SendMessageW(folders, WM_LBUTTONUP, 0, below);
  EXPECT_EQ(opened().size(), before);
  EXPECT_FALSE(closed());
}

RECT PlaceIn(HWND control, HWND window) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The lists fill the window's width and share its height; Size and Share keep their widths and
// Name takes the rest, at every size and resolution.
TEST_F(LargestItemsWindowTest, SizesAndResolutionsKeepTheListsFillingTheWindow) {
  ASSERT_EQ(TahomaTextHeight(96), 13) << "Tahoma is missing from the prefix";
  open(SampleView());
  const HWND folders = control(Id::foldersListId);
  const HWND files = control(Id::filesListId);
  const auto checkLayout = [&](int textHeight) {
    const RECT client = ClientOf(hwnd);
    const RECT upper = PlaceIn(folders, hwnd);
    const RECT lower = PlaceIn(files, hwnd);
    EXPECT_EQ(upper.left, client.right - upper.right) << "the same margin on both sides";
    EXPECT_EQ(lower.left, upper.left);
    EXPECT_EQ(lower.right, upper.right);
    EXPECT_GT(lower.top, PlaceIn(control(Id::filesHeadingId), hwnd).bottom - 1);
    EXPECT_GT(PlaceIn(control(Id::filesHeadingId), hwnd).top, upper.bottom - 1);
    EXPECT_EQ(client.bottom - lower.bottom, upper.left) << "the margin at the bottom";
    EXPECT_LE(std::abs((upper.bottom - upper.top) - (lower.bottom - lower.top)), 1);
    for (HWND list : {folders, files}) {
      const auto width = [list](int column) {
        return static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
      };
      EXPECT_EQ(width(1), MulDiv(80, textHeight, 13));
      EXPECT_EQ(width(2), MulDiv(56, textHeight, 13));
      EXPECT_EQ(width(0) + width(1) + width(2), ClientOf(list).right);
    }
  };

  for (int dpi : {144, 96}) {
    SCOPED_TRACE(dpi);
    const int textHeight = TahomaTextHeight(dpi);
    RECT suggested{60, 50, 60 + MulDiv(500, dpi, 96), 50 + MulDiv(500, dpi, 96)};
    SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    EXPECT_TRUE(EqualRect(&outer, &suggested));
    EXPECT_EQ(FontHeightOf(folders), -MulDiv(11, dpi, 96));
    EXPECT_EQ(FontHeightOf(control(Id::headingId)), -MulDiv(11, dpi, 96));
    checkLayout(textHeight);

    // The smallest size grows with the resolution.
    SetWindowPos(hwnd, nullptr, 0, 0, 50, 50, SWP_NOMOVE | SWP_NOZORDER);
    RECT smallest{0, 0, MulDiv(300, textHeight, 13), MulDiv(220, textHeight, 13)};
    AdjustWindowRectEx(&smallest, GetWindowLongW(hwnd, GWL_STYLE), FALSE,
                       GetWindowLongW(hwnd, GWL_EXSTYLE));
    GetWindowRect(hwnd, &outer);
    EXPECT_EQ(outer.right - outer.left, smallest.right - smallest.left);
    EXPECT_EQ(outer.bottom - outer.top, smallest.bottom - smallest.top);
    checkLayout(textHeight);

    SetWindowPos(hwnd, nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
    checkLayout(textHeight);
  }
}

}  // namespace
}  // namespace tarnwick::ui::win32::testing
