// The POSIX files of the report: what a name is, delete, a rename that never replaces, a new file
// that is never a link's target, the lock of one export at a time, and errno in the program's
// codes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/posix/file_errors.h"
#include "platform/posix/posix_platform.h"

namespace tarnwick::platform {
namespace {

// Reads the whole file in binary; a file that cannot be opened reads as empty.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class PosixFilesTest : public ::testing::Test {
 protected:
  // mkdtemp makes the folder and fills in the XXXXXX of the pattern in place, which is why
  // pattern.data() is passed.
  PosixFilesTest() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarnwick-files-XXXXXX").string();
    dir = ::mkdtemp(pattern.data()) ? pattern : "";
  }
  // Removes the folder with everything the test made in it: files, links and FIFOs.
  ~PosixFilesTest() override { std::filesystem::remove_all(dir); }

  std::string At(const std::string& name) const { return dir + "/" + name; }

  PosixPlatform posix;
  std::string dir;
};

// Each errno maps to the program's own code. The unlisted ones keep their number through
// FromSystem.
TEST(FileErrorFromErrno, NamesWhatItKnowsAndKeepsTheNumberOfWhatItDoesNot) {
  struct Case {
    int error;
    FileError expected;
  };
  // The unlisted errors share their numbers with Windows codes of other meanings (EIO 5 is access
  // denied, ENETUNREACH 101 a full disk, EINTR 4 too many open files): each keeps its own.
  const Case cases[] = {
      {ENOENT, FileError::FileNotFound},
      {ENOTDIR, FileError::PathNotFound},
      {ENAMETOOLONG, FileError::PathNotFound},
      {ELOOP, FileError::PathNotFound},
      {EMFILE, FileError::TooManyOpenFiles},
      {ENFILE, FileError::TooManyOpenFiles},
      {EACCES, FileError::AccessDenied},
      {EPERM, FileError::AccessDenied},
      {EROFS, FileError::AccessDenied},
      {ENOSPC, FileError::DiskFull},
      {EDQUOT, FileError::DiskFull},
      {EFBIG, FileError::DiskFull},
      {EBUSY, FileError::SharingViolation},
      {ETXTBSY, FileError::SharingViolation},
      {EWOULDBLOCK, FileError::SharingViolation},
      {EEXIST, FileError::FileExists},
      {EIO, FileError::FromSystem(EIO)},
      {ENETUNREACH, FileError::FromSystem(ENETUNREACH)},
      {EINTR, FileError::FromSystem(EINTR)},
      {ENOMEM, FileError::FromSystem(ENOMEM)},
      {EISDIR, FileError::FromSystem(EISDIR)},
      {EINVAL, FileError::FromSystem(EINVAL)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(FileErrorFromErrno(c.error), c.expected);
  }
}

// fileExists is true for a regular file or a link to one, and for the FIFO. fileKind describes the
// name itself, not a link's target, so every link is Link even when dangling.
TEST_F(PosixFilesTest, TellsWhatANameIsWithoutFollowingALink) {
  Write(At("file"), "x");
  std::filesystem::create_directory(At("folder"));
  std::filesystem::create_symlink(At("file"), At("link-to-file"));
  std::filesystem::create_symlink(At("folder"), At("link-to-folder"));
  std::filesystem::create_symlink(At("nowhere"), At("dangling"));
  ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0644), 0);
  struct Case {
    const char* name;
    bool exists;
    FileKind kind;
  };
  for (const Case& c :
       {Case{"file", true, FileKind::File}, Case{"link-to-file", true, FileKind::Link},
        Case{"folder", false, FileKind::Directory}, Case{"link-to-folder", false, FileKind::Link},
        Case{"dangling", false, FileKind::Link}, Case{"fifo", true, FileKind::Other},
        Case{"missing", false, FileKind::Missing}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(posix.fileExists(At(c.name)), c.exists);
    EXPECT_EQ(posix.fileKind(At(c.name)), c.kind);
  }
  EXPECT_EQ(posix.fileKind("/dev/null"), FileKind::Other);
}

// Renaming onto an existing name returns FileExists and leaves both files as they were. A second
// delete of the same name gives FileNotFound. Once the name is free the rename succeeds and the
// old name is gone.
TEST_F(PosixFilesTest, RenameNeverReplacesAFile) {
  Write(At("report"), "new");
  Write(At("backup"), "old");
  EXPECT_EQ(posix.renameFile(At("report"), At("backup")), FileError::FileExists);
  EXPECT_EQ(Read(At("report")), "new");
  EXPECT_EQ(Read(At("backup")), "old");
  EXPECT_EQ(posix.deleteFile(At("backup")), FileError());
  EXPECT_EQ(posix.deleteFile(At("backup")), FileError::FileNotFound);
  EXPECT_EQ(posix.renameFile(At("report"), At("backup")), FileError());
  EXPECT_EQ(Read(At("backup")), "new");
  EXPECT_FALSE(posix.fileExists(At("report")));
  EXPECT_EQ(posix.renameFile(At("report"), At("other")), FileError::FileNotFound);
}

// createNewFile writes bytes as given, the \r\n included. Any existing name, even a dangling link,
// a folder or a FIFO, gives FileExists. A missing folder gives FileNotFound. A file in the path or
// a 300-character name gives PathNotFound.
TEST_F(PosixFilesTest, ANewFileIsCreatedOnlyWhereNothingIsNotEvenALink) {
  FileOpenResult created = posix.createNewFile(At("new"));
  ASSERT_TRUE(created.file) << created.error;
  EXPECT_EQ(created.file->write("rows\r\n"), FileError());
  EXPECT_EQ(created.file->flush(), FileError());
  EXPECT_EQ(created.file->close(), FileError());
  EXPECT_EQ(Read(At("new")), "rows\r\n");

  Write(At("elsewhere"), "someone else's");
  std::filesystem::create_symlink(At("elsewhere"), At("link"));
  std::filesystem::create_symlink(At("nowhere"), At("dangling"));
  std::filesystem::create_directory(At("folder"));
  ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0644), 0);
  struct Case {
    const char* what;
    std::string path;
    FileError code;
  };
  const Case cases[] = {
      {"an existing file", At("new"), FileError::FileExists},
      {"a link to a file", At("link"), FileError::FileExists},
      {"a dangling link", At("dangling"), FileError::FileExists},
      {"a folder", At("folder"), FileError::FileExists},
      {"a FIFO", At("fifo"), FileError::FileExists},  // and does not hang
      {"a missing folder", At("missing/report"), FileError::FileNotFound},
      {"below a file", At("elsewhere/report"), FileError::PathNotFound},
      {"too long a name", At(std::string(300, 'n')), FileError::PathNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FileOpenResult opened = posix.createNewFile(c.path);
    EXPECT_FALSE(opened.file);
    EXPECT_EQ(opened.error, c.code);
  }
  // Neither a link's target nor a dangling link's missing target was written or made.
  EXPECT_EQ(Read(At("elsewhere")), "someone else's");
  EXPECT_FALSE(std::filesystem::exists(At("nowhere")));
}

// An exclusive flock held through another descriptor makes the rename fail with SharingViolation;
// once that descriptor is closed the rename goes through.
TEST_F(PosixFilesTest, AFileLockedByAnotherProgramIsNotMoved) {
  Write(At("report"), "earlier report");
  const int fd = ::open(At("report").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_EQ(posix.renameFile(At("report"), At("backup")), FileError::SharingViolation);
  ::close(fd);
  EXPECT_EQ(posix.renameFile(At("report"), At("backup")), FileError());
}

// Two exports of reports in one folder: the second waits for the first, and gives up in time.
TEST_F(PosixFilesTest, OneExportAtATimeHoldsTheReport) {
  // A wait of 0 takes a free lock at once. The second call, allowed 200 ms, must wait at least
  // that long and fail with SharingViolation. The 5 second bound catches a wait that ignores its
  // limit.
  ReportLockResult first = posix.lockReport(At("report"), 0);
  ASSERT_TRUE(first.lock);
  const auto start = std::chrono::steady_clock::now();
  const ReportLockResult second = posix.lockReport(At("report"), 200);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(second.lock);
  EXPECT_EQ(second.error, FileError::SharingViolation);
  EXPECT_GE(waited, std::chrono::milliseconds(200));
  EXPECT_LT(waited, std::chrono::seconds(5));

  // The first lock is released after 100 ms, inside the third call's 5000 ms wait, so that call
  // gets it. join comes after the call returns.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    first.lock.reset();
  });
  EXPECT_TRUE(posix.lockReport(At("report"), 5000).lock);
  release.join();
  // A folder that cannot be locked leaves the writes to tell what is wrong with it.
  EXPECT_TRUE(posix.lockReport(At("missing/report"), 0).lock);
}

// The name must match the canonical /proc/self/exe, and the test binary is named test_platform.
TEST(PosixPlatform, NamesTheRunningProgramsFile) {
  PosixPlatform posix;
  const std::string path = posix.moduleFileName();
  EXPECT_EQ(path, std::filesystem::canonical("/proc/self/exe").string());
  EXPECT_EQ(std::filesystem::path(path).filename(), "test_platform");
}

// The clock is read before localTime, so the two differ by at most a little. Taking the difference
// mod 86400 lets a midnight crossing pass: 23:59:59 then 00:00:00 gives (0 - 86399 + 86400) %
// 86400 = 1.
TEST(PosixPlatform, GivesTheLocalTimeToTheMillisecond) {
  PosixPlatform posix;
  const time_t before = ::time(nullptr);
  const LocalTime now = posix.localTime();
  tm expected{};
  ::localtime_r(&before, &expected);
  EXPECT_EQ(now.year, expected.tm_year + 1900);
  EXPECT_EQ(now.month, expected.tm_mon + 1);
  EXPECT_GE(now.millisecond, 0);
  EXPECT_LE(now.millisecond, 999);
  const int seconds = now.hour * 3600 + now.minute * 60 + now.second;
  const int expectedSeconds = expected.tm_hour * 3600 + expected.tm_min * 60 + expected.tm_sec;
  EXPECT_LE((seconds - expectedSeconds + 86400) % 86400, 2);
}

}  // namespace
}  // namespace tarnwick::platform
