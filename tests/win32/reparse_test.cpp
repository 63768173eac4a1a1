// Reparse points and online-only files in the Windows binding: only links are kept out of the
// walk, cloud and other reparse directories are walked, and no online-only file is opened.
#include <gtest/gtest.h>
#include <windows.h>
#include <winioctl.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/folder_size.h"
#include "platform/platform.h"
#include "platform/win32/win32_platform.h"
#include "tests/win32/win32_support.h"

namespace tarnwick::platform {
namespace {

using tarnwick::FolderMeasure;
using tarnwick::GetFolderSize;
using tarnwick::WalkOptions;
using tarnwick::WalkReport;
using testing::ScratchFolder;
using win32::KindOfListed;
using win32::ListedKind;

constexpr unsigned long kDirectory = FILE_ATTRIBUTE_DIRECTORY;
constexpr unsigned long kReparse = FILE_ATTRIBUTE_REPARSE_POINT;
constexpr unsigned long kPinnedOut = win32::kAttributeRecallOnDataAccess;
// Attributes the cloud files' provider sets, missing from the MinGW headers.
constexpr unsigned long kPinned = 0x00080000;
constexpr unsigned long kUnpinned = 0x00100000;

// The tags as a Windows 10 or 11 PC lists them; a OneDrive root reads 0x9000701a.
constexpr unsigned long kOneDriveRoot = 0x9000701aul;

TEST(ListedRecord, OnlyNameSurrogatesAreKeptOutAndOnlyRecalledDataIsOnlineOnly) {
  const struct {
    const char* what;
    unsigned long attributes, tag;
    ListedKind expected;
  } cases[] = {
      {"plain directory", kDirectory, 0, {EntryKind::Directory, false}},
      {"plain file", FILE_ATTRIBUTE_ARCHIVE, 0, {EntryKind::File, false}},
      // A junction and a volume mounted on a folder share one tag.
      {"junction", kDirectory | kReparse, IO_REPARSE_TAG_MOUNT_POINT, {EntryKind::File, false}},
      {"mount point", kDirectory | kReparse, IO_REPARSE_TAG_MOUNT_POINT, {EntryKind::File, false}},
      {"directory symbolic link",
       kDirectory | kReparse,
       IO_REPARSE_TAG_SYMLINK,
       {EntryKind::File, false}},
      {"file symbolic link", kReparse, IO_REPARSE_TAG_SYMLINK, {EntryKind::File, false}},
      {"reparse directory without a tag", kDirectory | kReparse, 0, {EntryKind::File, false}},
      {"OneDrive root", kDirectory | kReparse, kOneDriveRoot, {EntryKind::Directory, false}},
      {"cloud directory",
       kDirectory | kReparse,
       IO_REPARSE_TAG_CLOUD_1,
       {EntryKind::Directory, false}},
      {"cloud directory not yet listed",
       kDirectory | kReparse | win32::kAttributeRecallOnOpen,
       IO_REPARSE_TAG_CLOUD_1,
       {EntryKind::Directory, false}},
      {"container layer", kDirectory | kReparse, IO_REPARSE_TAG_WCI, {EntryKind::Directory, false}},
      {"cloud file kept on this disk",
       kPinned | kReparse,
       IO_REPARSE_TAG_CLOUD_1,
       {EntryKind::File, false}},
      {"online-only cloud file",
       kReparse | kUnpinned | kPinnedOut,
       IO_REPARSE_TAG_CLOUD_1,
       {EntryKind::File, true}},
      {"file recalled on open",
       kReparse | win32::kAttributeRecallOnOpen,
       IO_REPARSE_TAG_CLOUD,
       {EntryKind::File, true}},
      {"offline file of a storage tier", FILE_ATTRIBUTE_OFFLINE, 0, {EntryKind::File, true}},
      {"deduplicated file", kReparse, IO_REPARSE_TAG_DEDUP, {EntryKind::File, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ListedKind listed = KindOfListed(c.attributes, c.tag);
    EXPECT_EQ(listed.kind, c.expected.kind);
    EXPECT_EQ(listed.onlineOnly, c.expected.onlineOnly);
  }
}

// Makes `link` a junction to `target` (both extended paths), as mklink /J does; false where the
// file system or Wine refuses.
bool MakeJunction(const std::wstring& link, const std::wstring& target) {
  if (!CreateDirectoryW(link.c_str(), nullptr)) return false;
  HANDLE handle = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  // The target as the system names it ("\??\C:\..."), then the name shown, empty here.
  const std::wstring substitute = L"\\??\\" + target.substr(4);
  const auto substituteBytes = static_cast<USHORT>(substitute.size() * sizeof(wchar_t));
  std::vector<unsigned char> buffer(8 + 8 + substituteBytes + 2 * sizeof(wchar_t), 0);
  auto put16 = [&buffer](std::size_t at, USHORT value) { std::memcpy(&buffer[at], &value, 2); };
  const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
  std::memcpy(&buffer[0], &tag, 4);
  put16(4, static_cast<USHORT>(buffer.size() - 8));
  put16(8, 0);                                          // substitute name's offset
  put16(10, substituteBytes);                           // and length
  put16(12, static_cast<USHORT>(substituteBytes + 2));  // print name's offset
  put16(14, 0);                                         // and length
  std::memcpy(&buffer[16], substitute.data(), substituteBytes);
  DWORD ignored = 0;
  const bool made =
      DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, buffer.data(),
                      static_cast<DWORD>(buffer.size()), nullptr, 0, &ignored, nullptr) != 0;
  CloseHandle(handle);
  return made;
}

// A tree of a plain folder, an offline file and a junction back to the root: the walk counts the
// file's listed length as online only, counts the junction and does not enter it.
TEST(ReparseWalk, AJunctionIsCountedNotEnteredAndAnOfflineFileCountsItsListedLength) {
  ScratchFolder scratch;
  auto platform = makeSystemPlatform();
  scratch.makeFile(L"plain\\a.txt", 300);
  const std::wstring offline = scratch.makeFile(L"plain\\cloud.bin", 5000);
  const bool offlineKept =
      SetFileAttributesW(testing::Extended(offline).c_str(), FILE_ATTRIBUTE_OFFLINE) &&
      (GetFileAttributesW(testing::Extended(offline).c_str()) & FILE_ATTRIBUTE_OFFLINE) != 0;
  const bool junction = MakeJunction(testing::Extended(scratch.wide() + L"\\plain\\up"),
                                     testing::Extended(scratch.wide()));
  if (!offlineKept && !junction)
    GTEST_SKIP() << "neither an offline file nor a junction could be made here";

  const FolderMeasurement measurement = GetFolderSize(*platform, scratch.ansi(), true);
  const FolderMeasure& measured = measurement.measure;
  const WalkReport& report = measurement.report;
  const std::uint64_t bytes = measured.bytes;
  EXPECT_EQ(report.loops, 0u);
  EXPECT_EQ(report.unreadableDirectories, 0u);
  if (offlineKept) {
    EXPECT_EQ(measured.onlineOnly, 5000u);
  } else {
    std::printf("no offline file could be made here\n");
  }
  if (junction) {
    // The junction counts as an entry of its own small length; the root is walked once.
    EXPECT_EQ(measured.directories, 1u);
    EXPECT_EQ(measured.files, 3u);
    EXPECT_GE(bytes, 5300u);
    EXPECT_LT(bytes, 5300u + 4096u);
    // Named itself, it is entered, as a folder a user names may be a link.
    EXPECT_EQ(platform->openDirectory(scratch.ansi() + "\\plain\\up", true).status,
              OpenStatus::Opened);
    EXPECT_EQ(platform->openDirectory(scratch.ansi() + "\\plain\\up", false).status,
              OpenStatus::Unreadable);
    EXPECT_EQ(platform->fileKind(scratch.ansi() + "\\plain\\up"), FileKind::Link);
  } else {
    std::printf("no junction could be made here\n");
    EXPECT_EQ(bytes, 5300u);
  }
  RemoveDirectoryW(testing::Extended(scratch.wide() + L"\\plain\\up").c_str());
}

}  // namespace
}  // namespace tarnwick::platform
