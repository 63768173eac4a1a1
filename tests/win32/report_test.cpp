// The CSV report written through the Windows API: the backup over three exports, and a report
// that another program holds open without sharing.
#include "report/report.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/folder_list.h"
#include "core/system_folders.h"
#include "tests/win32/win32_support.h"

namespace tarnwick {
namespace {

class Win32Report : public ::testing::Test {
 protected:
  Win32Report() { list.CreateBasicList(); }

  // The export's failure message as the window shows it, or the empty text.
  std::string Export() {
    try {
      ExportReportTo(*platform, report, list, computerInfo);
    } catch (const IoFailure& failure) {
      return WithFullStop(failure.what());
    }
    return {};
  }

  // The files in the scratch folder, hidden ones included.
  int FileCount() {
    WIN32_FIND_DATAA found;
    HANDLE listing = FindFirstFileA((scratch.ansi() + "\\*").c_str(), &found);
    int files = 0;
    if (listing != INVALID_HANDLE_VALUE) {
      do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
      } while (FindNextFileA(listing, &found));
      FindClose(listing);
    }
    return files;
  }

  std::unique_ptr<platform::Platform> platform = platform::makeSystemPlatform();
  ComputerInfo computerInfo{*platform};
  FolderList list{*platform, computerInfo};
  testing::ScratchFolder scratch;
  std::string report = scratch.ansi() + "\\Tarnwick.csv";
  std::string backup = scratch.ansi() + "\\Tarnwick.bak";
};

TEST_F(Win32Report, EachExportMovesThePreviousReportToTheBackup) {
  ASSERT_EQ(Export(), "");
  const std::string first = testing::FileContents(report);
  EXPECT_EQ(first.substr(0, 16), "\"Common Files\"\r\n");
  EXPECT_NE(first.find("\r\nReport for computer," +
                       computerInfo.Identification().LocalComputerName() + "\r\n"),
            std::string::npos);
  EXPECT_EQ(first.substr(first.size() - 44), std::string(42, '*') + "\r\n");
  EXPECT_FALSE(platform->fileExists(backup));

  // Each report is marked, so that the backup shows which one it is.
  std::ofstream(report, std::ios::binary | std::ios::app) << "first";
  ASSERT_EQ(Export(), "");
  EXPECT_EQ(testing::FileContents(backup), first + "first");
  std::ofstream(report, std::ios::binary | std::ios::app) << "second";
  const std::string second = testing::FileContents(report);

  ASSERT_EQ(Export(), "");
  EXPECT_EQ(testing::FileContents(backup), second);
  EXPECT_EQ(testing::FileContents(report).find("second"), std::string::npos);
}

// A spreadsheet holding the report open: the export says so and changes nothing, the backup
// included, and leaves no file of its own.
TEST_F(Win32Report, AReportHeldOpenWithoutSharingGivesIoError32) {
  ASSERT_EQ(Export(), "");
  ASSERT_EQ(Export(), "");
  const std::string earlierReport = testing::FileContents(report);
  const std::string earlierBackup = testing::FileContents(backup);

  HANDLE held = CreateFileA(report.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Export(), "I/O error 32.");
  // The status line does not claim the export that failed.
  EXPECT_EQ(list.statusText(), "Export failed: " + report);
  CloseHandle(held);

  EXPECT_EQ(testing::FileContents(report), earlierReport);
  EXPECT_EQ(testing::FileContents(backup), earlierBackup);
  EXPECT_EQ(FileCount(), 2);
}

// A backup the user made read-only stays the backup, and nothing is left behind under a hidden
// name; the report is the new one.
TEST_F(Win32Report, AReadOnlyBackupStaysAndLeavesNothingHidden) {
  ASSERT_EQ(Export(), "");
  ASSERT_EQ(Export(), "");
  std::ofstream(report, std::ios::binary | std::ios::app) << "earlier";
  const std::string earlierBackup = testing::FileContents(backup);
  ASSERT_TRUE(SetFileAttributesA(backup.c_str(), FILE_ATTRIBUTE_READONLY));

  EXPECT_EQ(Export(), "");
  EXPECT_EQ(list.statusText(), "Data Exported to: " + report);
  EXPECT_EQ(testing::FileContents(backup), earlierBackup);
  EXPECT_EQ(testing::FileContents(report).find("earlier"), std::string::npos);
  EXPECT_EQ(FileCount(), 2);
  SetFileAttributesA(backup.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace tarnwick
