/*
 * Builds the main window and its controls, then the bridge that wakes the window for the survey's
 * thread, the progress timer and finally the logic, which needs both. Window messages are turned
 * into calls of the logic, and the logic draws back through the MainWindowView members here. Each
 * tool window a row opens is wrapped with a closure that refills it from the logic when a later
 * run finishes. `lastFocus_` carries the focused control across deactivation, and `updatingList_`
 * marks check-box changes made by the window itself, so the list notifications neither veto nor
 * report them.
 */
#include "ui/win32/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <functional>

#include "platform/win32/win32_platform.h"
#include "ui/largest_items_view.h"
#include "ui/win32/checked.h"
#include "ui/win32/failure_box.h"
#include "ui/win32/history_window.h"
#include "ui/win32/largest_items_window.h"
#include "ui/win32/map_window.h"

namespace tarnwick::ui::win32 {

namespace {

// WS_CLIPCHILDREN keeps the panel bevels drawn in WM_PAINT from painting over the controls.
constexpr DWORD WindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// Compared with the timer's id in WM_TIMER, so other timers are left alone.
constexpr UINT_PTR ProgressTimer = 1;

// The control identifier of a toolbar button: 101 for "btn1".
int ButtonId(const ToolbarButton& entry) { return 100 + (entry.name[3] - '0'); }

const WindowClass MainWindowClass{MainWindow::ClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS,
                                  reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), true};

// A window of a row as the logic keeps it: the window, and how it shows what a later run found.
class ToolRowWindow : public RowWindow {
 public:
  // The refresh closure holds a plain pointer to the same window this object owns, so it stays
  // valid while this object lives.
  ToolRowWindow(std::unique_ptr<ToolWindow> window, std::function<void()> refresh)
      : window_(std::move(window)), refresh_(std::move(refresh)) {}
  bool isOpen() const override { return window_->alive(); }
  void bringToFront() override { window_->activate(); }
  void refresh() override { refresh_(); }
  void close() override { window_->close(); }
  void followOwner(bool ownerMinimised) override { window_->followOwner(ownerMinimised); }

 private:
  std::unique_ptr<ToolWindow> window_;
  std::function<void()> refresh_;
};

}  // namespace

// Each button gets its entry and the identifier its name gives, 101 to 107; the handles and icons
// come later in createControls and applyFonts.
MainWindow::MainWindow(platform::Platform& platform)
    : buttons_{{
          {ToolbarButtons[0], ButtonId(ToolbarButtons[0]), nullptr, {}},
          {ToolbarButtons[1], ButtonId(ToolbarButtons[1]), nullptr, {}},
          {ToolbarButtons[2], ButtonId(ToolbarButtons[2]), nullptr, {}},
          {ToolbarButtons[3], ButtonId(ToolbarButtons[3]), nullptr, {}},
          {ToolbarButtons[4], ButtonId(ToolbarButtons[4]), nullptr, {}},
          {ToolbarButtons[5], ButtonId(ToolbarButtons[5]), nullptr, {}},
          {ToolbarButtons[6], ButtonId(ToolbarButtons[6]), nullptr, {}},
      }} {
  // There is no window yet to ask, so the screen's resolution sizes the first fonts and the scale.
  const int dpi = ScreenDpi();
  font_ = MakeWindowFont(dpi);
  scale_ = DisplayScale(font_.textHeight);
  statusFont_ = MakeStatusFont(dpi);

  // Placed when it is first shown.
  const RECT outer =
      OuterRect(scale_(DesignClientWidth), scale_(DesignClientHeight), WindowStyle, 0);
  create(MainWindowClass, 0, platform::win32::WideFromAnsi(WindowCaption).c_str(), WindowStyle,
         outer, nullptr, "Creating the main window");
  createControls();
  // Needs the window handle: tasks from the survey's thread are posted to it as SurveyWakeMessage.
  windowThread_ = std::make_unique<Win32WindowThread>(hwnd(), SurveyWakeMessage);
  sampler_ = std::make_unique<Win32RepeatingTimer>(hwnd(), ProgressTimer);
  // Made last, as it takes the view, the window thread and the timer.
  logic_ = std::make_unique<MainWindowLogic>(platform, static_cast<MainWindowView&>(*this),
                                             *windowThread_, *sampler_);
  logic_->FormCreate();
  // The WM_SIZE sent while creating found no list and placed nothing, so the controls are placed
  // here.
  layout();
  // Restored by `show`, so the first show puts the focus on the first button.
  lastFocus_ = buttonById(btn1Id)->hwnd;
}

MainWindow::~MainWindow() {
  // The run's thread writes the rows; it must be gone before they are.
  logic_.reset();
  // Destroyed by its owner, not closed: the message loop (or a failure box's) goes on, as the
  // base destroys the window without its last messages reaching this object.
}

void MainWindow::onDpiChanged(int dpi, const RECT& suggested) {
  // The controls take the new fonts before the old ones go.
  WindowFont oldFont = std::move(font_);
  OwnedFont oldStatusFont = std::move(statusFont_);
  font_ = MakeWindowFont(dpi);
  scale_ = DisplayScale(font_.textHeight);
  statusFont_ = MakeStatusFont(dpi);
  applyFonts();
  moveTo(suggested);
  // A window of the same size has had no WM_SIZE: the controls move here all the same.
  layout();
  InvalidateRect(hwnd(), nullptr, TRUE);
}

// The seven buttons first, then the list.
std::vector<HintedControl> MainWindow::hintedControls() const {
  std::vector<HintedControl> controls;
  for (const Button& button : buttons_) controls.push_back({button.hwnd, button.entry.hint});
  controls.push_back({lv1_->hwnd(), ListHint});
  return controls;
}

void MainWindow::show(platform::ShowCommand command) {
  const Rect desktop =
      Rect::fromSize(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                     GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
  RECT outer{};
  GetWindowRect(hwnd(), &outer);
  // Centred at the window's current outer size; SWP_NOSIZE keeps that size.
  const Point place = DesktopCenter(desktop, {outer.right - outer.left, outer.bottom - outer.top});
  SetWindowPos(hwnd(), nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  switch (command) {
    case platform::ShowCommand::Maximized:
      ShowWindow(hwnd(), SW_SHOWMAXIMIZED);
      break;
    case platform::ShowCommand::Minimized:
      // Shown without activation, so the focus check below does not set the focus.
      ShowWindow(hwnd(), SW_SHOWMINNOACTIVE);
      break;
    default:
      ShowWindow(hwnd(), SW_SHOWNORMAL);
  }
  UpdateWindow(hwnd());
  if (GetActiveWindow() == hwnd()) SetFocus(lastFocus_);
}

// ---- Messages ------------------------------------------------------------------------------

LRESULT MainWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      // Runs before the logic exists, during create, hence the check.
      if (logic_) logic_->ownerMinimised(wParam == SIZE_MINIMIZED);
      layout();
      return 0;
    case WM_PAINT:
      paintPanels();
      return 0;
    case WM_GETMINMAXINFO: {
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
      // Scaled from its size at 96 dpi, so the limit follows the monitor's resolution.
      limits->ptMinTrackSize = {scale_(MinimumOuterWidth), scale_(MinimumOuterHeight)};
      return 0;
    }
    case WM_COMMAND:
      onCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY:
      // Only the list's notifications are answered; the rest give 0.
      return onNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_CONTEXTMENU:
      // The list hands up the menu requests it does not answer itself.
      if (reinterpret_cast<HWND>(wParam) == lv1_->hwnd()) {
        Guarded([this, lParam] { lv1ContextPopup(lParam); });
        return 0;
      }
      break;
    case WM_DRAWITEM:
      onDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      // WM_DRAWITEM expects TRUE once the item is drawn.
      return TRUE;
    case WM_ACTIVATE:
      // The focus returns to the control that had it when the window was last left.
      if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        // Only a control of this window is remembered, never a focus in another window.
        if (focus && IsChild(hwnd(), focus)) lastFocus_ = focus;
      } else if (!HIWORD(wParam) && lastFocus_) {
        SetFocus(lastFocus_);
        return 0;
      }
      break;
    case WM_SETFOCUS:
      if (lastFocus_) SetFocus(lastFocus_);
      return 0;
    case WM_TIMER:
      // Other timer ids are ignored.
      if (sampler_ && wParam == sampler_->id()) sampler_->tick();
      return 0;
    case SurveyWakeMessage:
      // The posted tasks run here, on the window's thread.
      if (windowThread_) windowThread_->runPending();
      return 0;
    case WM_SETTINGCHANGE:
      // A null area is skipped; the message still goes on to the default handling.
      if (lParam) onSettingChange(reinterpret_cast<const wchar_t*>(lParam));
      break;
    case WM_DPICHANGED:
      // The high word is the new vertical resolution.
      onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_CLOSE:
      onClose();
      return 0;
    case WM_QUERYENDSESSION:
      // Nothing is saved, so the program agrees to end at once.
      return TRUE;
    case WM_ENDSESSION:
      // Zero when the session does not end after all; nothing is done then.
      if (wParam) {
        if (logic_) logic_->endSession();
        if (hwnd()) DestroyWindow(hwnd());
      }
      return 0;
    case WM_DESTROY:
      // Ends the message loop when the window is destroyed while this object still takes its
      // messages.
      PostQuitMessage(0);
      return 0;
  }
  return defaultHandling(message, wParam, lParam);
}

MainWindow::Button* MainWindow::buttonById(int id) {
  for (Button& button : buttons_)
    if (button.id == id) return &button;
  return nullptr;
}

void MainWindow::onCommand(int id, int code) {
  if (id == IDCANCEL) {
    // Esc, through the dialog manager: it stops a run and does nothing else.
    logic_->escape();
    return;
  }
  const Button* button = buttonById(id);
  // Other button notifications, such as focus changes, do nothing.
  if (button && code == BN_CLICKED) logic_->run(CommandOf(button->entry));
}

LRESULT MainWindow::onNotify(const NMHDR& header) {
  if (header.idFrom != static_cast<UINT_PTR>(lv1Id)) return 0;
  switch (header.code) {
    case NM_DBLCLK:
      logic_->run(Command::OpenFolder);
      return 0;
    case LVN_ITEMCHANGING: {
      // The rows belong to the run while it lasts: the user's ticks wait for its end.
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      // TRUE vetoes the change: a user's tick during a run is refused, while the window's own
      // updates always pass.
      return CheckChangeOf(change) && surveyRunning() && !updatingList_ ? TRUE : FALSE;
    }
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      const auto ticked = CheckChangeOf(change);
      // An item of -1 stands for all items and is not passed on as a row.
      if (ticked && !updatingList_ && change.iItem >= 0)
        logic_->tick(static_cast<std::size_t>(change.iItem), *ticked);
      return 0;
    }
  }
  return 0;
}

void MainWindow::onClose() {
  // The logic may refuse, leaving the window open.
  if (logic_->closeAsked()) DestroyWindow(hwnd());
}

void MainWindow::onSettingChange(const wchar_t* area) {
  // "intl" is the area named when the regional settings change.
  if (lstrcmpiW(area, L"intl") == 0) logic_->regionalSettingsChanged();
}

void MainWindow::showStatus(const std::string& text) {
  const std::wstring wide = platform::win32::DisplayWide(text);
  // SB_SIMPLEID, as the status bar was put in simple mode.
  SendMessageW(stat1_, SB_SETTEXTW, SB_SIMPLEID, reinterpret_cast<LPARAM>(wide.c_str()));
}

void MainWindow::showNewRows() {
  // Marks the check boxes set below as the window's own, so they are neither vetoed nor reported
  // as ticks.
  updatingList_ = true;
  lv1_->createRows(logic_->folderList().rows());
  updatingList_ = false;
}

void MainWindow::showRows(std::size_t first, std::size_t last) {
  updatingList_ = true;
  // `last` is inclusive and clipped to the rows: first 3, last 10 with 5 rows shows rows 3 and 4.
  for (std::size_t index = first; index <= last && index < logic_->folderList().rows().size();
       ++index)
    lv1_->showRow(index, logic_->shownRow(index));
  updatingList_ = false;
}

std::optional<std::size_t> MainWindow::selectedRow() const { return lv1_->selectedRow(); }

void MainWindow::closeWindow() { SendMessageA(hwnd(), WM_CLOSE, 0, 0); }

void MainWindow::showFailure(const std::exception& failure) { ShowFailure(failure); }

std::unique_ptr<RowWindow> MainWindow::openRowWindow(RowWindowKind kind, std::size_t row) {
  MainWindowLogic& logic = *logic_;
  switch (kind) {
    case RowWindowKind::LargestItems: {
      auto window = std::make_unique<LargestItemsWindow>(
          hwnd(), logic.largestItemsView(row), [&logic](const LargestEntry& entry) {
            OpenLargestEntry(entry, logic.platform(), logic.launcher());
          });
      return std::make_unique<ToolRowWindow>(
          std::move(window),
          [shown = window.get(), &logic, row] { shown->refill(logic.largestItemsView(row)); });
    }
    case RowWindowKind::Map: {
      const FolderList& list = logic.folderList();
      auto window = std::make_unique<MapWindow>(
          hwnd(), list.rows()[row].Caption, list.map(row), logic.earlierSizes(row),
          list.regionalSettings().decimalSeparator, [&logic](const std::string& folder) {
            OpenMapFolder(folder, logic.platform(), logic.launcher());
          });
      return std::make_unique<ToolRowWindow>(
          std::move(window), [shown = window.get(), &logic, row] {
            shown->showMap(logic.folderList().map(row), logic.earlierSizes(row));
          });
    }
    case RowWindowKind::History: {
      auto window = std::make_unique<HistoryWindow>(
          hwnd(), logic.platform(), logic.historyView(row), logic.folderList().regionalSettings());
      return std::make_unique<ToolRowWindow>(
          std::move(window), [shown = window.get(), &logic, row] {
            shown->refill(logic.historyView(row), logic.folderList().regionalSettings());
          });
    }
  }
  // Reached only for a kind outside the enumeration.
  return nullptr;
}

void MainWindow::lv1ContextPopup(LPARAM place) {
  std::optional<std::size_t> row;
  POINT at{GET_X_LPARAM(place), GET_Y_LPARAM(place)};
  // From the keyboard both coordinates are -1, whether the system widens the -1 or not.
  if (at.x == -1 && at.y == -1) {
    row = lv1_->selectedRow();
    if (row) at = lv1_->menuPlace(*row);
  } else {
    // A right-click off the rows finds no row, and no menu opens.
    row = lv1_->rowAt(at);
  }
  if (!row) return;
  OwnedMenu menu(Checked(CreatePopupMenu(), "Creating the list's menu"));
  const std::vector<MenuEntry> entries = logic_->contextMenu(*row);
  for (std::size_t index = 0; index < entries.size(); ++index)
    Checked(AppendMenuA(menu.get(), MF_STRING | (entries[index].enabled ? MF_ENABLED : MF_GRAYED),
                        mnuFirstId + index, entries[index].text.c_str()),
            "Adding to the list's menu");
  const auto chosen =
      TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd(), nullptr);
  if (chosen >= mnuFirstId)
    logic_->contextCommand(static_cast<std::size_t>(chosen - mnuFirstId), *row);
}

}  // namespace tarnwick::ui::win32
