// The lookups of the Windows binding against the Windows API itself (a fresh Wine prefix in the
// build): answers as the system's own functions give them.
#include <gtest/gtest.h>
#include <shlobj.h>

#include "platform/platform.h"
#include "tests/win32/win32_support.h"

namespace tarnwick::platform {
namespace {

using testing::EnvironmentGuard;
using testing::ScratchFolder;

// Keeps the text up to the first NUL. With no NUL, find gives npos and substr keeps all of it, so
// buffers that carry their terminator and plain strings compare alike.
std::string CutAtNul(const std::string& text) { return text.substr(0, text.find('\0')); }

// Lowercases exactly size() characters in place, embedded NULs included, so an expected value with
// '\0' appended still lines up byte for byte.
std::string Lower(std::string text) {
  CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

// Reads the bytes as little-endian UTF-16 pairs. A unit whose high byte is zero becomes its low
// byte, and any other becomes '?'. An odd last byte is dropped. Example: 43 00 3A 00 00 00 gives
// "C:" followed by a NUL.
std::string Utf16ToAscii(const std::vector<std::uint8_t>& data) {
  std::string text;
  for (std::size_t i = 0; i + 1 < data.size(); i += 2)
    text += data[i + 1] == 0 ? static_cast<char>(data[i]) : '?';
  return text;
}

class Win32Lookups : public ::testing::Test {
 protected:
  std::unique_ptr<Platform> platform = makeSystemPlatform();
};

TEST_F(Win32Lookups, RegistryFoldersAreReadThroughTheWideFunctionsWithTheirTerminator) {
  struct Case {
    const char* name;
    const char* expected;
  };
  for (const Case& c : {Case{"ProgramFilesDir", "C:\\Program Files"},
                        Case{"CommonFilesDir", "C:\\Program Files\\Common Files"}}) {
    SCOPED_TRACE(c.name);
    // The registry data is compared as raw bytes, so the wide terminator arrives as a final NUL;
    // the expected path gets '\0' appended for that reason.
    auto value = platform->readCurrentVersionValue(c.name);
    ASSERT_TRUE(value.has_value());
    EXPECT_TRUE(value->wide);
    EXPECT_EQ(value->type, RegistryType::String);
    EXPECT_EQ(Lower(Utf16ToAscii(value->data)), Lower(std::string(c.expected) + '\0'));
  }
  // A value that is absent gives an empty optional rather than empty data.
  EXPECT_FALSE(platform->readCurrentVersionValue("NoSuchValueOfTarnwick").has_value());
}

TEST_F(Win32Lookups, WindowsAndSystemDirectoriesFillTheBufferTheyAskedFor) {
  auto windows = platform->windowsDirectory();
  auto system = platform->systemDirectory();
  ASSERT_TRUE(windows && system);
  // The buffer holds the text and its terminator, nothing else.
  EXPECT_EQ(Lower(*windows), std::string("c:\\windows") + '\0');
  EXPECT_EQ(Lower(*system), std::string("c:\\windows\\system32") + '\0');
}

TEST_F(Win32Lookups, EnvironmentVariablesAreReadUnexpandedAndEmptyCountsAsUnset) {
  {
    EnvironmentGuard tmp("TARNWICK_TEST_VARIABLE", "%SystemRoot%\\x\\");
    // The reference to another variable comes back literally, with no expansion.
    EXPECT_EQ(platform->environmentVariable("TARNWICK_TEST_VARIABLE"), "%SystemRoot%\\x\\");
  }
  {
    // A value far longer than MAX_PATH must come back whole, not cut to a fixed buffer.
    EnvironmentGuard tmp("TARNWICK_TEST_VARIABLE", std::string(5000, 'a'));
    EXPECT_EQ(platform->environmentVariable("TARNWICK_TEST_VARIABLE"), std::string(5000, 'a'));
  }
  {
    EnvironmentGuard tmp("TARNWICK_TEST_VARIABLE", "");
    EXPECT_FALSE(platform->environmentVariable("TARNWICK_TEST_VARIABLE").has_value());
  }
  // std::nullopt removes the variable, so this checks the truly unset case after the empty one.
  EnvironmentGuard unset("TARNWICK_TEST_VARIABLE", std::nullopt);
  EXPECT_FALSE(platform->environmentVariable("TARNWICK_TEST_VARIABLE").has_value());
}

TEST_F(Win32Lookups, TheDefaultTempDirectoryIsTheCurrentDirectory) {
  ScratchFolder scratch;
  char old[MAX_PATH + 1] = {};
  // The old directory is put back before the expectation runs, so a failed check does not leave
  // later tests inside a folder the guard deletes.
  GetCurrentDirectoryA(sizeof old, old);
  ASSERT_TRUE(SetCurrentDirectoryA(scratch.ansi().c_str()));
  std::string answer = platform->defaultTempDirectory();
  SetCurrentDirectoryA(old);
  EXPECT_EQ(CutAtNul(answer), scratch.ansi());
}

TEST_F(Win32Lookups, LongPathNameTurnsAShortFormIntoTheLongOne) {
  ScratchFolder scratch;
  std::string longForm = scratch.ansi() + "\\A folder with a rather long name";
  ASSERT_TRUE(CreateDirectoryA(longForm.c_str(), nullptr));
  char shortForm[MAX_PATH] = {};
  ASSERT_GT(GetShortPathNameA(longForm.c_str(), shortForm, MAX_PATH), 0u);
  // Without a distinct short form, the first lookup below would test nothing.
  ASSERT_NE(std::string(shortForm), longForm);

  EXPECT_EQ(platform->longPathName(shortForm), longForm);
  // A trailing delimiter survives the conversion.
  EXPECT_EQ(platform->longPathName(longForm + "\\"), longForm + "\\");
  // A path that does not exist has no long form: the empty text.
  EXPECT_EQ(platform->longPathName(scratch.ansi() + "\\missing"), "");
}

TEST_F(Win32Lookups, TheShellConvertsAPathThroughAnItemList) {
  ScratchFolder scratch;
  auto parsed = platform->shellParsePath(scratch.ansi());
  ASSERT_TRUE(parsed.has_value());
  // The parsed path may carry its terminator and differ in case, so it is cut and lowered on both
  // sides.
  EXPECT_EQ(Lower(CutAtNul(*parsed)), Lower(scratch.ansi()));
  EXPECT_FALSE(platform->shellParsePath("Q:\\no\\such\\drive").has_value());
}

TEST_F(Win32Lookups, ShellFoldersGiveTheirFileSystemPathOrNothing) {
  auto fonts = platform->shellFolderPath(CSIDL_FONTS);
  ASSERT_TRUE(fonts.has_value());
  EXPECT_EQ(Lower(CutAtNul(*fonts)), "c:\\windows\\fonts");

  auto profile = platform->shellFolderPath(CSIDL_PROFILE);
  ASSERT_TRUE(profile.has_value());
  EXPECT_EQ(Lower(CutAtNul(*profile)),
            Lower(platform->environmentVariable("USERPROFILE").value_or("?")));

  // "My Computer" is a shell folder without a file-system path; 0x7F is no folder at all.
  EXPECT_FALSE(platform->shellFolderPath(CSIDL_DRIVES).has_value());
  EXPECT_FALSE(platform->shellFolderPath(0x7F).has_value());
}

TEST_F(Win32Lookups, TheComputerNameComesInItsSixteenCharacterBuffer) {
  auto name = platform->computerName();
  ASSERT_TRUE(name.has_value());
  std::string text = CutAtNul(*name);
  EXPECT_FALSE(text.empty());
  // The name is held in a 16-character buffer with its terminator, so at most 15 characters
  // remain.
  EXPECT_LE(text.size(), 15u);
  // When COMPUTERNAME is unset, value_or(text) makes this comparison pass by itself.
  EXPECT_EQ(text, platform->environmentVariable("COMPUTERNAME").value_or(text));
}

TEST_F(Win32Lookups, DirectoryExistsAsTheAttributesSay) {
  ScratchFolder scratch;
  scratch.makeFile(L"file.txt", 3);
  struct Case {
    std::string path;
    bool exists;
  };
  // The scratch folder, its spelling with a trailing delimiter and the drive root count as
  // directories. A file, a missing name and the empty path do not.
  for (const Case& c : {Case{scratch.ansi(), true}, Case{scratch.ansi() + "\\", true},
                        Case{"C:\\", true}, Case{scratch.ansi() + "\\file.txt", false},
                        Case{scratch.ansi() + "\\missing", false}, Case{"", false}}) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(platform->directoryExists(c.path), c.exists);
  }
}

}  // namespace
}  // namespace tarnwick::platform
