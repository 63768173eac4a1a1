// The files of the report through the Windows binding: new files without sharing, renames that
// write through and replace nothing, the lock of one export at a time, and the system's codes.
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "platform/platform.h"
#include "platform/win32/file_errors.h"
#include "tests/win32/win32_support.h"

namespace tarnwick::platform {
namespace {

using testing::ScratchFolder;

TEST(FileErrorFromWin32, NamesWhatItKnowsAndKeepsTheNumberOfWhatItDoesNot) {
  struct Case {
    DWORD code;
    FileError expected;
  };
  // 100, 101 and 106 are semaphore errors of the system, not the end of file, full disk and bad
  // number the program's own numbers 100, 101 and 106 stand for.
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, FileError::FileNotFound},
      {ERROR_PATH_NOT_FOUND, FileError::PathNotFound},
      {ERROR_TOO_MANY_OPEN_FILES, FileError::TooManyOpenFiles},
      {ERROR_ACCESS_DENIED, FileError::AccessDenied},
      {ERROR_SHARING_VIOLATION, FileError::SharingViolation},
      {ERROR_FILE_EXISTS, FileError::FileExists},
      {ERROR_ALREADY_EXISTS, FileError::FileExists},
      {ERROR_DISK_FULL, FileError::DiskFull},
      {ERROR_HANDLE_DISK_FULL, FileError::DiskFull},
      {ERROR_LOCK_VIOLATION, FileError::FromSystem(ERROR_LOCK_VIOLATION)},
      {ERROR_TOO_MANY_SEMAPHORES, FileError::FromSystem(100)},
      {ERROR_EXCL_SEM_ALREADY_OWNED, FileError::FromSystem(101)},
      {ERROR_CRC, FileError::FromSystem(ERROR_CRC)},
      {ERROR_NETNAME_DELETED, FileError::FromSystem(ERROR_NETNAME_DELETED)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(FileErrorFromWin32(c.code), c.expected);
  }
}

class Win32Files : public ::testing::Test {
 protected:
  std::shared_ptr<Platform> platform = makeSystemPlatform();
  ScratchFolder scratch;
  std::string path = scratch.ansi() + "\\report.csv";
};

TEST_F(Win32Files, ANewFileIsCreatedOnlyWhereNothingIs) {
  FileOpenResult created = platform->createNewFile(path);
  ASSERT_TRUE(created.file) << created.error;
  EXPECT_EQ(created.file->write("rows\r\n"), FileError());
  EXPECT_EQ(created.file->flush(), FileError());
  // Nobody else may open it while it is written.
  HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_EQ(reader, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
  EXPECT_EQ(created.file->close(), FileError());
  EXPECT_EQ(testing::FileContents(path), "rows\r\n");

  struct Case {
    const char* what;
    FileOpenResult result;
    FileError code;
  };
  Case cases[] = {
      {"an existing file", platform->createNewFile(path), FileError::FileExists},
      {"in a missing folder", platform->createNewFile(scratch.ansi() + "\\no\\r.csv"),
       FileError::PathNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.result.file);
    EXPECT_EQ(c.result.error, c.code);
  }
  EXPECT_EQ(testing::FileContents(path), "rows\r\n");
}

TEST_F(Win32Files, RenameNeverReplacesAndKindsAreTold) {
  std::string backup = scratch.ansi() + "\\report.bak";
  platform->createNewFile(path).file->close();
  platform->createNewFile(backup).file->close();
  EXPECT_EQ(platform->renameFile(path, backup), FileError::FileExists);
  EXPECT_EQ(platform->deleteFile(backup), FileError());
  EXPECT_EQ(platform->deleteFile(backup), FileError::FileNotFound);
  EXPECT_EQ(platform->renameFile(path, backup), FileError());
  EXPECT_EQ(platform->renameFile(path, backup), FileError::FileNotFound);
  EXPECT_FALSE(platform->fileExists(path));
  EXPECT_TRUE(platform->fileExists(backup));
  EXPECT_FALSE(platform->fileExists(scratch.ansi()));
  EXPECT_EQ(platform->fileKind(backup), FileKind::File);
  EXPECT_EQ(platform->fileKind(path), FileKind::Missing);
  EXPECT_EQ(platform->fileKind(scratch.ansi()), FileKind::Directory);
}

// A spreadsheet holds the CSV open without letting it be deleted: it is not moved.
TEST_F(Win32Files, AFileHeldOpenWithoutSharingIsNotMoved) {
  platform->createNewFile(path).file->close();
  HANDLE held = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(platform->renameFile(path, scratch.ansi() + "\\report.bak"),
            FileError::SharingViolation);
  CloseHandle(held);
  EXPECT_EQ(platform->renameFile(path, scratch.ansi() + "\\report.bak"), FileError());
}

TEST_F(Win32Files, OneExportAtATimeHoldsTheReport) {
  ReportLockResult first = platform->lockReport(path, 0);
  ASSERT_TRUE(first.lock);
  // Another thread stands for another program: the holder may take its own lock again.
  ReportLockResult second;
  std::thread([&] { second = platform->lockReport(path, 100); }).join();
  EXPECT_FALSE(second.lock);
  EXPECT_EQ(second.error, FileError::SharingViolation);
  // Another report is not held.
  std::thread([&] { second = platform->lockReport(path + "2", 0); }).join();
  EXPECT_TRUE(second.lock);
  second.lock.reset();
  first.lock.reset();
  std::thread([&] { second = platform->lockReport(path, 0); }).join();
  EXPECT_TRUE(second.lock);
}

TEST_F(Win32Files, TheModuleFileNameIsThisProgram) {
  std::string module = platform->moduleFileName();
  ASSERT_GT(module.size(), 15u);
  EXPECT_EQ(module.substr(module.size() - 15), "\\test_win32.exe");
  EXPECT_TRUE(platform->fileExists(module));
}

}  // namespace
}  // namespace tarnwick::platform
