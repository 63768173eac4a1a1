// The whole export: rows, footer, backup, and what the user is told when files fail.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "platform/fake/fake_platform.h"
#include "report/report.h"
#include "report/report_reader.h"
#include "tests/report/report_test_support.h"

namespace tarnwick {
namespace {

using platform::FakePlatform;
using namespace tarnwick::testing;

// The four folders of the worked example, in bytes; their sum reads 9.43 GB.
constexpr std::uint64_t kCommonFiles = 327680000, kWindows = 8407399137, kPersonal = 1288490189,
                        kFonts = 103399997;

class ExportReportTest : public ::testing::Test {
 protected:
  ExportReportTest() {
    platform->computer = "WORKSTATION7";
    platform->now = {2011, 1, 15, 15, 42, 7, 0};
  }

  ReportSubject Subject() {
    return {rows,
            total,
            settings,
            [this] { return computerName; },
            [this](const std::string& text) {
              // Exports from several threads tell their status before the hold that makes them
              // take turns.
              std::lock_guard lock(statusMutex);
              statuses.push_back(text);
            },
            {}};
  }

  // Runs the export and gives the message the user sees, or nothing when it succeeded.
  std::optional<std::string> Export() {
    try {
      ExportReportTo(*platform, report, Subject());
    } catch (const IoFailure& failure) {
      return WithFullStop(failure.what());
    }
    return std::nullopt;
  }

  void SurveyWorkedExample() {
    Row(rows, "Common Files").SubItems = {"C:\\Program Files\\Common Files", "312.5 MB"};
    Row(rows, "Windows").SubItems = {"C:\\WINDOWS", "7.83 GB"};
    Row(rows, "Personal").SubItems = {"C:\\Documents and Settings\\user1\\My Documents", "1.2 GB"};
    Row(rows, "Fonts").SubItems = {"C:\\WINDOWS\\Fonts", "98.61 MB"};
    total = kCommonFiles + kWindows + kPersonal + kFonts;
  }

  std::unique_ptr<FakePlatform> platform = FakePlatform::Windows();
  TempDir dir;
  std::string report = dir / "Tarnwick.csv";
  std::string backup = dir / "Tarnwick.bak";
  std::vector<FolderRow> rows = CatalogueRows();
  std::uint64_t total = 0;
  RegionalSettings settings = UnitedStates();
  std::string computerName = "WORKSTATION7";
  std::vector<std::string> statuses;
  std::mutex statusMutex;
};

// The worked example up to its credit line, whose wording is the build's identity's (its layout is
// CreditLine's test).
const char* const kWorkedExampleToTheCredit =
    "\"Common Files\",\"C:\\Program Files\\Common Files\",\"312.5 MB\"\r\n"
    "\"Program Files\"\r\n"
    "Windows,C:\\WINDOWS,\"7.83 GB\"\r\n"
    "System\r\n"
    "Temp\r\n"
    "Desktop\r\n"
    "Programs\r\n"
    "Personal,\"C:\\Documents and Settings\\user1\\My Documents\",\"1.2 GB\"\r\n"
    "Favorites\r\n"
    "Startup\r\n"
    "Recent\r\n"
    "\"Send to\"\r\n"
    "\"Start Menu\"\r\n"
    "\"Desktop Folder\"\r\n"
    "\"Net Hood\"\r\n"
    "Fonts,C:\\WINDOWS\\Fonts,\"98.61 MB\"\r\n"
    "\"Common Start Menu\"\r\n"
    "\"Common Programs\"\r\n"
    "\"Common Startup\"\r\n"
    "\"Common Desktop Folder\"\r\n"
    "\"Common App Data\"\r\n"
    "\"App Data\"\r\n"
    "\"Print Hood\"\r\n"
    "\"Common Favorites\"\r\n"
    "Templates\r\n"
    "\"Internet Cache\"\r\n"
    "Cookies\r\n"
    "History\r\n"
    "Profile\r\n"
    "******************************************\r\n"
    "Report for computer,WORKSTATION7\r\n"
    "Estimated total size,9.43 GB\r\n"
    "Generated with Tarnwick at,1/15/2011 3:42:07 PM\r\n";

TEST_F(ExportReportTest, WritesTheWorkedExampleByteForByte) {
  SurveyWorkedExample();
  EXPECT_EQ(Export(), std::nullopt);
  const std::string written = ReadFile(report);
  EXPECT_EQ(written,
            kWorkedExampleToTheCredit + CreditLine() + "\r\n" + std::string(42, '*') + "\r\n");
  std::size_t lines = 0;
  for (std::size_t at = 0; (at = written.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, 35u);
  EXPECT_EQ(statuses, std::vector<std::string>{"Data Exported to: " + report});
  EXPECT_FALSE(platform->fileExists(backup));
}

TEST_F(ExportReportTest, WritesEveryPairOfARowSurveyedTwice) {
  Row(rows, "Windows").SubItems = {"C:\\WINDOWS", "7.83 GB", "C:\\WINDOWS", "7.83 GB"};
  const std::string section = ReportRowSection(*platform, rows);
  EXPECT_NE(section.find("\r\nWindows,C:\\WINDOWS,\"7.83 GB\",C:\\WINDOWS,\"7.83 GB\"\r\n"),
            std::string::npos);
}

TEST_F(ExportReportTest, BeforeAnySurveyWritesCaptionsAloneAndAnEmptyComputerName) {
  computerName.clear();
  EXPECT_EQ(Export(), std::nullopt);
  const std::string written = ReadFile(report);
  EXPECT_EQ(written.substr(0, 33), "\"Common Files\"\r\n\"Program Files\"\r\n");
  EXPECT_NE(written.find("\r\nProfile\r\n****"), std::string::npos);
  EXPECT_NE(written.find("\r\nReport for computer,\r\nEstimated total size,0 bytes\r\n"),
            std::string::npos);
}

// The footer's values are quoted only where a reader would split them: the worked example's
// footer stays as it is.
TEST_F(ExportReportTest, QuotesFooterValuesThatHoldACommaAQuoteOrALineBreak) {
  SurveyWorkedExample();
  Row(rows, "Windows").SubItems = {"C:\\WINDOWS", "7,83 GB"};
  settings = German();
  computerName = "WORK,\"STATION\"\r\n7";
  EXPECT_EQ(Export(), std::nullopt);
  const std::string written = ReadFile(report);
  EXPECT_NE(written.find("\r\nWindows,C:\\WINDOWS,\"7,83 GB\"\r\n"), std::string::npos);
  EXPECT_NE(written.find("\r\nReport for computer,\"WORK,\"\"STATION\"\"\r\n7\"\r\n"),
            std::string::npos);
  EXPECT_NE(written.find("\r\nEstimated total size,\"9,43 GB\"\r\n"), std::string::npos);
  EXPECT_NE(written.find("\r\nGenerated with Tarnwick at,15.01.2011 15:42:07\r\n"),
            std::string::npos);
}

TEST_F(ExportReportTest, WritesTheDateAloneAtMidnight) {
  platform->now = {2011, 1, 16, 0, 0, 0, 500};
  EXPECT_EQ(Export(), std::nullopt);
  EXPECT_NE(ReadFile(report).find("\r\nGenerated with Tarnwick at,1/16/2011\r\n"),
            std::string::npos);
}

TEST_F(ExportReportTest, KeepsThePreviousReportAsTheBackupOverThreeExports) {
  for (const char* location : {"first", "second", "third"}) {
    Row(rows, "Temp").SubItems = {location, "1 KB"};
    ASSERT_EQ(Export(), std::nullopt);
  }
  EXPECT_NE(ReadFile(report).find("Temp,third,\"1 KB\"\r\n"), std::string::npos);
  EXPECT_NE(ReadFile(backup).find("Temp,second,\"1 KB\"\r\n"), std::string::npos);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path)) ++files;
  EXPECT_EQ(files, 2u);  // the first report is gone
}

TEST_F(ExportReportTest, AFolderThatDoesNotExistGivesFileNotFound) {
  report = dir / "missing/Tarnwick.csv";
  // Windows finds no path there (3), POSIX no file (2).
  const bool windows = platform->fallback->pathStyle().delimiter == '\\';
  EXPECT_EQ(Export(), windows ? "Invalid filename." : "File not found.");
  // The status line names the report only once it is in place.
  EXPECT_EQ(statuses, std::vector<std::string>{"Export failed: " + report});
}

// What an export killed half-way left beside the report, the next export removes once it is a
// day old; nothing else, and nothing younger, which another export may still be writing.
TEST_F(ExportReportTest, RemovesWhatAKilledExportLeftOnceADayOld) {
  ASSERT_EQ(Export(), std::nullopt);
  const std::string whole = ReadFile(report);
  const struct {
    const char* name;
    std::string text;
    int hoursOld;
    bool removed;
  } cases[] = {
      {".Tarnwick.csv-0123abcd.tmp", whole, 25, true},
      {".Tarnwick.csv-0123abce.tmp", whole.substr(0, 20), 25, true},  // cut short by the kill
      {".Tarnwick.csv-0123abcf.tmp", "", 25, true},                   // created, not written
      {".Tarnwick.bak-89abcdef.tmp", whole, 48, true},                // an older backup moved aside
      {".Tarnwick.csv-0123abd0.tmp", whole, 23, false},
      {".Tarnwick.csv-0123abd1.tmp", "my own notes\r\n", 25, false},
      {".Tarnwick.csv-0123ABD2.tmp", whole, 25, false},  // a name the export never gives
      {".Tarnwick.csv-0123abd.tmp", whole, 25, false},
      {"Tarnwick.csv-0123abd4.tmp", whole, 25, false},
      {".Other.csv-0123abd5.tmp", whole, 25, false},  // beside another report
  };
  const auto now = std::filesystem::file_time_type::clock::now();
  for (const auto& c : cases) {
    const std::string path = dir / c.name;
    WriteFile(path, c.text);
    std::filesystem::last_write_time(path, now - std::chrono::hours(c.hoursOld));
  }
  ASSERT_EQ(Export(), std::nullopt);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(std::filesystem::exists(dir / c.name), !c.removed);
  }
  EXPECT_EQ(ReadFile(backup), whole);
}

// The folder's files by name and content, hidden ones included.
std::map<std::string, std::string> FolderFiles(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path))
    files[entry.path().filename().string()] = ReadFile(entry.path().string());
  return files;
}

// Every step of an export failing in turn: the user is told with the step's code and the file it
// concerns, and the folder holds what it held before, no file of the export's own left over.
TEST_F(ExportReportTest, AFailureAtAnyStepLeavesThePreviousReportAndBackupAsTheyWere) {
  WriteFile(report, "previous report\r\n");
  WriteFile(backup, "older backup\r\n");
  const std::map<std::string, std::string> before = FolderFiles(dir);
  struct Case {
    const char* operation;
    bool onBackup;  // the step concerns the backup (a rename: its source)
    int skip;       // the same operation this many times first
    platform::FileErrorCode code;
    const char* message;
  };
  const Case cases[] = {
      {"lock", false, 0, 32, "I/O error 32."},
      {"create", false, 0, 5, "File access denied."},
      {"write", false, 0, 101, "Disk full."},
      {"flush", false, 0, 5, "File access denied."},
      {"close", false, 0, 101, "Disk full."},
      {"rename", true, 0, 32, "I/O error 32."},   // the older backup moved aside
      {"rename", false, 0, 32, "I/O error 32."},  // the report becoming the backup
      {"rename", false, 1, 101, "Disk full."},    // the new file taking the report's name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + (c.onBackup ? " of the backup" : "") + " after " +
                 std::to_string(c.skip));
    int seen = 0;
    std::string failedPath;
    platform->fileFault = [&](std::string_view operation, const std::string& path) {
      const bool ofBackup = path == backup;
      if (operation != c.operation || ofBackup != c.onBackup) return 0;
      if (seen++ != c.skip) return 0;
      failedPath = path;
      return c.code;
    };
    EXPECT_EQ(Export(), c.message);
    platform->fileFault = nullptr;
    EXPECT_EQ(FolderFiles(dir), before);
    EXPECT_FALSE(failedPath.empty());
  }
}

TEST_F(ExportReportTest, AFullDiskLeavesThePreviousReportWhole) {
  WriteFile(report, "previous report\r\n");
  platform->diskSpaceLeft = 100;
  EXPECT_EQ(Export(), "Disk full.");
  EXPECT_EQ(ReadFile(report), "previous report\r\n");
  EXPECT_EQ(FolderFiles(dir).size(), 1u);
}

// Only a regular file is replaced, and only one the caller allows: a folder at the report's name
// or at its backup's is refused, and nothing moves.
TEST_F(ExportReportTest, ReplacesNothingButAFileItMayReplace) {
  struct Case {
    const char* what;
    bool reportIsFolder, backupIsFolder, allowed;
  };
  for (const Case& c :
       {Case{"report a folder", true, false, true}, Case{"backup a folder", false, true, true},
        Case{"report not allowed", false, false, false}}) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(report);
    std::filesystem::remove_all(backup);
    if (c.reportIsFolder)
      std::filesystem::create_directory(report);
    else
      WriteFile(report, "previous report\r\n");
    if (c.backupIsFolder)
      std::filesystem::create_directory(backup);
    else
      WriteFile(backup, "older backup\r\n");
    const std::map<std::string, std::string> before = FolderFiles(dir);
    std::vector<std::string> asked;
    ReportSubject subject = Subject();
    subject.mayReplace = [&](const std::string& path) {
      asked.push_back(path);
      return c.allowed;
    };
    std::string refused;
    try {
      ExportReportTo(*platform, report, subject);
    } catch (const IoFailure& failure) {
      EXPECT_EQ(WithFullStop(failure.what()), "File access denied.");
      refused = failure.path();
    }
    EXPECT_EQ(refused, c.backupIsFolder ? backup : report);
    EXPECT_EQ(FolderFiles(dir), before);
    if (!c.reportIsFolder) {
      EXPECT_EQ(asked.front(), report);
    }
  }
}

// Exports of one report from several threads at once: each waits for the one before, none fails,
// and the report and its backup are whole at the end with nothing else beside them.
TEST_F(ExportReportTest, ExportsAtOnceTakeTurns) {
  constexpr int kThreads = 4, kEach = 5;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      auto own = FakePlatform::Windows();
      for (int i = 0; i < kEach; ++i) {
        try {
          ExportReportTo(*own, report, Subject());
        } catch (const IoFailure&) {
          ++failures;
        }
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
  const std::map<std::string, std::string> files = FolderFiles(dir);
  EXPECT_EQ(files.size(), 2u);
  for (const auto& [name, text] : files) EXPECT_TRUE(text.ends_with("*\r\n")) << name;
}

// A backup the system will not delete (read-only on Windows) stays the backup; the new report
// takes the report's name, and no file of the export's own is left behind under a hidden name.
TEST_F(ExportReportTest, ABackupThatCannotBeDeletedStaysAndLeavesNothingHidden) {
  WriteFile(report, "previous report\r\n");
  WriteFile(backup, "read-only backup\r\n");
  platform->fileFault = [&](std::string_view operation, const std::string& path) {
    return operation == "delete" && ReadFile(path) == "read-only backup\r\n" ? 5 : 0;
  };
  EXPECT_EQ(Export(), std::nullopt);
  const std::map<std::string, std::string> files = FolderFiles(dir);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files.at("Tarnwick.bak"), "read-only backup\r\n");
  EXPECT_TRUE(files.at("Tarnwick.csv").ends_with("*\r\n"));
  EXPECT_EQ(statuses, std::vector<std::string>{"Data Exported to: " + report});
}

// Texts that all fit the ANSI code page are written in it, as before; others as UTF-8 behind a
// byte-order mark, which spreadsheets take for UTF-8. The reader takes every form.
TEST_F(ExportReportTest, WritesTheAnsiCodePageWhereEveryTextFitsItElseUtf8WithAMark) {
  platform->latin1AnsiCodePage = true;
  struct Case {
    const char* what;
    std::string location;
    std::string line;  // the row's line in the file
  };
  const Case cases[] = {
      {"Latin-1", "C:\\Users\\Ren\u00e9", "Personal,C:\\Users\\Ren\xE9,\"1 KB\""},
      {"Japanese", "C:\\Users\\\u65e5\u672c", "Personal,C:\\Users\\\u65e5\u672c,\"1 KB\""},
      {"a lone surrogate", "C:\\bad\xED\xB0\x80", "Personal,C:\\bad\uFFFD,\"1 KB\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Row(rows, "Personal").SubItems = {c.location, "1 KB"};
    ASSERT_EQ(Export(), std::nullopt);
    const std::string written = ReadFile(report);
    const bool ansi = std::string_view(c.what) == "Latin-1";
    EXPECT_EQ(written.starts_with("\xEF\xBB\xBF\"Common Files\""), !ansi);
    EXPECT_NE(written.find("\r\n" + c.line + "\r\n"), std::string::npos) << written;
    const std::optional<ReportRead> read = ReadReportText(*platform, written);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rows[7].location, ansi ? c.location : platform::DisplayUtf8(c.location));
  }
}

// Another export holding the report: this one waits a while, then says so and changes nothing.
TEST_F(ExportReportTest, AnExportThatWaitsTooLongForAnotherChangesNothing) {
  WriteFile(report, "previous report\r\n");
  std::optional<std::string> message;
  {
    const platform::ReportLockResult held = platform->fallback->lockReport(report, 0);
    ASSERT_TRUE(held.lock);
    // On its own thread, as a lock of Windows is its holder thread's to take again.
    std::thread second([&] { message = Export(); });
    second.join();
  }
  EXPECT_EQ(message, "I/O error 32.");
  EXPECT_EQ(FolderFiles(dir),
            (std::map<std::string, std::string>{{"Tarnwick.csv", "previous report\r\n"}}));
}

}  // namespace
}  // namespace tarnwick
