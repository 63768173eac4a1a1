// Linux: directory listing through descriptors (openat, getdents64, statx), so no path limit
// applies and a link is never followed below the folder named.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/posix/posix_platform.h"
#include "platform/posix/statx_ring.h"

namespace tarnwick::platform {

namespace {

// File systems whose listed sizes describe the kernel, not data on a disk (such as the 128 TiB of
// /proc/kcore). Some magic numbers are missing from older kernel headers, hence the literals.
constexpr std::array<unsigned long, 22> kPseudoFileSystems = {
    PROC_SUPER_MAGIC,    SYSFS_MAGIC,    DEVPTS_SUPER_MAGIC, CGROUP_SUPER_MAGIC,
    CGROUP2_SUPER_MAGIC, DEBUGFS_MAGIC,  TRACEFS_MAGIC,      SECURITYFS_MAGIC,
    PSTOREFS_MAGIC,      BPF_FS_MAGIC,   0x62656570,  // configfs
    0x65735543,                                       // fusectl
    0x19800202,                                       // mqueue
    HUGETLBFS_MAGIC,     EFIVARFS_MAGIC, SELINUX_MAGIC,      SMACK_MAGIC,
    BINFMTFS_MAGIC,      NSFS_MAGIC,     0x7655821,  // resctrl
    0x6e667364,                                      // nfsd
    0x67596969,                                      // rpc_pipefs
};

bool IsPseudoFileSystem(int fd) {
  struct statfs info;
  if (fstatfs(fd, &info) != 0) return false;
  for (unsigned long magic : kPseudoFileSystems)
    if (static_cast<unsigned long>(info.f_type) == magic) return true;
  return false;
}

// Opens a directory whose path may be longer than PATH_MAX: the path is opened piece by piece,
// each piece relative to the one before and shorter than the limit.
int OpenLongPath(const std::string& path, int lastFlags) {
  constexpr std::size_t kPiece = PATH_MAX - 1;
  int base = AT_FDCWD;
  std::size_t start = 0;
  while (path.size() - start > kPiece) {
    std::size_t cut = path.rfind('/', start + kPiece);
    if (cut == std::string::npos || cut <= start) {
      if (base != AT_FDCWD) close(base);
      errno = ENAMETOOLONG;  // a name longer than any file system allows
      return -1;
    }
    std::string piece = path.substr(start, cut - start);
    int next = openat(base, piece.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (base != AT_FDCWD) close(base);
    if (next < 0) return -1;
    base = next;
    start = cut;
    while (start < path.size() && path[start] == '/') ++start;
  }
  int fd = openat(base, start < path.size() ? path.c_str() + start : ".", lastFlags);
  if (base != AT_FDCWD) {
    int saved = errno;
    close(base);
    errno = saved;
  }
  return fd;
}

constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;

// The kernel answers a ring's size queries on worker threads of its own: that pays off for a
// large batch, while a few queries cost less as plain calls than the hand-over (measured in
// bench/: a tree of 30 files per directory walks faster without the ring, one of 200,000 with).
constexpr std::size_t kRingMinimum = 64;

StatxAnswer PlainStat(int directory, const std::string& name) {
  struct stat info;
  if (fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) != 0)
    return {-errno, false, 0, 0, 0, {}};
  return {0,
          S_ISDIR(info.st_mode),
          static_cast<std::uint32_t>(info.st_nlink),
          static_cast<std::uint64_t>(info.st_size),
          static_cast<std::uint64_t>(info.st_blocks) * 512,
          {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)}};
}

// Gives the entry its kind and size; an entry that vanished since the listing is an empty file,
// one that cannot be looked at is too, and makes the answer false.
bool Settle(DirectoryEntry& entry, const StatxAnswer& answer) {
  if (answer.error == 0 && answer.directory) {
    entry.kind = EntryKind::Directory;
    return true;
  }
  entry.kind = EntryKind::File;
  entry.sizeKnown = true;
  if (answer.error != 0) {
    entry.links = 1;  // nothing to count, so nothing to count twice
    entry.vanished = answer.error == -ENOENT;
    return entry.vanished;
  }
  entry.size = answer.size;
  entry.allocated = answer.allocated;
  entry.links = answer.links;
  entry.file = answer.file;
  return true;
}

OpenResult FinishOpening(int fd, const std::uint64_t* parentDevice);

class PosixDirectory : public OpenDirectory {
 public:
  PosixDirectory(int fd, DirectoryIdentity identity, std::uint64_t mount)
      : fd_(fd), identity_(identity), mount_(mount) {}
  ~PosixDirectory() override { close(fd_); }
  PosixDirectory(const PosixDirectory&) = delete;
  PosixDirectory& operator=(const PosixDirectory&) = delete;

  bool read(std::vector<DirectoryEntry>& out) override {
    if (done_) return false;
    if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferSize);
    ssize_t length = getdents64(fd_, buffer_.get(), kBufferSize);
    if (length <= 0) {
      // A directory deleted while it is listed answers ENOENT: it ends, empty, as it now is.
      failed_ = length < 0 && errno != ENOENT;
      done_ = true;
      buffer_.reset();
      return false;
    }
    for (ssize_t offset = 0; offset < length;) {
      const auto* record = reinterpret_cast<const dirent64*>(buffer_.get() + offset);
      offset += record->d_reclen;
      const char* name = record->d_name;
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
      EntryKind kind = record->d_type == DT_DIR       ? EntryKind::Directory
                       : record->d_type == DT_UNKNOWN ? EntryKind::Unknown
                                                      : EntryKind::File;
      out.push_back({name, kind, false, 0, 0, 0, {}});
    }
    return true;
  }

  bool failed() const override { return failed_; }

  bool fillSizes(std::span<DirectoryEntry> entries) override {
    bool complete = true;
    std::array<DirectoryEntry*, kStatxBatch> wanted;
    std::array<StatxAnswer, kStatxBatch> answers;
    std::size_t count = 0;
    auto settle = [&] {
      const bool batched = count >= kRingMinimum &&
                           StatxThroughRing(fd_, {wanted.data(), count}, {answers.data(), count});
      for (std::size_t i = 0; i < count; ++i) {
        // Whatever the ring could not answer is asked again the plain way.
        if (!batched || (answers[i].error != 0 && answers[i].error != -ENOENT))
          answers[i] = PlainStat(fd_, wanted[i]->name);
        complete = Settle(*wanted[i], answers[i]) && complete;
      }
      count = 0;
    };
    for (DirectoryEntry& entry : entries) {
      if (entry.sizeKnown || entry.kind == EntryKind::Directory) continue;
      wanted[count++] = &entry;
      if (count == kStatxBatch) settle();
    }
    if (count != 0) settle();
    return complete;
  }

  DirectoryIdentity identity() const override { return identity_; }
  std::uint64_t mount() const override { return mount_; }

  OpenResult openSubdirectory(const std::string& name) override {
    int fd = openat(fd_, name.c_str(), kOpenFlags | O_NOFOLLOW);
    // Listed as a directory, now a file or a link in its place: the walk counts what is there.
    if (fd < 0 && (errno == ENOTDIR || errno == ELOOP)) return {OpenStatus::NotDirectory, nullptr};
    return FinishOpening(fd, &identity_.device);
  }

 private:
  // Large enough for a few hundred entries per call, small enough to hold one per open listing.
  static constexpr std::size_t kBufferSize = 32 * 1024;
  int fd_;
  DirectoryIdentity identity_;
  std::uint64_t mount_;
  std::unique_ptr<char[]> buffer_;
  bool failed_ = false;
  bool done_ = false;
};

// The mount of `fd` from /proc, for kernels whose statx does not give it (before Linux 5.8); 0
// when /proc cannot tell either.
std::uint64_t MountFromProc(int fd) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/fdinfo/%d", fd);
  const int info = open(path, O_RDONLY | O_CLOEXEC);
  if (info < 0) return 0;
  char text[512];
  const ssize_t length = ::read(info, text, sizeof text - 1);
  close(info);
  if (length <= 0) return 0;
  text[length] = '\0';
  const char* field = std::strstr(text, "mnt_id:");
  return field ? std::strtoull(field + 7, nullptr, 10) : 0;
}

// Completes the opening of `fd`; the file system is asked for its kind only where the device
// changes, since a directory on its parent's device is on its parent's file system.
OpenResult FinishOpening(int fd, const std::uint64_t* parentDevice) {
  if (fd < 0) return {errno == ENOENT ? OpenStatus::Missing : OpenStatus::Unreadable, nullptr};
  struct statx info;
  if (statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_MNT_ID, &info) != 0 ||
      !(info.stx_mask & STATX_INO)) {
    close(fd);
    return {OpenStatus::Unreadable, nullptr};
  }
  DirectoryIdentity identity{
      static_cast<std::uint64_t>(makedev(info.stx_dev_major, info.stx_dev_minor)),
      static_cast<std::uint64_t>(info.stx_ino)};
  if ((!parentDevice || *parentDevice != identity.device) && IsPseudoFileSystem(fd)) {
    close(fd);
    return {OpenStatus::PseudoFileSystem, nullptr};
  }
  const std::uint64_t mount = (info.stx_mask & STATX_MNT_ID) ? info.stx_mnt_id : MountFromProc(fd);
  return {OpenStatus::Opened, std::make_unique<PosixDirectory>(fd, identity, mount)};
}

}  // namespace

OpenResult PosixPlatform::openDirectory(const std::string& path, bool followLink) {
  int flags = kOpenFlags | (followLink ? 0 : O_NOFOLLOW);
  return FinishOpening(
      path.size() < PATH_MAX ? open(path.c_str(), flags) : OpenLongPath(path, flags), nullptr);
}

}  // namespace tarnwick::platform
