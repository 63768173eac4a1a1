/*
 * Hosts a MainWindow on a thread of its own and gives tests ways to read and drive it from theirs.
 * The constructor starts the thread and waits until the window exists or its creation has failed;
 * the thread then runs the application's message loop, which also executes tasks posted to it as
 * thread messages. Reads of controls go by SendMessageA across threads, answered by the window
 * thread's loop, while run() carries code that must touch the MainWindow object itself. The
 * destructor closes the window if the loop still runs and joins the thread.
 */
#include "tests/ui/win32/window_thread.h"

#include <gtest/gtest.h>

#include <future>

#include "tests/ui/win32/window_test_support.h"
#include "ui/win32/application.h"

namespace tarnwick::ui::win32::testing {

namespace {

// A thread message that carries a task for the window's thread.
constexpr UINT RunTaskMessage = WM_APP + 77;

// The length message's low word is the text length; one more byte holds the terminating null,
// which resize then drops.
std::string LongText(HWND window, UINT lengthMessage, UINT textMessage, WPARAM part = 0) {
  const auto length = LOWORD(SendMessageA(window, lengthMessage, part, 0));
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  SendMessageA(window, textMessage, part, reinterpret_cast<LPARAM>(text.data()));
  text.resize(length);
  return text;
}

}  // namespace

// Polls every 10 ms; false only once the deadline has passed with the condition still unmet.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Sleep(10);
  }
  return true;
}

WindowThread::WindowThread(platform::Platform& platform, platform::ShowCommand show) {
  // platform is captured by reference and must outlive the thread.
  thread_ = std::thread([this, &platform, show] { main(platform, show); });
  // main sets ready_ on success and on failure alike, so this wait ends in both cases.
  WaitUntil([this] { return ready_.load(); });
  if (!failure_.empty()) ADD_FAILURE() << "the window could not be made: " << failure_;
}

WindowThread::~WindowThread() {
  // Once the loop has ended, or when the window was never made, there is nothing to close; joining
  // then waits for main to destroy the window.
  if (hwnd_ && !ended_) PostMessageA(hwnd_, WM_CLOSE, 0, 0);
  if (thread_.joinable()) thread_.join();
}

void WindowThread::main(platform::Platform& platform, platform::ShowCommand show) {
  threadId_ = GetCurrentThreadId();
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
  // The list view and bar classes must be registered on this thread before MainWindow creates its
  // controls.
  InitCommonControlsEx(&controls);
  try {
    window_ = std::make_unique<MainWindow>(platform);
    window_->show(show);
    hwnd_ = window_->hwnd();
  } catch (const std::exception& failure) {
    failure_ = failure.what();
    ended_ = true;
    ready_ = true;
    return;
  }
  ready_ = true;
  // Thread messages (no hwnd) of RunTaskMessage carry a std::function pointer in lParam and are
  // consumed here; returning false leaves every other message to RunMessageLoop.
  exitCode_ = RunMessageLoop(hwnd_, [](MSG& message) {
    if (message.hwnd || message.message != RunTaskMessage) return false;
    (*reinterpret_cast<std::function<void()>*>(message.lParam))();
    return true;
  });
  // The window is destroyed on its own thread, before ended_ tells the destructor that the loop is
  // over.
  window_.reset();
  ended_ = true;
}

void WindowThread::run(const std::function<void()>& task) {
  std::promise<void> done;
  // wrapped lives on this stack; the caller blocks on the future until the task has run, so the
  // posted pointer stays valid.
  std::function<void()> wrapped = [&] {
    task();
    done.set_value();
  };
  auto finished = done.get_future();
  // PostThreadMessageA fails until the window thread has a message queue, so the post is retried
  // every millisecond.
  while (!PostThreadMessageA(threadId_, RunTaskMessage, 0, reinterpret_cast<LPARAM>(&wrapped)))
    Sleep(1);
  finished.wait();
}

std::string WindowThread::status() const {
  return LongText(control(MainWindow::stat1Id), SB_GETTEXTLENGTHA, SB_GETTEXTA);
}

std::string WindowThread::progress() const {
  const HWND stat1 = control(MainWindow::stat1Id);
  const HWND label = GetDlgItem(stat1, MainWindow::progress1Id);
  // A hidden label means no progress is shown, reported as an empty string.
  if (!IsWindowVisible(label)) return {};
  char text[512] = {};
  GetWindowTextA(label, text, sizeof text);
  return text;
}

std::string WindowThread::itemText(int row, int column) const {
  char buffer[1024] = {};
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = sizeof buffer;
  SendMessageA(control(MainWindow::lv1Id), LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
  return buffer;
}

bool WindowThread::itemChecked(int row) const {
  const auto state =
      SendMessageA(control(MainWindow::lv1Id), LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK);
  // State image 2 is the checked box; 1, the unchecked one, and any other state count as not
  // checked.
  return static_cast<UINT>(state) == INDEXTOSTATEIMAGEMASK(2);
}

int WindowThread::itemCount() const {
  return static_cast<int>(SendMessageA(control(MainWindow::lv1Id), LVM_GETITEMCOUNT, 0, 0));
}

HWND WindowThread::focus() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(threadId_, &info);
  return info.hwndFocus;
}

bool WindowThread::surveyRunning() {
  bool running = false;
  // window_ belongs to the window thread, so it is read there through run.
  run([&] { running = window_->surveyRunning(); });
  return running;
}

void WindowThread::click(int buttonId) const { SendMessageA(control(buttonId), BM_CLICK, 0, 0); }

void WindowThread::clickLater(int buttonId) const {
  // Posted, so it returns at once; a click that opens a modal loop does not hold up the test.
  PostMessageA(control(buttonId), BM_CLICK, 0, 0);
}

void WindowThread::clickAndWait(int buttonId) {
  click(buttonId);
  // Each poll calls run, so it waits for the window thread to answer.
  ASSERT_TRUE(WaitUntil([this] { return !surveyRunning(); })) << "button " << buttonId;
}

void WindowThread::pressKey(WPARAM key) const {
  // Keys go to the focused control, or to the main window when nothing on that thread has focus.
  const HWND target = focus() ? focus() : hwnd_;
  PostMessageA(target, WM_KEYDOWN, key, 1);
  // The key-up lParam has repeat count 1 with the previous-state and transition bits set.
  PostMessageA(target, WM_KEYUP, key, 0xC0000001);
}

void WindowThread::doubleClickRow(int row) const {
  const HWND list = control(MainWindow::lv1Id);
  LVITEMA state{};
  // The row is made selected and focused first, so the double-click lands on the row that is
  // already current, as after a real first click.
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
  DoubleClickItem(list, row);
}

}  // namespace tarnwick::ui::win32::testing
