// tarnwick.exe itself, started as a user starts it: its first show, its report beside it, its
// end, and its size at other screen resolutions.
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tarnwick/identity.h"
#include "tests/ui/win32/window_test.h"
#include "tests/ui/win32/window_test_support.h"
#include "ui/main_window_layout.h"

namespace tarnwick::ui::win32::testing {
namespace {

namespace fs = std::filesystem;
using Id = MainWindow::ControlId;

// The folder of the running test executable; the tests expect tarnwick.exe beside it, and the CLI
// check climbs two levels up from here.
fs::path ProgramFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return fs::path(path).parent_path();
}

// Reads the whole file as raw bytes, so the report's CRLF line ends come back unchanged; a file
// that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A running tarnwick.exe and its main window.
class Program {
 public:
  // A negative showCommand leaves STARTF_USESHOWWINDOW unset, so the program gets the show state
  // of a plain start; any other value is handed to the new process as its startup show state.
  explicit Program(const fs::path& exe, int showCommand = -1) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (showCommand >= 0) {
      startup.dwFlags = STARTF_USESHOWWINDOW;
      startup.wShowWindow = static_cast<WORD>(showCommand);
    }
    // The path is quoted so that a folder with spaces still parses as one argument; CreateProcessA
    // may write into this buffer, hence a mutable std::string.
    std::string commandLine = "\"" + exe.string() + "\"";
    // The working directory is the exe's own folder. On failure process_ stays zeroed, which the
    // destructor, window() and exitCode() all tolerate.
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        exe.parent_path().string().c_str(), &startup, &process_)) {
      ADD_FAILURE() << "cannot start " << exe << ": error " << GetLastError();
      return;
    }
    // Polls every top-level window until Find records a visible one of this process with the
    // main-window class; if time runs out window_ stays null and the tests' ASSERT_NE stops them.
    WaitUntil([this] {
      EnumWindows(&Program::Find, reinterpret_cast<LPARAM>(this));
      return window_ != nullptr;
    });
    EXPECT_NE(window_, nullptr) << "no main window";
  }
  // A program still running when the test ends is killed with exit code 99 and given up to 5
  // seconds to go, so the next test does not meet a leftover window.
  ~Program() {
    if (!process_.hProcess) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.hProcess, 99);
      WaitForSingleObject(process_.hProcess, 5000);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }

  HWND window() const { return window_; }
  HWND control(int id) const { return GetDlgItem(window_, id); }
  // The thread that owns the main window; the tests use it to read its focus and to tell its
  // balloon and about windows from other windows of the same class.
  DWORD threadId() const { return GetWindowThreadProcessId(window_, nullptr); }
  // The program's exit code once it has ended, or -1 when it has not within the time.
  int exitCode(DWORD milliseconds = 10000) const {
    // With no process handle the wait fails, and this also returns -1.
    if (WaitForSingleObject(process_.hProcess, milliseconds) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return static_cast<int>(code);
  }

 private:
  // EnumWindows callback: returning FALSE stops the enumeration at the first match; windows of
  // other processes, hidden ones and other classes are passed over.
  static BOOL CALLBACK Find(HWND window, LPARAM self) {
    auto* program = reinterpret_cast<Program*>(self);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (owner == program->process_.dwProcessId && IsWindowVisible(window) &&
        std::wstring(name) == MainWindow::ClassName) {
      program->window_ = window;
      return FALSE;
    }
    return TRUE;
  }

  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "needs a display (DISPLAY), such as Xvfb's";
  }
  fs::path exe = ProgramFolder() / "tarnwick.exe";
};

// The icon with its sizes, every toolbar picture, the manifest and the version, read from the
// file as Explorer reads them: the version resource names the program, its version and its maker
// as the build's identity does.
TEST_F(ProgramTest, CarriesItsIconPicturesManifestAndVersion) {
  // Both executables are checked: the GUI beside the tests and tarnwick-cli.exe, found two folders
  // up under cli.
  for (const fs::path& program :
       {exe, ProgramFolder().parent_path().parent_path() / "cli" / "tarnwick-cli.exe"}) {
    SCOPED_TRACE(program.string());
    // Loaded as a data file, so its resources can be read without running any of the program's
    // code.
    HMODULE file = LoadLibraryExA(program.string().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(file, nullptr);
    for (int size : {16, 32, 48, 256}) {
      // Each of the four sizes must load from "MAINICON"; the colour bitmap's width then shows
      // which size was delivered.
      HICON icon = static_cast<HICON>(LoadImageA(file, "MAINICON", IMAGE_ICON, size, size, 0));
      EXPECT_NE(icon, nullptr) << size;
      ICONINFO info{};
      ASSERT_TRUE(GetIconInfo(icon, &info));
      BITMAP colour{};
      GetObjectA(info.hbmColor, sizeof colour, &colour);
      EXPECT_EQ(colour.bmWidth, size) << "an image of its own at this size";
      DeleteObject(info.hbmColor);
      DeleteObject(info.hbmMask);
      DestroyIcon(icon);
    }
    // Resource type 24 with ID 1 is the application manifest.
    EXPECT_NE(FindResourceA(file, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)), nullptr)
        << "manifest";
    // Only the GUI carries toolbar pictures; each ToolbarButtons entry names an icon resource that
    // must load at 32 by 32.
    if (program == exe) {
      for (const ToolbarButton& button : ToolbarButtons) {
        HICON picture = static_cast<HICON>(LoadImageA(file, button.picture, IMAGE_ICON, 32, 32, 0));
        EXPECT_NE(picture, nullptr) << button.picture;
        DestroyIcon(picture);
      }
    }
    FreeLibrary(file);

    DWORD ignored = 0;
    // A size of 0 means the file has no version resource, which leaves the buffer empty and fails
    // the next assertion.
    std::string version(GetFileVersionInfoSizeA(program.string().c_str(), &ignored), '\0');
    ASSERT_FALSE(version.empty());
    ASSERT_TRUE(
        GetFileVersionInfoA(program.string().c_str(), 0, DWORD(version.size()), version.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(version.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    const int* numbers = identity::VersionNumbers;
    // The fixed part packs four numbers into two DWORDs, high word first: for VersionNumbers {1,
    // 2, 3, 4}, MS is 0x00010002 and LS is 0x00030004, and file and product version must both
    // match.
    for (DWORD fixedVersion : {fixed->dwFileVersionMS, fixed->dwProductVersionMS}) {
      EXPECT_EQ(fixedVersion, DWORD(numbers[0]) << 16 | DWORD(numbers[1]));
    }
    for (DWORD fixedVersion : {fixed->dwFileVersionLS, fixed->dwProductVersionLS}) {
      EXPECT_EQ(fixedVersion, DWORD(numbers[2]) << 16 | DWORD(numbers[3]));
    }
    const std::string dotted = std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." +
                               std::to_string(numbers[2]) + "." + std::to_string(numbers[3]);
    const struct {
      const char* name;
      std::string value;
    } strings[] = {
        {"ProductName", identity::ProgramName},
        {"CompanyName", identity::Maker},
        {"ProductVersion", dotted},
        {"FileVersion", dotted},
    };
    for (const auto& expected : strings) {
      SCOPED_TRACE(expected.name);
      char* value = nullptr;
      const std::string key = std::string("\\StringFileInfo\\040904B0\\") + expected.name;
      ASSERT_TRUE(
          VerQueryValueA(version.data(), key.c_str(), reinterpret_cast<void**>(&value), &length));
      EXPECT_EQ(std::string(value), expected.value);
    }
  }
}

TEST_F(ProgramTest, OpensCentredWithItsCaptionSizeRowsAndFocusThenEachWayOfClosingEndsWithZero) {
  // Each way of closing starts a fresh program, checks its first show and then ends it; every way
  // must end with exit code 0.
  struct Way {
    const char* name;
    void (*close)(const Program&);
  };
  // Exit and the close box are posted, so the test thread is not held while the program shuts
  // down.
  const Way ways[] = {
      {"Exit", [](const Program& p) { PostMessageA(p.control(Id::btn4Id), BM_CLICK, 0, 0); }},
      {"close box", [](const Program& p) { PostMessageA(p.window(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"Alt+F4",
       [](const Program& p) {
         // Alt+F4 is real keyboard input, which reaches the foreground window, so the main window
         // is brought forward first; the four events press Alt, press F4, release F4, release Alt.
         SetForegroundWindow(p.window());
         INPUT keys[4] = {};
         for (INPUT& key : keys) key.type = INPUT_KEYBOARD;
         keys[0].ki.wVk = VK_MENU;
         keys[1].ki.wVk = VK_F4;
         keys[2].ki.wVk = VK_F4;
         keys[2].ki.dwFlags = KEYEVENTF_KEYUP;
         keys[3].ki.wVk = VK_MENU;
         keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
         SendInput(4, keys, sizeof(INPUT));
       }},
      {"log-off", [](const Program& p) {
         // The program must agree to end the session; on WM_ENDSESSION with TRUE it must then end
         // by itself with exit code 0.
         EXPECT_TRUE(SendMessageA(p.window(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF));
         SendMessageA(p.window(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
       }}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Program program(exe);
    ASSERT_NE(program.window(), nullptr);
    char caption[64] = {};
    GetWindowTextA(program.window(), caption, sizeof caption);
    // The caption is the program name and the version separated by one space.
    EXPECT_EQ(caption, std::string(identity::ProgramName) + " " + identity::Version);
    RECT client{};
    GetClientRect(program.window(), &client);
    // At the default 96 dots per inch the client area is 534 by 365 pixels; the resolution test
    // scales these same numbers.
    EXPECT_EQ(client.right, 534);
    EXPECT_EQ(client.bottom, 365);

    RECT outer{};
    GetWindowRect(program.window(), &outer);
    const int desktopLeft = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int desktopTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int desktopWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int desktopHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    // The window is centred on the whole virtual desktop: with a desktop 1024 wide starting at 0
    // and a window 550 wide, left is 512 - 275 = 237.
    EXPECT_EQ(outer.left, desktopWidth / 2 + desktopLeft - (outer.right - outer.left) / 2);
    EXPECT_EQ(outer.top, desktopHeight / 2 + desktopTop - (outer.bottom - outer.top) / 2);

    const HWND list = program.control(Id::lv1Id);
    // All 29 rows are in the list at first show; state image 1 is the unchecked box, so no row
    // starts checked.
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 29);
    for (int row = 0; row < 29; ++row)
      EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK),
                LRESULT(INDEXTOSTATEIMAGEMASK(1)));
    // SB_GETTEXTLENGTH keeps the length in the low word, so 0 means the status bar starts empty.
    EXPECT_EQ(LOWORD(SendMessageA(program.control(Id::stat1Id), SB_GETTEXTLENGTHA, 0, 0)), 0);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(program.threadId(), &info);
    // Keyboard focus starts on the btn1Id button.
    EXPECT_EQ(info.hwndFocus, program.control(Id::btn1Id));
    EXPECT_EQ(GetWindow(program.window(), GW_OWNER), nullptr) << "its own taskbar button";

    way.close(program);
    // exitCode waits up to 10 seconds; -1 there means the program did not end.
    EXPECT_EQ(program.exitCode(), 0);
  }
}

// The show command reaches the program through STARTUPINFO; WM_CLOSE then ends each one normally.
TEST_F(ProgramTest, OpensMaximisedOrMinimisedAsItWasStarted) {
  {
    Program program(exe, SW_SHOWMAXIMIZED);
    ASSERT_NE(program.window(), nullptr);
    EXPECT_TRUE(IsZoomed(program.window()));
    PostMessageA(program.window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(program.exitCode(), 0);
  }
  {
    // SW_SHOWMINNOACTIVE opens it minimised without taking activation from the test.
    Program program(exe, SW_SHOWMINNOACTIVE);
    ASSERT_NE(program.window(), nullptr);
    EXPECT_TRUE(IsIconic(program.window()));
    PostMessageA(program.window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(program.exitCode(), 0);
  }
}

// The exe is copied into a temp folder named after this test process's ID, so the report lands in
// a folder the test owns and removes afterwards.
TEST_F(ProgramTest, ExportWritesTheReportBesideTheProgramAndKeepsTheLastAsBackup) {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const fs::path folder =
      fs::path(temp) / ("tarnwick-export-" + std::to_string(GetCurrentProcessId()));
  // Clears a folder left by an earlier run with the same process ID; copy_file fails when the
  // target exists.
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy_file(exe, folder / "tarnwick.exe");
  {
    Program program(folder / "tarnwick.exe");
    ASSERT_NE(program.window(), nullptr);
    // The click on btn6Id exports; it is sent, not posted, and the file is read at once, so the
    // report must be written before the click's handling returns.
    SendMessageA(program.control(Id::btn6Id), BM_CLICK, 0, 0);
    const std::string first = ReadFile(folder / "tarnwick.csv");
    // rfind(..., 0) == 0 checks that the report starts with these lines: names with a space are
    // quoted, Windows is not.
    EXPECT_EQ(first.rfind("\"Common Files\"\r\n\"Program Files\"\r\nWindows\r\n", 0), 0u) << first;
    // The report also carries an estimated total size line, 0 bytes at this point.
    EXPECT_NE(first.find("Estimated total size,0 bytes\r\n"), std::string::npos) << first;
    EXPECT_FALSE(fs::exists(folder / "tarnwick.bak"));

    // A second export moves the first report to tarnwick.bak byte for byte and writes a new
    // tarnwick.csv.
    SendMessageA(program.control(Id::btn6Id), BM_CLICK, 0, 0);
    EXPECT_EQ(ReadFile(folder / "tarnwick.bak"), first);
    EXPECT_TRUE(fs::exists(folder / "tarnwick.csv"));
    PostMessageA(program.control(Id::btn4Id), BM_CLICK, 0, 0);
    EXPECT_EQ(program.exitCode(), 0);
  }
  fs::remove_all(folder);
}

// The screen's resolution comes from the prefix's settings, read when a program starts.
class DotsPerInch {
 public:
  // The setting is written before the program starts and set back to 96 on destruction, so later
  // tests start at the default; declared before the Program, it outlives the program.
  explicit DotsPerInch(DWORD dpi) { set(dpi); }
  ~DotsPerInch() { set(96); }

 private:
  // ASSERT_EQ here returns only from this helper; a failed open leaves the resolution unchanged
  // and the test fails.
  static void set(DWORD dpi) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_SET_VALUE, &key),
              ERROR_SUCCESS);
    RegSetValueExA(key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
    RegCloseKey(key);
  }
};

TEST_F(ProgramTest, ClientAreaAndMinimumGrowWithTheTextHeightAtHigherResolutions) {
  // Every expected size below is scaled by Tahoma's measured height against its 13 pixels at 96
  // dots per inch, so this baseline must hold first.
  ASSERT_EQ(TahomaTextHeight(96), 13) << "Tahoma is missing from the prefix";
  for (int dpi : {120, 144}) {
    SCOPED_TRACE(dpi);
    const int textHeight = TahomaTextHeight(dpi);
    DotsPerInch resolution(static_cast<DWORD>(dpi));
    Program program(exe);
    ASSERT_NE(program.window(), nullptr);
    RECT client{};
    GetClientRect(program.window(), &client);
    // MulDiv rounds to the nearest integer: if Tahoma measured 16 pixels, the client width would
    // be 534 × 16 / 13 = 657.2, so 657.
    EXPECT_EQ(client.right, MulDiv(534, textHeight, 13));
    EXPECT_EQ(client.bottom, MulDiv(365, textHeight, 13));
    // Asking for 100 by 100 pushes the window against its minimum size, which must be 550 by 250
    // scaled the same way.
    SetWindowPos(program.window(), nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    RECT outer{};
    GetWindowRect(program.window(), &outer);
    EXPECT_EQ(outer.right - outer.left, MulDiv(550, textHeight, 13));
    EXPECT_EQ(outer.bottom - outer.top, MulDiv(250, textHeight, 13));
    PostMessageA(program.window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(program.exitCode(), 0);
  }
}

// The screen-coordinate centre of the window's outer rectangle.
POINT CentreOfWindow(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return CentreOf(r);
}

// FindWindowW returns one top-level window of the class, from any process; it counts only when
// visible and owned by the given thread, otherwise the result is null.
HWND VisibleWindowOfClass(const wchar_t* name, DWORD threadId) {
  const HWND found = FindWindowW(name, nullptr);
  return found && IsWindowVisible(found) && GetWindowThreadProcessId(found, nullptr) == threadId
             ? found
             : nullptr;
}

TEST_F(ProgramTest, BalloonOverGetDataOnlyAfterThePointerRests) {
  Program program(exe);
  ASSERT_NE(program.window(), nullptr);
  SetForegroundWindow(program.window());
  // The pointer starts far from the toolbar and stays still, so no balloon is pending from an
  // earlier move.
  MovePointer(POINT{2, 2});
  Sleep(300);
  const POINT getData = CentreOfWindow(program.control(Id::btn1Id));
  // Arriving from 4 pixels to the left and then resting 300 ms: the balloon must still be hidden
  // then, and show within a further second.
  MovePointer(POINT{getData.x - 4, getData.y});
  Sleep(50);
  MovePointer(getData);
  Sleep(300);
  EXPECT_FALSE(VisibleWindowOfClass(L"TarnwickBalloonWindow", program.threadId()));
  HWND balloon = nullptr;
  EXPECT_TRUE(WaitUntil(
      [&] {
        return (balloon = VisibleWindowOfClass(L"TarnwickBalloonWindow", program.threadId()));
      },
      std::chrono::milliseconds(1000)))
      << "no balloon after the pointer rested on \"Get Data\"";
  if (!balloon) return;
  RECT r{};
  GetWindowRect(balloon, &r);
  // With a 4-pixel allowance, the balloon's bottom lies no lower than the pointer.
  EXPECT_LE(r.bottom - 4, getData.y) << "the toolbar lies in the upper half: it opens above";
  // After about 2.6 more seconds the balloon has hidden itself while the pointer stays put.
  Sleep(2600);
  EXPECT_FALSE(VisibleWindowOfClass(L"TarnwickBalloonWindow", program.threadId()));

  // Along the chain the next button's balloon shows at once; leaving the program ends it.
  MovePointer(CentreOfWindow(program.control(Id::btn2Id)));
  // Moving straight on to btn2Id must show its balloon within 300 ms, without the rest the first
  // one needed.
  EXPECT_TRUE(WaitUntil(
      [&] { return VisibleWindowOfClass(L"TarnwickBalloonWindow", program.threadId()) != nullptr; },
      std::chrono::milliseconds(300)));
  RECT frame{};
  GetWindowRect(program.window(), &frame);
  // 20 pixels past the frame's lower right corner the pointer is over none of the program's
  // windows.
  MovePointer(POINT{frame.right + 20, frame.bottom + 20});
  EXPECT_TRUE(
      WaitUntil([&] { return !VisibleWindowOfClass(L"TarnwickBalloonWindow", program.threadId()); },
                std::chrono::milliseconds(1500)))
      << "the balloon stays while the pointer is over none of the program's controls";
  PostMessageA(program.window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(ProgramTest, AboutIsModalClosesByItsCheckMarkAndIsKept) {
  Program program(exe);
  ASSERT_NE(program.window(), nullptr);
  SetForegroundWindow(program.window());
  // A real click through SendInput, so the main window is brought to the foreground first.
  ClickAt(CentreOfWindow(program.control(Id::btn5Id)));
  HWND about = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] { return (about = VisibleWindowOfClass(L"TarnwickAboutBox", program.threadId())); }));
  // While the about box shows, the main window is disabled and owns it: the box is modal.
  EXPECT_FALSE(IsWindowEnabled(program.window()));
  EXPECT_EQ(GetWindow(about, GW_OWNER), program.window());
  // The check mark, 48 by 48 at 128, 233 of the client area.
  ClickAt(ToScreen(about, POINT{152, 257}));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(about); }));
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(program.window()) != FALSE; }));
  // "About..." shows the same window again.
  ClickAt(CentreOfWindow(program.control(Id::btn5Id)));
  // The same handle must show again: the box is hidden on closing, not destroyed.
  EXPECT_TRUE(WaitUntil(
      [&] { return VisibleWindowOfClass(L"TarnwickAboutBox", program.threadId()) == about; }));
  // Escape must close it as well.
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(about); }));
  PostMessageA(program.window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(program.exitCode(), 0);
}

}  // namespace
}  // namespace tarnwick::ui::win32::testing
