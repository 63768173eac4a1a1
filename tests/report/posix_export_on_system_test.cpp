// The export against the system's own refusals and a hostile folder: folders and files the user
// may not change, a backup nobody may move, links and FIFOs at the report's name, a disk that
// fills up, a kill at any moment. Some need root to set up and say so.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "platform/fake/fake_platform.h"
#include "report/report.h"
#include "tests/report/report_test_support.h"

namespace tarnwick {
namespace {

using platform::FakePlatform;
using namespace tarnwick::testing;

constexpr uid_t kNobody = 65534;

// Runs `work` as the unprivileged user "nobody" when the tests run as root (in a child, so that
// the test goes on as root), else right here; gives what `work` returns, or nothing when the
// user could not be changed.
std::optional<std::string> AsUnprivilegedUser(const std::function<std::string()>& work) {
  if (::geteuid() != 0) return work();
  int channel[2];
  if (::pipe(channel) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    ::close(channel[0]);
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
      ::_exit(2);
    const std::string answer = work();
    const bool sent =
        ::write(channel[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
    ::_exit(sent ? 0 : 3);
  }
  ::close(channel[1]);
  std::string answer;
  char buffer[256];
  for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
    answer.append(buffer, got);
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return answer;
}

class ExportOnSystemTest : public ::testing::Test {
 protected:
  ExportOnSystemTest() { platform->computer = "WORKSTATION7"; }

  // The message the user sees, "" when the export succeeded.
  std::string Export(const std::string& report) {
    const RegionalSettings settings = UnitedStates();
    const ReportSubject subject{rows,
                                0,
                                settings,
                                [] { return std::string("WORKSTATION7"); },
                                [this](const std::string& text) { status = text; },
                                {}};
    try {
      ExportReportTo(*platform, report, subject);
    } catch (const IoFailure& failure) {
      return WithFullStop(failure.what());
    }
    return {};
  }

  std::unique_ptr<FakePlatform> platform = FakePlatform::Posix();
  TempDir dir;
  std::vector<FolderRow> rows = CatalogueRows();
  std::string status;
};

TEST_F(ExportOnSystemTest, AFolderWhereTheReportCannotBeCreatedGivesFileNotFound) {
  const std::string folder = dir / "protected";
  ASSERT_EQ(::mkdir(folder.c_str(), 0555), 0);
  const std::string report = folder + "/tarnwick.csv";
  const std::optional<std::string> message =
      AsUnprivilegedUser([&] { return Export(report) + "|" + status; });
  if (!message) GTEST_SKIP() << "cannot become an unprivileged user here";
  EXPECT_EQ(*message, "File not found.|Export failed: " + report);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// A folder the user may not write, whether or not the report in it is writable: nothing may be
// created beside the report, so it is not overwritten in place without a backup either.
TEST_F(ExportOnSystemTest, AnEarlierReportInAFolderTheUserMayNotChangeGivesFileAccessDenied) {
  for (const mode_t reportMode : {0444, 0666}) {
    SCOPED_TRACE(reportMode);
    const std::string folder = dir / ("protected-" + std::to_string(reportMode));
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string report = folder + "/tarnwick.csv", backup = folder + "/tarnwick.bak";
    WriteFile(report, "earlier report\r\n");
    WriteFile(backup, "earlier backup\r\n");
    ::chmod(report.c_str(), reportMode);
    ::chmod(folder.c_str(), 0555);
    const std::optional<std::string> message = AsUnprivilegedUser([&] { return Export(report); });
    if (!message) GTEST_SKIP() << "cannot become an unprivileged user here";
    EXPECT_EQ(*message, "File access denied.");
    EXPECT_EQ(ReadFile(report), "earlier report\r\n");
    EXPECT_EQ(ReadFile(backup), "earlier backup\r\n");
  }
}

// A backup that may be neither deleted nor renamed: the export is refused and nothing moves.
TEST_F(ExportOnSystemTest, AnImmutableBackupIsToldAndNothingMoves) {
  const std::string report = dir / "tarnwick.csv", backup = dir / "tarnwick.bak";
  WriteFile(report, "earlier report\r\n");
  WriteFile(backup, "earlier backup\r\n");
  const int fd = ::open(backup.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  int flags = 0;
  const bool immutable = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                         (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
  if (!immutable) {
    ::close(fd);
    GTEST_SKIP() << "files cannot be made immutable here (needs root and a file system with it)";
  }
  const std::string message = Export(report);
  flags &= ~FS_IMMUTABLE_FL;
  ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
  ::close(fd);
  EXPECT_EQ(message, "File access denied.");
  EXPECT_EQ(ReadFile(backup), "earlier backup\r\n");
  EXPECT_EQ(ReadFile(report), "earlier report\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 2);
}

// Links, a FIFO and a device at the report's name or the backup's: refused, and nothing is written
// where a link points.
TEST_F(ExportOnSystemTest, NothingButARegularFileIsReplacedAndNothingIsWrittenThroughALink) {
  const std::string report = dir / "tarnwick.csv", backup = dir / "tarnwick.bak";
  const std::string elsewhere = dir / "elsewhere.txt";
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"report a link to a file", [&] { std::filesystem::create_symlink(elsewhere, report); }},
      {"report a dangling link",
       [&] { std::filesystem::create_symlink(dir / "nowhere.csv", report); }},
      {"report a FIFO", [&] { ::mkfifo(report.c_str(), 0644); }},
      {"backup a link to a file",
       [&] {
         WriteFile(report, "earlier report\r\n");
         std::filesystem::create_symlink(elsewhere, backup);
       }},
      {"backup a FIFO",
       [&] {
         WriteFile(report, "earlier report\r\n");
         ::mkfifo(backup.c_str(), 0644);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
      std::filesystem::remove(entry.path());
    WriteFile(elsewhere, "somebody else's\r\n");
    c.make();
    std::map<std::string, std::filesystem::file_type> before;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
      before[entry.path().filename().string()] = entry.symlink_status().type();
    EXPECT_EQ(Export(report), "File access denied.");
    std::map<std::string, std::filesystem::file_type> after;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
      after[entry.path().filename().string()] = entry.symlink_status().type();
    EXPECT_EQ(after, before);
    EXPECT_EQ(ReadFile(elsewhere), "somebody else's\r\n");
  }
}

// The export killed before each of its file operations in turn, as a power cut or a kill would
// stop it: a complete report is left at the name or at the backup, nothing the folder held is
// lost, and the next export succeeds.
TEST_F(ExportOnSystemTest, AKillAtAnyStepLeavesACompleteReport) {
  const std::string report = dir / "tarnwick.csv", backup = dir / "tarnwick.bak";
  const std::string previous = "previous report\r\n", older = "older backup\r\n";
  const auto isNew = [](const std::string& text) { return text.ends_with("*****\r\n"); };
  for (int step = 1;; ++step) {
    SCOPED_TRACE("killed before step " + std::to_string(step));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
      std::filesystem::remove(entry.path());
    WriteFile(report, previous);
    WriteFile(backup, older);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int operations = 0;
      platform->fileFault = [&](std::string_view, const std::string&) {
        if (++operations == step) ::_exit(9);
        return 0;
      };
      ::_exit(Export(report).empty() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    const bool finished = WEXITSTATUS(status) == 0;

    std::vector<std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path))
      contents.push_back(ReadFile(entry.path().string()));
    const auto held = [&](const std::string& text) {
      return std::find(contents.begin(), contents.end(), text) != contents.end();
    };
    const std::string atName = std::filesystem::exists(report) ? ReadFile(report) : "";
    const std::string atBackup = std::filesystem::exists(backup) ? ReadFile(backup) : "";
    EXPECT_TRUE(atName == previous || isNew(atName) || atBackup == previous)
        << "name: " << atName << "backup: " << atBackup;
    EXPECT_TRUE(held(previous));
    // The older backup goes only once the new report and its backup are in place.
    if (!isNew(atName) || atBackup != previous) {
      EXPECT_TRUE(held(older));
    }
    if (finished) {
      EXPECT_TRUE(isNew(atName));
      EXPECT_EQ(atBackup, previous);
      EXPECT_EQ(contents.size(), 2u);
      break;  // a step past the last operation: every step was tried
    }
    EXPECT_EQ(Export(report), "");
    EXPECT_TRUE(isNew(ReadFile(report)));
  }
}

// A small file system of its own that a test fills to the last page.
class FullDiskTest : public ExportOnSystemTest {
 protected:
  void SetUp() override {
    mountPoint = dir / "disk";
    ASSERT_EQ(::mkdir(mountPoint.c_str(), 0755), 0);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
      GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    mounted = true;
  }
  void TearDown() override {
    if (mounted) ::umount2(mountPoint.c_str(), MNT_DETACH);
  }

  // Fills the disk, then frees `pages` pages of it again.
  void FillLeaving(int pages) {
    const int fd = ::open((mountPoint + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const std::string chunk(kPage, 'f');
    off_t size = 0;
    for (ssize_t written; (written = ::write(fd, chunk.data(), chunk.size())) > 0;) size += written;
    ASSERT_GE(size, pages * kPage);
    ASSERT_EQ(::ftruncate(fd, size - pages * kPage), 0);
    ::close(fd);
  }

  const long kPage = ::sysconf(_SC_PAGESIZE);
  std::string mountPoint;
  bool mounted = false;
};

// The disk full before the report or half-way through it: told, and the previous report and
// backup stay as they were, with no part of the new one beside them.
TEST_F(FullDiskTest, AFullDiskIsToldAndThePreviousReportStaysWhole) {
  const std::string report = mountPoint + "/tarnwick.csv", backup = mountPoint + "/tarnwick.bak";
  WriteFile(report, "previous report\r\n");
  WriteFile(backup, "older backup\r\n");
  // Rows longer than the page left, so that the write fills it and fails.
  rows[4].SubItems = {std::string(2 * kPage, 'x')};
  for (const int pagesLeft : {0, 1}) {
    SCOPED_TRACE(pagesLeft);
    FillLeaving(pagesLeft);
    EXPECT_EQ(Export(report), "Disk full.");
    EXPECT_EQ(ReadFile(report), "previous report\r\n");
    EXPECT_EQ(ReadFile(backup), "older backup\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mountPoint), {}), 3);
    std::filesystem::remove(mountPoint + "/filler");
  }
}

}  // namespace
}  // namespace tarnwick
