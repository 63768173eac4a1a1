// Windows API, NT family: the listing goes through the wide functions on "\\?\" paths, so names
// in any script, names that are not valid UTF-16 and paths beyond MAX_PATH are measured alike.
#include <windows.h>

#include <memory>
#include <string_view>

#include "platform/win32/win32_platform.h"

namespace tarnwick::platform {

namespace {

// Room for a few hundred entries per query; one buffer per open listing.
constexpr DWORD kBufferSize = 64 * 1024;

// The directory query gives the allocation size and the file id beside the name, so neither
// needs a file opened: a cloud placeholder is not fetched to be measured.
DirectoryEntry EntryFrom(const FILE_ID_BOTH_DIR_INFO& info, std::uint64_t volume) {
  DirectoryEntry entry;
  entry.name = win32::Utf8FromWide({info.FileName, info.FileNameLength / sizeof(WCHAR)});
  entry.sizeKnown = true;
  // For a reparse point the record's extended-attribute size holds its reparse tag instead.
  const win32::ListedKind listed = win32::KindOfListed(info.FileAttributes, info.EaSize);
  entry.kind = listed.kind;
  if (entry.kind == EntryKind::Directory) return entry;
  entry.onlineOnly = listed.onlineOnly;
  entry.size = static_cast<std::uint64_t>(info.EndOfFile.QuadPart);
  entry.allocated = static_cast<std::uint64_t>(info.AllocationSize.QuadPart);
  // The listing does not count a file's names; where the file system gives no id, the file is
  // taken to have one name.
  const auto id = static_cast<std::uint64_t>(info.FileId.QuadPart);
  entry.file = {volume, id};
  entry.links = id != 0 ? 0 : 1;
  return entry;
}

bool IsDotOrDotDot(std::wstring_view name) { return name == L"." || name == L".."; }

// Opens the listing of `dir`, an extended path ending in a backslash.
OpenResult OpenListing(std::wstring dir);

class Win32Directory : public OpenDirectory {
 public:
  Win32Directory(HANDLE handle, std::wstring path, DirectoryIdentity identity)
      : handle_(handle), path_(std::move(path)), identity_(identity) {}
  ~Win32Directory() override { CloseHandle(handle_); }
  Win32Directory(const Win32Directory&) = delete;
  Win32Directory& operator=(const Win32Directory&) = delete;

  bool read(std::vector<DirectoryEntry>& out) override {
    if (done_) return false;
    if (!buffer_) buffer_ = std::make_unique<LONGLONG[]>(kBufferSize / sizeof(LONGLONG));
    if (!GetFileInformationByHandleEx(handle_, FileIdBothDirectoryInfo, buffer_.get(),
                                      kBufferSize)) {
      failed_ = GetLastError() != ERROR_NO_MORE_FILES;
      done_ = true;
      buffer_.reset();
      return false;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(buffer_.get());
    for (DWORD offset = 0;;) {
      const auto& info = *reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(bytes + offset);
      if (!IsDotOrDotDot({info.FileName, info.FileNameLength / sizeof(WCHAR)}))
        out.push_back(EntryFrom(info, identity_.device));
      if (info.NextEntryOffset == 0) break;
      offset += info.NextEntryOffset;
    }
    return true;
  }

  bool failed() const override { return failed_; }

  // Every entry comes with its kind and sizes.
  // The listing gives every size; only an entry the walk names after the listing (a directory
  // that became a file) is looked up, and one gone by then is said to have vanished.
  bool fillSizes(std::span<DirectoryEntry> entries) override {
    for (DirectoryEntry& entry : entries) {
      if (entry.sizeKnown || entry.kind == EntryKind::Directory) continue;
      WIN32_FILE_ATTRIBUTE_DATA data{};
      const std::wstring path = path_ + win32::WideFromUtf8(entry.name);
      entry.sizeKnown = true;
      entry.links = 1;
      if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        entry.kind = EntryKind::File;
        entry.vanished = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        if (!entry.vanished) return false;
        continue;
      }
      if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
          !win32::IsLink(data.dwFileAttributes, win32::ReparseTag(path))) {
        entry.kind = EntryKind::Directory;
        continue;
      }
      entry.kind = EntryKind::File;
      entry.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
      entry.allocated = entry.size;
    }
    return true;
  }

  DirectoryIdentity identity() const override { return identity_; }

  // The name came from this listing, so it is joined to the listing's own wide path as it is:
  // the path is neither converted again nor rewritten by the system.
  OpenResult openSubdirectory(const std::string& name) override {
    return OpenListing(path_ + win32::WideFromUtf8(name) + L"\\");
  }

 private:
  HANDLE handle_;
  std::wstring path_;
  DirectoryIdentity identity_;
  std::unique_ptr<LONGLONG[]> buffer_;  // aligned as the query's records need
  bool failed_ = false;
  bool done_ = false;
};

OpenResult OpenListing(std::wstring dir) {
  // A drive root keeps its backslash ("\\?\C:" alone would name the volume, not its root).
  std::wstring name = dir;
  if (name.size() > 1 && name[name.size() - 2] != L':') name.pop_back();
  HANDLE handle =
      CreateFileW(name.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    const bool missing = error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND;
    return {missing ? OpenStatus::Missing : OpenStatus::Unreadable, nullptr};
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) {
    CloseHandle(handle);
    return {OpenStatus::Unreadable, nullptr};
  }
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    CloseHandle(handle);
    return {OpenStatus::NotDirectory, nullptr};
  }
  const DirectoryIdentity identity{
      info.dwVolumeSerialNumber,
      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  return {OpenStatus::Opened, std::make_unique<Win32Directory>(handle, std::move(dir), identity)};
}

}  // namespace

namespace win32 {

bool IsLink(unsigned long attributes, unsigned long reparseTag) {
  // A reparse point whose record carries no tag is taken for a link: entering one that is would
  // loop, counting one that is not loses only its contents.
  return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
         (reparseTag == 0 || IsReparseTagNameSurrogate(reparseTag));
}

ListedKind KindOfListed(unsigned long attributes, unsigned long reparseTag) {
  constexpr unsigned long kRecall =
      kAttributeRecallOnDataAccess | kAttributeRecallOnOpen | FILE_ATTRIBUTE_OFFLINE;
  const bool directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if (directory && !IsLink(attributes, reparseTag)) return {EntryKind::Directory, false};
  return {EntryKind::File, !directory && (attributes & kRecall) != 0};
}

unsigned long ReparseTag(const std::wstring& path) {
  // The parent's listing gives the tag, so the entry itself is not opened.
  WIN32_FIND_DATAW found;
  HANDLE search =
      FindFirstFileExW(path.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return 0;
  FindClose(search);
  return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? found.dwReserved0 : 0;
}

}  // namespace win32

OpenResult Win32Platform::openDirectory(const std::string& path, bool followLink) {
  std::wstring dir = win32::ExtendedDirectoryPath(path);
  if (dir.empty()) return {OpenStatus::Unreadable, nullptr};
  if (!followLink) {
    // A junction, a directory link or a mounted folder is entered only as the folder named;
    // inside a walk it is counted, not walked.
    const std::wstring name = dir.substr(0, dir.size() - 1);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
        win32::IsLink(attributes, win32::ReparseTag(name)))
      return {OpenStatus::Unreadable, nullptr};
  }
  OpenResult opened = OpenListing(dir);
  if (opened.status != OpenStatus::Missing) return opened;
  // A path typed with a trailing dot or blank names what the system's rewriting makes of it.
  std::wstring normalised = win32::NormalisedDirectoryPath(path);
  if (normalised.empty() || normalised == dir) return opened;
  return OpenListing(std::move(normalised));
}

bool Win32Platform::directoryExists(const std::string& path) {
  if (path.empty()) return false;
  DWORD attributes = GetFileAttributesW(win32::SystemPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace tarnwick::platform
