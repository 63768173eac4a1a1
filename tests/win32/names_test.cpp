// Names in any script, names that are not valid UTF-16 and paths past MAX_PATH, through
// tarnwick-cli.exe as a user of the command line meets them: found, measured, named and exported.
#include <gtest/gtest.h>

#include "tests/win32/win32_support.h"

namespace tarnwick::testing {
namespace {

// "日本語フォルダ" and "アプリ": Japanese, outside the ANSI code page of a Western system.
const std::wstring kJapaneseFolder = L"\u65e5\u672c\u8a9e\u30d5\u30a9\u30eb\u30c0";
const std::wstring kJapaneseProgramFolder = L"\u30a2\u30d7\u30ea";

// Sets a value under the user's "User Shell Folders" and puts the old one back.
class ShellFolderGuard {
 public:
  ShellFolderGuard(const wchar_t* name, const std::wstring& path) : name_(name) {
    RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_,
                    nullptr);
    wchar_t old[4096] = {};
    DWORD size = sizeof old;
    DWORD type = 0;
    if (RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(old), &size) ==
        ERROR_SUCCESS) {
      old_ = std::wstring(old);
      oldType_ = type;
    }
    set(path, REG_EXPAND_SZ);
  }
  ~ShellFolderGuard() {
    if (old_)
      set(*old_, oldType_);
    else
      RegDeleteValueW(key_, name_);
    RegCloseKey(key_);
  }
  ShellFolderGuard(const ShellFolderGuard&) = delete;
  ShellFolderGuard& operator=(const ShellFolderGuard&) = delete;

 private:
  static constexpr const wchar_t* kKey =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
  void set(const std::wstring& value, DWORD type) {
    RegSetValueExW(key_, name_, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  }
  const wchar_t* name_;
  HKEY key_ = nullptr;
  std::optional<std::wstring> old_;
  DWORD oldType_ = REG_EXPAND_SZ;
};

// A path as a JSON string holds it, without the quotes.
std::string JsonPath(const std::string& path) {
  std::string json;
  for (const char c : path) {
    if (c == '\\') json += '\\';
    json += c;
  }
  return json;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(Win32Names, AShellFolderWithAJapaneseNameIsFoundAndMeasured) {
  ScratchFolder scratch;
  const std::wstring folder = scratch.makeDirectory(kJapaneseFolder);
  scratch.makeFile(kJapaneseFolder + L"\\a.txt", 1000);
  scratch.makeFile(kJapaneseFolder + L"\\\u5199\u771f\\\u5199\u771f.jpg", 234);
  ShellFolderGuard personal(L"Personal", folder);

  ProcessOutput run = RunCli("survey Personal --json");
  EXPECT_EQ(run.exitCode, 0u) << run.output;
  EXPECT_TRUE(Contains(run.output, "\"location\": \"" + JsonPath(Utf8(folder)) + "\""))
      << run.output;
  EXPECT_TRUE(Contains(run.output, "\"bytes\": 1234")) << run.output;
  EXPECT_FALSE(Contains(run.output, "?")) << run.output;

  run = RunCli("list");
  EXPECT_TRUE(Contains(run.output, Utf8(folder))) << run.output;
}

// The largest files are named as they are: in any script and with a trailing dot. A name that is
// not valid UTF-16 shows U+FFFD in its place and is counted all the same, where the file system
// can hold one (Wine's cannot: its names are UTF-8 on the Unix side).
TEST(Win32Names, TopNamesFilesAsTheyAre) {
  ScratchFolder scratch;
  scratch.makeFile(kJapaneseFolder + L"\\\u5199\u771f.jpg", 300);
  scratch.makeFile(L"Ends with a dot.", 200);
  std::vector<std::string> names = {Utf8(kJapaneseFolder + L"\\\u5199\u771f.jpg"),
                                    "Ends with a dot."};
  std::uint64_t total = 500;
  const std::wstring broken =
      scratch.wide() + L"\\broken-" + std::wstring(1, wchar_t(0xD800)) + L"-name.txt";
  HANDLE file = CreateFileW(Extended(broken).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    WriteFile(file, std::string(100, 'x').data(), 100, &written, nullptr);
    CloseHandle(file);
    names.push_back("broken-\xEF\xBF\xBD-name.txt");
    total += 100;
  }

  for (const char* format : {"--bytes", "--json"}) {
    SCOPED_TRACE(format);
    ProcessOutput run =
        RunCli("size " + std::string(format) + " --top 5 \"" + scratch.utf8() + "\"");
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_TRUE(Contains(run.output, std::string(format) == "--json"
                                         ? "\"bytes\": " + std::to_string(total) + ","
                                         : std::to_string(total) + "\t"))
        << run.output;
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(Contains(run.output, std::string(format) == "--json" ? JsonPath(name) : name))
          << run.output;
    }
    EXPECT_FALSE(Contains(run.output, "\x01")) << run.output;
  }
}

// The report lies beside the program, whose folder has a Japanese name.
TEST(Win32Names, AnExportFromAProgramFolderWithAJapaneseNameSucceeds) {
  ScratchFolder scratch;
  const std::wstring folder = scratch.makeDirectory(kJapaneseProgramFolder);
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring cli = self;
  cli = cli.substr(0, cli.find_last_of(L'\\')) + L"\\tarnwick-cli.exe";
  const std::wstring program = folder + L"\\tarnwick-cli.exe";
  ASSERT_TRUE(CopyFileW(cli.c_str(), program.c_str(), TRUE));

  ProcessOutput run = RunProgramAt(program, "export Fonts");
  EXPECT_EQ(run.exitCode, 0u) << run.output;
  const std::wstring report = folder + L"\\tarnwick-cli.csv";
  EXPECT_TRUE(Contains(run.output, "Data Exported to: " + Utf8(report))) << run.output;
  const std::string written = FileContents(Utf8(report));
  EXPECT_NE(GetFileAttributesW(report.c_str()), INVALID_FILE_ATTRIBUTES);
  // Its texts all fit the ANSI code page: no byte-order mark.
  EXPECT_FALSE(written.starts_with("\xEF\xBB\xBF"));
}

// A folder 400 characters deep is measured, whether it is given with "\\?\" or without.
TEST(Win32Names, SizeMeasuresAPathOf400Characters) {
  ScratchFolder scratch;
  std::wstring relative;
  while (scratch.wide().size() + relative.size() < 390) relative += L"long folder name\\";
  relative += std::wstring(400 - scratch.wide().size() - relative.size() - 1, L'x');
  const std::wstring deep = scratch.makeDirectory(relative);
  ASSERT_EQ(deep.size(), 400u);
  scratch.makeFile(relative + L"\\a.txt", 4321);
  scratch.makeFile(relative + L"\\" + kJapaneseFolder + L"\\b.txt", 1000);

  for (const std::wstring& given : {deep, L"\\\\?\\" + deep}) {
    SCOPED_TRACE(Utf8(given));
    ProcessOutput run = RunCli("size --bytes \"" + Utf8(given) + "\"");
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(run.output, "5321\t" + Utf8(given) + "\r\n") << run.output;
  }
}

TEST(Win32Names, SlashQuestionMarkAndDashHPrintTheHelp) {
  for (const char* help : {"/?", "-h", "size /?"}) {
    SCOPED_TRACE(help);
    ProcessOutput run = RunCli(help);
    EXPECT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_TRUE(run.output.starts_with("Usage:")) << run.output;
  }
}

}  // namespace
}  // namespace tarnwick::testing
