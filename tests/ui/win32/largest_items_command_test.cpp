// The list's context menu on the real window over a fake system: "Largest items..." on a surveyed
// row opens the window of that row's largest folders and files, whose entries reach the shell.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/folder_catalogue.h"
#include "core/size_text.h"
#include "tests/support/next_second.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/win32/window_test.h"
#include "tests/ui/win32/window_test_support.h"
#include "ui/largest_items_view.h"
#include "ui/main_window_logic.h"
#include "ui/win32/history_window.h"
#include "ui/win32/largest_items_window.h"
#include "ui/win32/map_window.h"

namespace tarnwick::ui::win32::testing {
namespace {

using Id = MainWindow::ControlId;
using ItemId = LargestItemsWindow::ControlId;

// The thread's visible top-level windows of a class: other programs on the display have theirs.
std::vector<HWND> WindowsOf(DWORD thread, const wchar_t* className) {
  struct Search {
    const wchar_t* className;
    std::vector<HWND> found;
  } search{className, {}};
  EnumThreadWindows(
      thread,
      [](HWND window, LPARAM state) {
        auto& search = *reinterpret_cast<Search*>(state);
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (std::wstring(name) == search.className && IsWindowVisible(window))
          search.found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// An open popup menu of the thread, if any.
HWND OpenMenuOf(DWORD thread) {
  const std::vector<HWND> menus = WindowsOf(thread, L"#32768");
  return menus.empty() ? nullptr : menus.front();
}

// The texts of the row's menu, in its order.
std::vector<std::string> MenuTexts() {
  std::vector<std::string> texts;
  for (const RowCommand& command : RowCommands) texts.emplace_back(command.text);
  return texts;
}

struct MenuSeen {
  HWND window = nullptr;
  std::vector<std::string> items;
  std::vector<bool> greyed;
};

std::optional<MenuSeen> WaitForMenu(DWORD thread, std::chrono::milliseconds timeout) {
  MenuSeen seen;
  if (!WaitUntil([&] { return (seen.window = OpenMenuOf(thread)) != nullptr; }, timeout))
    return std::nullopt;
  const auto menu = reinterpret_cast<HMENU>(SendMessageW(seen.window, MN_GETHMENU, 0, 0));
  for (int item = 0; item < GetMenuItemCount(menu); ++item) {
    char text[128] = {};
    GetMenuStringA(menu, static_cast<UINT>(item), text, sizeof text, MF_BYPOSITION);
    seen.items.push_back(text);
    seen.greyed.push_back((GetMenuState(menu, static_cast<UINT>(item), MF_BYPOSITION) &
                           (MF_GRAYED | MF_DISABLED)) != 0);
  }
  return seen;
}

// Keys to an open menu: its own loop takes them from the thread's queue.
void PressInMenu(const MenuSeen& menu, std::initializer_list<WPARAM> keys) {
  for (WPARAM key : keys) {
    PostMessageW(menu.window, WM_KEYDOWN, key, 1);
    PostMessageW(menu.window, WM_KEYUP, key, 0xC0000001);
  }
}

std::string TextOf(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

std::vector<std::string> RowsOf(HWND list, int columns = 3) {
  std::vector<std::string> rows;
  const auto count = SendMessageA(list, LVM_GETITEMCOUNT, 0, 0);
  for (int item = 0; item < count; ++item) {
    std::string row;
    for (int column = 0; column < columns; ++column) {
      char text[256] = {};
      LVITEMA request{};
      request.iSubItem = column;
      request.pszText = text;
      request.cchTextMax = sizeof text;
      SendMessageA(list, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(&request));
      row += (column ? " | " : "") + std::string(text);
    }
    rows.push_back(row);
  }
  return rows;
}

constexpr int Row = 7;

// Row 7's folder /t/r07 holds, besides its 8-byte "data", two folders, one nested in the other,
// and a small one: 8,108 bytes in all.
class LargestItemsCommandTest : public FakeWindowTest {
 protected:
  LargestItemsCommandTest() {
    platform::FakeNode& folder = fake->tree->children["r07"];
    folder.children["big"].files["a.bin"] = 5000;
    folder.children["big"].children["inner"].files["b.bin"] = 3000;
    folder.children["small"].files["c"] = 100;
  }
  void tick(int row, bool on) {
    LVITEMA state{};
    state.stateMask = LVIS_STATEIMAGEMASK;
    state.state = INDEXTOSTATEIMAGEMASK(on ? 2 : 1);
    SendMessageA(ui().control(Id::lv1Id), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
  }
  RECT rowBounds(int row) {
    const HWND list = ui().control(Id::lv1Id);
    SendMessageA(list, LVM_ENSUREVISIBLE, row, FALSE);
    RECT bounds{};
    bounds.left = LVIR_LABEL;
    SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds));
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
  }
  // A right-click as the list hands it on: the menu request at a point of the screen.
  void rightClickAt(POINT screen) {
    const HWND list = ui().control(Id::lv1Id);
    PostMessageA(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list),
                 MAKELPARAM(screen.x, screen.y));
  }
  // The context-menu key or Shift+F10: the system's menu request without a point, both
  // coordinates -1; Wine widens it to the whole parameter, a 64-bit Windows may not.
  static constexpr LPARAM Keyboard = -1;
  static constexpr LPARAM NarrowKeyboard = static_cast<LPARAM>(0xFFFFFFFFu);
  void menuKey(LPARAM place = Keyboard) {
    const HWND list = ui().control(Id::lv1Id);
    PostMessageA(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), place);
  }
  void select(int row) {
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(ui().control(Id::lv1Id), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
  }
  std::vector<HWND> largestItemsWindows() {
    return WindowsOf(ui().threadId(), LargestItemsWindow::ClassName);
  }
  HWND largestItemsWindow() {
    std::vector<HWND> found;
    WaitUntil([&] { return !(found = largestItemsWindows()).empty(); }, std::chrono::seconds(5));
    return found.empty() ? nullptr : found.front();
  }
  std::optional<MenuSeen> menu(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    return WaitForMenu(ui().threadId(), timeout);
  }
  // Surveys the row alone, right-clicks it and takes the command; the window it opened.
  HWND openLargestItemsOf(int row) {
    tick(row, true);
    ui().clickAndWait(Id::btn1Id);
    rightClickAt(CentreOf(rowBounds(row)));
    const auto seen = menu();
    if (!seen) return nullptr;
    EXPECT_EQ(seen->items, MenuTexts());
    EXPECT_FALSE(seen->greyed[0]);
    PressInMenu(*seen, {VK_DOWN, VK_RETURN});
    return largestItemsWindow();
  }
  // The same with "Map...": the map window, once its picture is painted.
  HWND openMapOf(int row) {
    tick(row, true);
    ui().clickAndWait(Id::btn1Id);
    rightClickAt(CentreOf(rowBounds(row)));
    const auto seen = menu();
    if (!seen) return nullptr;
    EXPECT_FALSE(seen->greyed.at(1));
    PressInMenu(*seen, {VK_DOWN, VK_DOWN, VK_RETURN});
    std::vector<HWND> found;
    WaitUntil([&] { return !(found = WindowsOf(ui().threadId(), MapWindow::ClassName)).empty(); },
              std::chrono::seconds(5));
    return found.empty() ? nullptr : found.front();
  }
  // Runs `task` with the map window's object, on its thread.
  void withMap(HWND window, const std::function<void(MapWindow&)>& task) {
    ui().run([&] {
      auto* base = reinterpret_cast<WindowBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
      auto* map = dynamic_cast<MapWindow*>(base);
      ASSERT_NE(map, nullptr);
      task(*map);
    });
  }
  // The screen point at the centre of the shown directory's tile of that name.
  POINT tileCentre(HWND window, const std::string& name) {
    POINT at{-1, -1};
    withMap(window, [&](MapWindow& map) {
      for (const MapTile& tile : map.view().layout().tiles)
        if (tile.depth == 1 && TileName(map.view().map(), tile) == name) {
          const Rect r = tile.rect.pixels();
          at = {map.mapArea().left + (r.left + r.right) / 2,
                map.mapArea().top + (r.top + r.bottom) / 2};
        }
    });
    EXPECT_NE(at.x, -1) << name;
    return ToScreen(window, at);
  }
  std::vector<std::string> breadcrumbOf(HWND window) {
    std::vector<std::string> way;
    withMap(window, [&](MapWindow& map) {
      for (const MapView::Crumb& crumb : map.view().breadcrumb()) way.push_back(crumb.text);
    });
    return way;
  }
};

TEST_F(LargestItemsCommandTest, RightClickOnASurveyedRowOpensItsLargestItemsWhichReachTheShell) {
  const HWND window = openLargestItemsOf(Row);
  ASSERT_TRUE(window);
  EXPECT_EQ(GetWindow(window, GW_OWNER), ui().hwnd());
  EXPECT_EQ(TextOf(window), "Largest items: " + std::string(FolderCatalogue[Row].Caption));
  const auto size = [](std::uint64_t bytes) { return SizeToText(bytes, '.'); };
  EXPECT_EQ(TextOf(GetDlgItem(window, ItemId::headingId)), "/t/r07  (" + size(8108) + ")");
  EXPECT_EQ(RowsOf(GetDlgItem(window, ItemId::foldersListId)),
            (std::vector<std::string>{"big | " + size(8000) + " | 98.7%",
                                      "big/inner | " + size(3000) + " | 37.0%",
                                      "small | " + size(100) + " | 1.2%"}));
  EXPECT_EQ(
      RowsOf(GetDlgItem(window, ItemId::filesListId)),
      (std::vector<std::string>{
          "big/a.bin | " + size(5000) + " | 61.7%", "big/inner/b.bin | " + size(3000) + " | 37.0%",
          "small/c | " + size(100) + " | 1.2%", "data | " + size(8) + " | 0.1%"}));

  // A folder opens itself, a file its folder, with the main list's launcher.
  DoubleClickItem(GetDlgItem(window, ItemId::foldersListId), 1);
  DoubleClickItem(GetDlgItem(window, ItemId::filesListId), 2);
  DoubleClickItem(GetDlgItem(window, ItemId::filesListId), 3);
  ASSERT_EQ(fake->shellRequests.size(), 3u);
  EXPECT_EQ(fake->shellRequests[0].file, "/t/r07/big/inner");
  EXPECT_EQ(fake->shellRequests[1].file, "/t/r07/small");
  EXPECT_EQ(fake->shellRequests[2].file, "/t/r07");
  for (const auto& request : fake->shellRequests) EXPECT_EQ(request.verb, "Explore");

  // A folder gone since the survey: nothing.
  fake->tree->children["r07"].children.erase("small");
  DoubleClickItem(GetDlgItem(window, ItemId::foldersListId), 2);
  EXPECT_EQ(fake->shellRequests.size(), 3u);

  // The command on another row opens a window of its own beside the first, so that the two can
  // be compared; on the first row again it brings that window back instead of a second one.
  tick(Row + 1, true);
  ui().clickAndWait(Id::btn1Id);
  select(Row + 1);
  menuKey();
  const auto again = menu();
  ASSERT_TRUE(again);
  PressInMenu(*again, {VK_DOWN, VK_RETURN});
  ASSERT_TRUE(WaitUntil([&] { return largestItemsWindows().size() == 2; }));
  HWND other = nullptr;
  for (HWND found : largestItemsWindows())
    if (found != window) other = found;
  ASSERT_TRUE(other);
  EXPECT_EQ(TextOf(other), "Largest items: " + std::string(FolderCatalogue[Row + 1].Caption));
  EXPECT_EQ(TextOf(window), "Largest items: " + std::string(FolderCatalogue[Row].Caption));
  EXPECT_EQ(RowsOf(GetDlgItem(other, ItemId::filesListId)),
            std::vector<std::string>{"data | " + size(9) + " | 100%"});
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(other, ItemId::foldersListId)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(other, ItemId::foldersEmptyId)));

  rightClickAt(CentreOf(rowBounds(Row)));
  const auto first = menu();
  ASSERT_TRUE(first);
  PressInMenu(*first, {VK_DOWN, VK_RETURN});
  ASSERT_TRUE(WaitUntil([&] {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(ui().threadId(), &info);
    return info.hwndActive == window;
  }));
  EXPECT_EQ(largestItemsWindows().size(), 2u);
}

// After each run the window shows what the run found for its row, leaving the keys where the user
// has them; after a run that takes the command from the row it closes.
TEST_F(LargestItemsCommandTest, TheWindowFollowsTheRunsOfItsRow) {
  const HWND window = openLargestItemsOf(Row);
  ASSERT_TRUE(window);
  const auto size = [](std::uint64_t bytes) { return SizeToText(bytes, '.'); };
  const auto active = [this] {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(ui().threadId(), &info);
    return info.hwndActive;
  };
  ui().run([this] { SetActiveWindow(ui().hwnd()); });
  ASSERT_EQ(active(), ui().hwnd());

  fake->tree->children["r07"].files["huge.bin"] = 20000;
  ui().clickAndWait(Id::btn1Id);
  ASSERT_TRUE(WaitUntil([&] {
    return TextOf(GetDlgItem(window, ItemId::headingId)) == "/t/r07  (" + size(28108) + ")";
  }));
  const std::vector<std::string> files = RowsOf(GetDlgItem(window, ItemId::filesListId));
  ASSERT_EQ(files.size(), 5u);
  EXPECT_EQ(files.front(), "huge.bin | " + size(20000) + " | 71.2%");
  EXPECT_EQ(RowsOf(GetDlgItem(window, ItemId::foldersListId)).front(),
            "big | " + size(8000) + " | 28.5%");
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(active(), ui().hwnd());

  ui().clickAndWait(Id::btn7Id);  // Clear
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(window); }, std::chrono::seconds(5)));
}

// The command is there on every row that holds an item; it is greyed where the row cannot show
// its largest items.
TEST_F(LargestItemsCommandTest, TheMenuGreysTheCommandWhereTheRowHasNothingToShow) {
  tick(Row, true);
  ui().clickAndWait(Id::btn1Id);
  tick(Row - 1, true);  // ticked after the survey
  struct Case {
    const char* name;
    int row;
    LPARAM keyboard;  // 0: the mouse
    bool greyed;
  };
  for (const Case& c : {Case{"surveyed, from the keyboard", Row, Keyboard, false},
                        Case{"never ticked", Row + 1, 0, true},
                        Case{"ticked, not surveyed", Row - 1, NarrowKeyboard, true}}) {
    SCOPED_TRACE(c.name);
    const RECT bounds = rowBounds(c.row);
    if (c.keyboard) {
      select(c.row);
      menuKey(c.keyboard);
    } else {
      rightClickAt(CentreOf(bounds));
    }
    const auto seen = menu();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->items, MenuTexts());
    EXPECT_EQ(seen->greyed, (std::vector<bool>{c.greyed, c.greyed, true}));
    if (c.keyboard) {
      // At the selected row, below the start of its caption.
      RECT place{};
      GetWindowRect(seen->window, &place);
      EXPECT_EQ(place.left, bounds.left);
      EXPECT_EQ(place.top, bounds.bottom);
    }
    PressInMenu(*seen, {VK_ESCAPE});
    ASSERT_TRUE(WaitUntil([&] { return !OpenMenuOf(ui().threadId()); }));
    EXPECT_TRUE(largestItemsWindows().empty());
  }

  // Surveyed, then unticked: greyed as the double-click does nothing there.
  tick(Row, false);
  rightClickAt(CentreOf(rowBounds(Row)));
  const auto unticked = menu();
  ASSERT_TRUE(unticked);
  EXPECT_EQ(unticked->greyed, (std::vector<bool>{true, true, true}));
  PressInMenu(*unticked, {VK_ESCAPE});
  ASSERT_TRUE(WaitUntil([&] { return !OpenMenuOf(ui().threadId()); }));

  // From the keyboard with no row selected: no menu.
  LVITEMA none{};
  none.stateMask = LVIS_SELECTED;
  SendMessageA(ui().control(Id::lv1Id), LVM_SETITEMSTATE, WPARAM(-1),
               reinterpret_cast<LPARAM>(&none));
  menuKey();
  EXPECT_FALSE(menu(std::chrono::milliseconds(500)));
}

TEST_F(LargestItemsCommandTest, TheWindowGoesWithTheMainWindowWhenItIsMinimisedOrClosed) {
  const HWND window = openLargestItemsOf(Row);
  ASSERT_TRUE(window);

  ShowWindow(ui().hwnd(), SW_MINIMIZE);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(window); }, std::chrono::seconds(5)));
  ShowWindow(ui().hwnd(), SW_RESTORE);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(window) != FALSE; }, std::chrono::seconds(5)));

  PostMessageA(ui().hwnd(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([this] { return ui().ended(); }, std::chrono::seconds(5)));
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(LargestItemsCommandTest, TheCommandIsGreyedWhileARunLasts) {
  tick(Row, true);
  ui().clickAndWait(Id::btn1Id);
  // The next run waits at the last row's folder until the menu has been seen.
  std::atomic<bool> release{false};
  fake->onList = [&release](const std::string& path) {
    if (path == RowFolder(28))
      while (!release) Sleep(1);
  };
  tick(28, true);
  ui().click(Id::btn1Id);
  ASSERT_TRUE(ui().surveyRunning());
  rightClickAt(CentreOf(rowBounds(Row)));
  const auto seen = menu();
  release = true;
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->greyed, (std::vector<bool>{true, true, true}));
  PressInMenu(*seen, {VK_DOWN, VK_RETURN});
  ASSERT_TRUE(WaitUntil([&] { return !OpenMenuOf(ui().threadId()); }));
  ASSERT_TRUE(WaitUntil([this] { return !ui().surveyRunning(); }));
  fake->onList = nullptr;
  Sleep(100);
  EXPECT_TRUE(largestItemsWindows().empty());
}

// "Map..." opens the row's map: the tile under the mouse is told below it, a click goes into a
// directory, Backspace or the breadcrumb back up, a double-click or Enter opens a folder, the
// arrows select; it is drawn again at every size, and follows the runs of its row.
TEST_F(LargestItemsCommandTest, TheMapOfARowAnswersTheMouseAndTheKeys) {
  const HWND window = openMapOf(Row);
  ASSERT_TRUE(window);
  EXPECT_EQ(GetWindow(window, GW_OWNER), ui().hwnd());
  EXPECT_EQ(TextOf(window), "Map: " + std::string(FolderCatalogue[Row].Caption));
  const HWND pointed = GetDlgItem(window, MapWindow::pointedId);
  const auto size = [](std::uint64_t bytes) { return SizeToText(bytes, '.'); };
  const std::vector<std::string> top{"/t/r07"};
  EXPECT_EQ(breadcrumbOf(window), top);
  // Without an earlier survey the colours are by kind, and cannot be changed.
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, MapWindow::colouringId)));

  // The line below names the deepest tile under the mouse, with its size.
  MovePointer(tileCentre(window, "small"));
  EXPECT_TRUE(WaitUntil([&] { return TextOf(pointed) == "/t/r07/small/c  (" + size(100) + ")"; },
                        std::chrono::seconds(5)))
      << TextOf(pointed);

  ClickAt(tileCentre(window, "big"));
  ASSERT_TRUE(WaitUntil([&] { return breadcrumbOf(window).size() == 2; }, std::chrono::seconds(5)));
  EXPECT_EQ(breadcrumbOf(window), (std::vector<std::string>{"/t/r07", "big"}));
  EXPECT_TRUE(fake->shellRequests.empty());
  PostMessageW(window, WM_KEYDOWN, VK_BACK, 1);
  ASSERT_TRUE(WaitUntil([&] { return breadcrumbOf(window) == top; }, std::chrono::seconds(5)));

  // Into big again, then up by the breadcrumb's first part.
  ClickAt(tileCentre(window, "big"));
  ASSERT_TRUE(WaitUntil([&] { return breadcrumbOf(window).size() == 2; }, std::chrono::seconds(5)));
  RECT link{};
  withMap(window, [&](MapWindow& map) {
    ASSERT_EQ(map.crumbLinks().size(), 1u);
    link = map.crumbLinks()[0].rect;
  });
  ClickAt(ToScreen(window, CentreOf(link)));
  ASSERT_TRUE(WaitUntil([&] { return breadcrumbOf(window) == top; }, std::chrono::seconds(5)));

  // A double-click on a link goes up as a click does, and the map's next click is a click: its
  // messages come before the breadcrumb is drawn again, as when a user double-clicks quickly.
  ClickAt(tileCentre(window, "big"));
  ASSERT_TRUE(WaitUntil([&] { return breadcrumbOf(window).size() == 2; }, std::chrono::seconds(5)));
  ui().run([&] { UpdateWindow(window); });  // the breadcrumb's links are found as it is drawn
  withMap(window, [&](MapWindow& map) { link = map.crumbLinks().at(0).rect; });
  const LPARAM onLink = MAKELPARAM(CentreOf(link).x, CentreOf(link).y);
  ui().run([&] {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, onLink);
    SendMessageW(window, WM_LBUTTONUP, 0, onLink);
    SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, onLink);
    SendMessageW(window, WM_LBUTTONUP, 0, onLink);
  });
  ASSERT_TRUE(WaitUntil([&] { return breadcrumbOf(window) == top; }, std::chrono::seconds(5)));
  ClickAt(tileCentre(window, "big"));
  EXPECT_TRUE(WaitUntil([&] { return breadcrumbOf(window).size() == 2; }, std::chrono::seconds(5)))
      << "the click after a double-click on the breadcrumb was lost";
  ui().run([&] { UpdateWindow(window); });
  ClickAt(ToScreen(window, CentreOf(link)));
  ASSERT_TRUE(WaitUntil([&] { return breadcrumbOf(window) == top; }, std::chrono::seconds(5)));

  // A double-click opens the tile's folder and goes nowhere.
  const POINT small = tileCentre(window, "small");
  ClickAt(small);
  ClickAt(small);
  ASSERT_TRUE(WaitUntil([&] { return fake->shellRequests.size() == 1; }, std::chrono::seconds(5)));
  EXPECT_EQ(fake->shellRequests[0].file, "/t/r07/small");
  EXPECT_EQ(fake->shellRequests[0].verb, "Explore");
  Sleep(GetDoubleClickTime() + 200);
  EXPECT_EQ(breadcrumbOf(window), top);

  // The keys: an arrow selects the largest tile, Enter opens its folder.
  PostMessageW(window, WM_KEYDOWN, VK_RIGHT, 1);
  PostMessageW(window, WM_KEYDOWN, VK_RETURN, 1);
  ASSERT_TRUE(WaitUntil([&] { return fake->shellRequests.size() == 2; }, std::chrono::seconds(5)));
  EXPECT_EQ(fake->shellRequests[1].file, "/t/r07/big");

  // Another size: laid out and drawn again to fill it.
  SetWindowPos(window, nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
  ui().run([&] { UpdateWindow(window); });
  withMap(window, [&](MapWindow& map) {
    const RECT& area = map.mapArea();
    EXPECT_EQ(map.view().picture().width(), area.right - area.left);
    EXPECT_EQ(map.view().picture().height(), area.bottom - area.top);
    EXPECT_LT(area.right - area.left, 500);
  });

  // The next run's map is shown in the same window; Esc closes it.
  fake->tree->children["r07"].files["huge.bin"] = 20000;
  ui().clickAndWait(Id::btn1Id);
  std::uint64_t total = 0;
  withMap(window, [&](MapWindow& map) { total = map.view().map().directory(0).bytes; });
  EXPECT_EQ(total, 28108u);
  PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(window); }, std::chrono::seconds(5)));
}

// With a store that the window's Get Data records into, "History..." opens the row's history, and
// "Largest items..." shows each folder's change since the survey before.
TEST_F(LargestItemsCommandTest, TheStoreOffersHistoryAndTheChangesOfTheLargestFolders) {
  const std::string folder = tarnwick::testing::MakeTemporaryFolder("tarnwick-win32-history-");
  fake->environment["TARNWICK_HISTORY"] = folder + "\\history.sqlite3";
  ui().run([this] { ui().window().logic().recordSurveys(); });
  const HWND largest = openLargestItemsOf(Row);
  ASSERT_TRUE(largest);
  const HWND folders = GetDlgItem(largest, ItemId::foldersListId);
  EXPECT_EQ(SendMessageW(folders, LVM_GETCOLUMNWIDTH, 3, 0), 0) << "nothing recorded before";

  fake->tree->children["r07"].children["small"].files["d"] = 2048;
  tarnwick::testing::WaitForTheNextSecond();
  ui().clickAndWait(Id::btn1Id);
  const auto size = [](std::uint64_t bytes) { return SizeToText(bytes, '.'); };
  EXPECT_TRUE(WaitUntil([&] {
    return RowsOf(folders, 4) ==
           std::vector<std::string>{"big | " + size(8000) + " | 78.8% | 0 bytes",
                                    "big/inner | " + size(3000) + " | 29.5% | 0 bytes",
                                    "small | " + size(2148) + " | 21.2% | +2 KB"};
  })) << RowsOf(folders, 4).back();
  EXPECT_GT(SendMessageW(folders, LVM_GETCOLUMNWIDTH, 3, 0), 0);

  rightClickAt(CentreOf(rowBounds(Row)));
  const auto seen = menu();
  ASSERT_TRUE(seen);
  ASSERT_EQ(seen->items, MenuTexts());
  EXPECT_FALSE(seen->greyed[2]);
  PressInMenu(*seen, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});
  std::vector<HWND> history;
  ASSERT_TRUE(WaitUntil(
      [&] { return !(history = WindowsOf(ui().threadId(), HistoryWindow::ClassName)).empty(); }));
  EXPECT_EQ(TextOf(history.front()), "History: " + std::string(FolderCatalogue[Row].Caption));
  EXPECT_EQ(
      SendMessageW(GetDlgItem(history.front(), HistoryWindow::surveysId), LVM_GETITEMCOUNT, 0, 0),
      2);

  // A row whose folder was never recorded offers no history.
  rightClickAt(CentreOf(rowBounds(Row + 1)));
  const auto other = menu();
  ASSERT_TRUE(other);
  EXPECT_TRUE(other->greyed[2]);
  PressInMenu(*other, {VK_ESCAPE});
  ASSERT_TRUE(WaitUntil([&] { return !OpenMenuOf(ui().threadId()); }));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tarnwick::ui::win32::testing
