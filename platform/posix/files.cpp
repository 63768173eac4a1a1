// Linux: the files of the report, with errno mapped onto the program's file errors. renameat2 is
// Linux's own; elsewhere, and on file systems that lack it, link and unlink do its work.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/posix/file_errors.h"
#include "platform/posix/posix_platform.h"

namespace tarnwick::platform {

namespace {

class PosixWritableFile : public WritableFile {
 public:
  explicit PosixWritableFile(int fd) : fd_(fd) {}
  ~PosixWritableFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  FileError write(std::string_view bytes) override {
    if (fd_ < 0) return FileErrorFromErrno(EBADF);
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        return FileErrorFromErrno(errno);
      }
      // A file that takes nothing without saying why has no room left.
      if (written == 0) return FileErrorFromErrno(ENOSPC);
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
  }

  FileError flush() override {
    if (fd_ < 0) return FileErrorFromErrno(EBADF);
    // A lost write or a full disk of a delayed allocation shows here, before the file is used.
    if (::fsync(fd_) != 0) return FileErrorFromErrno(errno);
    return {};
  }

  FileError close() override {
    if (fd_ < 0) return {};
    const int fd = fd_;
    fd_ = -1;
    // Some file systems tell of a full disk or a lost write only here. After EINTR the
    // descriptor is gone all the same on Linux.
    if (::close(fd) != 0 && errno != EINTR) return FileErrorFromErrno(errno);
    return {};
  }

 private:
  int fd_;
};

// True when another program holds a lock on the file. Other writers of a report may lock it
// while they use it, as a program that opens a file without sharing does on Windows.
bool HeldElsewhere(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

// The folder that holds `path`: what comes before its last "/", or the current one.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

int OpenFolder(const std::string& path) {
  int fd;
  do {
    fd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Holds a lock on the report's folder: the lock cannot be on the report, whose name goes to a
// new file at every export, and a file of its own for the lock would be one more file beside it.
class FolderLock : public ReportLock {
 public:
  explicit FolderLock(int fd) : fd_(fd) {}
  ~FolderLock() override {
    if (fd_ >= 0) ::close(fd_);
  }

 private:
  int fd_;
};

}  // namespace

namespace {

// The program's own file as the system names it: the text of /proc/self/exe. Once the file is
// deleted or replaced (an update while the program runs), the system adds " (deleted)" to it,
// which is no part of the path the program was started from.
std::string ExecutablePath() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      break;
    }
    path.resize(path.size() * 2);
  }
  constexpr std::string_view kDeleted = " (deleted)";
  struct stat status;
  if (path.ends_with(kDeleted) && ::stat("/proc/self/exe", &status) == 0 && status.st_nlink == 0)
    path.resize(path.size() - kDeleted.size());
  return path;
}

// Read as the program starts, before anything can have replaced its file.
const std::string startedAs = ExecutablePath();

LocalTime LocalTimeOf(time_t moment, int milliseconds) {
  tm parts{};
  ::localtime_r(&moment, &parts);
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
          parts.tm_min,         parts.tm_sec,     milliseconds};
}

}  // namespace

std::string PosixPlatform::moduleFileName() {
  return startedAs.empty() ? ExecutablePath() : startedAs;
}

bool PosixPlatform::fileExists(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

FileKind PosixPlatform::fileKind(const std::string& path) {
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0) return FileKind::Missing;
  if (S_ISREG(status.st_mode)) return FileKind::File;
  if (S_ISDIR(status.st_mode)) return FileKind::Directory;
  if (S_ISLNK(status.st_mode)) return FileKind::Link;
  return FileKind::Other;
}

FileError PosixPlatform::deleteFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0) return FileErrorFromErrno(errno);
  return {};
}

FileError PosixPlatform::renameFile(const std::string& from, const std::string& to) {
  if (HeldElsewhere(from)) return FileError::SharingViolation;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return FileErrorFromErrno(errno);
  // A new link fails on an existing name just as the rename would.
  if (::link(from.c_str(), to.c_str()) != 0) return FileErrorFromErrno(errno);
  if (::unlink(from.c_str()) != 0) {
    const int error = errno;
    ::unlink(to.c_str());
    return FileErrorFromErrno(error);
  }
  return {};
}

FileOpenResult PosixPlatform::createNewFile(const std::string& path) {
  int fd;
  do {
    fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return {nullptr, FileErrorFromErrno(errno)};
  return {std::make_unique<PosixWritableFile>(fd), {}};
}

FileError PosixPlatform::createDirectory(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) != 0) return FileErrorFromErrno(errno);
  return {};
}

FileError PosixPlatform::flushFolder(const std::string& path) {
  const int fd = OpenFolder(path);
  if (fd < 0) return FileErrorFromErrno(errno);
  // A folder some file systems cannot flush (EINVAL) has nothing more to make durable.
  const bool flushed = ::fsync(fd) == 0 || errno == EINVAL;
  const int error = errno;
  ::close(fd);
  return flushed ? FileError() : FileErrorFromErrno(error);
}

ReportLockResult PosixPlatform::lockReport(const std::string& path, int waitMilliseconds) {
  const int fd = OpenFolder(path);
  // A folder that cannot be opened for the lock is told by the writes that follow, with the code
  // of what they tried.
  if (fd < 0) return {std::make_unique<FolderLock>(-1), {}};
  auto lock = std::make_unique<FolderLock>(fd);
  // Polled rather than blocking, so that the wait has an end without a signal to cut it.
  for (int waited = 0;; waited += 10) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return {std::move(lock), {}};
    // Where the file system has no locks the report is written unlocked.
    if (errno != EWOULDBLOCK && errno != EINTR) return {std::move(lock), {}};
    if (waited >= waitMilliseconds) return {nullptr, FileError::SharingViolation};
    const timespec pause{0, 10 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
  }
}

FileReadResult PosixPlatform::readFile(const std::string& path, std::size_t limit) {
  FileReadResult result;
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    result.error = FileErrorFromErrno(errno);
    return result;
  }
  struct stat status;
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(fd);
    result.error = FileError::AccessDenied;  // as Windows answers for a folder
    return result;
  }
  if (::fstat(fd, &status) == 0 && !S_ISREG(status.st_mode)) {
    ::close(fd);
    result.notRegular = true;
    return result;
  }
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result.error = FileErrorFromErrno(errno);
      break;
    }
    if (got == 0) break;
    if (result.bytes.size() + static_cast<std::size_t>(got) > limit) {
      result.tooLong = true;
      result.bytes.clear();
      break;
    }
    result.bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return result;
}

std::optional<std::int64_t> PosixPlatform::secondsSinceWritten(const std::string& path) {
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
  return static_cast<std::int64_t>(::time(nullptr)) - static_cast<std::int64_t>(status.st_mtime);
}

LocalTime PosixPlatform::localTime() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  ::tzset();  // the time zone as it is now, not as it was at start
  return LocalTimeOf(now.tv_sec, static_cast<int>(now.tv_nsec / 1000000));
}

LocalTime PosixPlatform::localTimeAt(std::int64_t utcSeconds) {
  return LocalTimeOf(static_cast<time_t>(utcSeconds), 0);
}

}  // namespace tarnwick::platform
