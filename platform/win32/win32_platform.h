// Windows API, NT family: every call goes through the wide functions; the program's texts are
// WTF-8, converted here and in the window's code only.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace tarnwick::platform {

class Win32Platform : public Platform {
 public:
  ~Win32Platform() override;

  PathStyle pathStyle() const override { return {'\\', false}; }
  bool isLeadByte(unsigned char byte) const override;
  std::string wideToCodePage(std::u16string_view text) const override;
  std::optional<std::string> textToAnsi(std::string_view text) const override;
  std::string ansiToText(std::string_view bytes) const override;
  std::optional<RegistryValue> readCurrentVersionValue(std::string_view name) override;
  std::optional<std::string> windowsDirectory() override;
  std::optional<std::string> systemDirectory() override;
  std::optional<std::string> environmentVariable(std::string_view name) override;
  std::string defaultTempDirectory() override;
  std::optional<std::string> longPathName(const std::string& path) override;
  std::optional<std::string> shellParsePath(const std::string& path) override;
  std::optional<std::string> shellFolderPath(int csidl) override;
  std::optional<std::string> computerName() override;
  bool directoryExists(const std::string& path) override;
  OpenResult openDirectory(const std::string& path, bool followLink) override;
  std::optional<std::string> localeItem(LocaleItem item) override;
  std::string moduleFileName() override;
  bool fileExists(const std::string& path) override;
  FileKind fileKind(const std::string& path) override;
  FileError deleteFile(const std::string& path) override;
  FileError renameFile(const std::string& from, const std::string& to) override;
  FileOpenResult createNewFile(const std::string& path) override;
  FileError createDirectory(const std::string& path) override;
  FileError flushFolder(const std::string& path) override;
  ReportLockResult lockReport(const std::string& path, int waitMilliseconds) override;
  LocalTime localTime() override;
  LocalTime localTimeAt(std::int64_t utcSeconds) override;
  FileReadResult readFile(const std::string& path, std::size_t limit) override;
  std::optional<std::int64_t> secondsSinceWritten(const std::string& path) override;
  bool isOnlineOnly(const std::string& path) override;
  ShellResult shellExecute(const ShellRequest& request) override;
  bool standardErrorIsTerminal() const override;
  bool enableTerminalEscapes() override;

 private:
  // The process handle the shell gave the last launch, kept until the next launch replaces it.
  std::mutex launchMutex_;
  void* lastProcess_ = nullptr;
};

namespace win32 {

// The program's texts (WTF-8) to UTF-16 exactly as the system names things, and back.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
// A text to show: a lone surrogate becomes U+FFFD.
std::wstring DisplayWide(std::string_view text);
// Text in the ANSI code page to UTF-16.
std::wstring WideFromAnsi(std::string_view text);

// A path for the wide file functions: as it is while short, "\\?\"-prefixed (absolute) from
// the length where the system would refuse it.
std::wstring SystemPath(std::string_view path);

// What a listed entry is, from its attributes and, for a reparse point, the tag its record gives.
// Only a name surrogate (a junction, a mount point, a symbolic link) is a link and is not entered;
// a cloud, deduplicated or container directory is a directory like any other. A file whose data
// the system would have to recall (an online-only file) is marked, so nothing opens it.
// Attributes of files whose data must be recalled from elsewhere; the MinGW headers lack the
// first two.
inline constexpr unsigned long kAttributeRecallOnOpen = 0x00040000;
inline constexpr unsigned long kAttributeRecallOnDataAccess = 0x00400000;
struct ListedKind {
  EntryKind kind = EntryKind::File;
  bool onlineOnly = false;
  friend bool operator==(const ListedKind&, const ListedKind&) = default;
};
ListedKind KindOfListed(unsigned long attributes, unsigned long reparseTag);
// True for a reparse point that names another place: the entries a walk must not enter.
bool IsLink(unsigned long attributes, unsigned long reparseTag);
// The reparse tag of the entry at a wide path, from its parent's listing; 0 when it has none.
unsigned long ReparseTag(const std::wstring& path);

// A directory path as the wide functions take it of any length: absolute, "\\?\"-prefixed,
// ending in a backslash. An absolute path is kept exactly, names ending in a dot or a blank too;
// the normalised form is the one the system's own rewriting of paths gives.
std::wstring ExtendedDirectoryPath(std::string_view path);
std::wstring NormalisedDirectoryPath(std::string_view path);

}  // namespace win32

}  // namespace tarnwick::platform
