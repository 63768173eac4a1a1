/*
 * Test double of the platform. Directory listings come from an in-memory tree of FakeNode values.
 * File operations go to the system platform held in `fallback`, after a fault check that may fail
 * them first. Writes to created files are also held to a shared disk-space budget. FakeDirectory
 * copies one node's entries when it opens and hands them all out in a single read. findNode
 * resolves paths under `treeRoot` and follows mounts on the way.
 */
#include "platform/fake/fake_platform.h"

#include <algorithm>

namespace tarnwick::platform {

namespace {

class FakeDirectory : public OpenDirectory {
 public:
  // The node's address is its identity: unique while the tree lives, as an inode is.
  FakeDirectory(FakePlatform& fake, std::string path, const FakeNode& node)
      : fake_(fake),
        node_(node),
        path_(std::move(path)),
        identity_{1, reinterpret_cast<std::uintptr_t>(&node)} {
    // Directories come first, then files, each in its map's order. A vanishing file is listed with
    // its size unknown, so fillSizes later reports it gone.
    for (const auto& [name, child] : node.children)
      entries_.push_back({name, EntryKind::Directory, true, 0, 0, 0, {}, false});
    // A fake file takes on disk what it holds and has one name.
    for (const auto& [name, size] : node.files) {
      const bool online = node.onlineOnly.contains(name);
      if (node.vanishingFiles.contains(name))
        entries_.push_back({name, EntryKind::File, false, 0, 0, 0, {}, false});
      else
        entries_.push_back({name, EntryKind::File, true, size, online ? 0 : size, 1, {}, online});
    }
    // Lets a test hand out the same entries in the opposite order.
    if (node.listedBackwards) std::reverse(entries_.begin(), entries_.end());
  }
  bool read(std::vector<DirectoryEntry>& out) override {
    // The whole listing comes in the first call, and later calls return false. A node with no
    // entries returns false at once but is still counted as listed.
    if (done_) return false;
    fake_.countListing(node_);
    out.insert(out.end(), entries_.begin(), entries_.end());
    done_ = true;
    return !entries_.empty();
  }
  bool failed() const override { return false; }
  // Sizes the listing did not give: a vanishing file is gone, a directory that became a file is
  // that file.
  bool fillSizes(std::span<DirectoryEntry> entries) override {
    for (DirectoryEntry& entry : entries) {
      // Entries that already have a size, and all directories, are left alone.
      if (entry.sizeKnown || entry.kind == EntryKind::Directory) continue;
      entry.kind = EntryKind::File;
      entry.sizeKnown = true;
      entry.links = 1;
      const auto child = node_.children.find(entry.name);
      // A child marked becomesFile is reported as a file of that many bytes. Any other entry
      // without a size is a vanished file of zero bytes.
      if (child != node_.children.end() && child->second.becomesFile) {
        entry.size = entry.allocated = *child->second.becomesFile;
      } else {
        entry.size = entry.allocated = 0;
        entry.vanished = true;
      }
    }
    return true;
  }
  DirectoryIdentity identity() const override { return identity_; }
  OpenResult openSubdirectory(const std::string& name) override {
    // Goes back through the platform by full path, so mounts, vanishing nodes and unreadable nodes
    // apply to subdirectories as well.
    return fake_.openDirectory(path_ + fake_.style.delimiter + name, false);
  }

 private:
  FakePlatform& fake_;
  const FakeNode& node_;
  std::string path_;
  DirectoryIdentity identity_;
  std::vector<DirectoryEntry> entries_;
  bool done_ = false;
};

// A real file on a disk that holds only so many more bytes, whose operations the test may make
// fail.
class FakeFile : public WritableFile {
 public:
  FakeFile(FakePlatform& fake, std::string path, std::unique_ptr<WritableFile> file)
      : fake_(fake), path_(std::move(path)), file_(std::move(file)) {}
  FileError write(std::string_view bytes) override {
    if (const FileError error = fault("write")) return error;
    // One budget is shared by every file the platform creates; when it is unset, writes pass
    // straight through.
    std::optional<std::uint64_t>& spaceLeft = fake_.diskSpaceLeft;
    if (!spaceLeft) return file_->write(bytes);
    // Writes as much as fits. With 3 bytes left and 5 to write, 3 go to the real file, the budget
    // reaches 0, and DiskFull comes back.
    const std::size_t fits =
        static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), *spaceLeft));
    *spaceLeft -= fits;
    if (const FileError error = file_->write(bytes.substr(0, fits))) return error;
    return fits == bytes.size() ? FileError() : FileError::DiskFull;
  }
  FileError flush() override {
    if (const FileError error = fault("flush")) return error;
    return file_->flush();
  }
  FileError close() override {
    if (const FileError error = fault("close")) return error;
    return file_->close();
  }

 private:
  // Without a fileFault hook, no operation fails here.
  FileError fault(std::string_view operation) {
    return fake_.fileFault ? fake_.fileFault(operation, path_) : FileError();
  }

  FakePlatform& fake_;
  std::string path_;
  std::unique_ptr<WritableFile> file_;
};

}  // namespace

LocalTime FakePlatform::localTimeAt(std::int64_t utcSeconds) {
  using namespace std::chrono;
  // Shifts the instant by a fixed offset before splitting it into calendar fields, so no
  // daylight-saving rule applies; the last field is always 0.
  const sys_seconds moment{seconds{utcSeconds + utcOffsetSeconds}};
  const sys_days day = floor<days>(moment);
  const year_month_day date{day};
  const hh_mm_ss time{moment - day};
  return {static_cast<int>(date.year()),
          static_cast<int>(unsigned(date.month())),
          static_cast<int>(unsigned(date.day())),
          static_cast<int>(time.hours().count()),
          static_cast<int>(time.minutes().count()),
          static_cast<int>(time.seconds().count()),
          0};
}

// Each file operation below first asks the fault check about its operation name and path, then
// hands the call to the system platform.
FileError FakePlatform::deleteFile(const std::string& path) {
  if (const FileError error = fault("delete", path)) return error;
  return fallback->deleteFile(path);
}

FileError FakePlatform::renameFile(const std::string& from, const std::string& to) {
  if (const FileError error = fault("rename", from)) return error;
  return fallback->renameFile(from, to);
}

FileError FakePlatform::createDirectory(const std::string& path) {
  if (const FileError error = fault("mkdir", path)) return error;
  return fallback->createDirectory(path);
}

FileOpenResult FakePlatform::createNewFile(const std::string& path) {
  if (const FileError error = fault("create", path)) return {nullptr, error};
  FileOpenResult opened = fallback->createNewFile(path);
  // Wrapping the created file puts its writes, flushes and closes under the fault hook and the
  // disk budget.
  if (opened.file) opened.file = std::make_unique<FakeFile>(*this, path, std::move(opened.file));
  return opened;
}

FileError FakePlatform::flushFolder(const std::string& path) {
  if (const FileError error = fault("flush folder", path)) return error;
  return fallback->flushFolder(path);
}

ReportLockResult FakePlatform::lockReport(const std::string& path, int waitMilliseconds) {
  if (const FileError error = fault("lock", path)) return {nullptr, error};
  return fallback->lockReport(path, waitMilliseconds);
}

FakePlatform::FakePlatform() : fallback(makeSystemPlatform()) {}

std::shared_ptr<FakePlatform> FakePlatform::Windows() {
  auto fake = std::make_shared<FakePlatform>();
  fake->style = {'\\', false};
  return fake;
}

std::shared_ptr<FakePlatform> FakePlatform::Posix() {
  auto fake = std::make_shared<FakePlatform>();
  fake->style = {'/', true};
  fake->modulePath = "/opt/tarnwick/bin/tarnwick";
  return fake;
}

bool FakePlatform::isLeadByte(unsigned char byte) const {
  return std::find(leadBytes.begin(), leadBytes.end(), byte) != leadBytes.end();
}

std::optional<std::string> FakePlatform::textToAnsi(std::string_view text) const {
  // When latin1AnsiCodePage is set, each code point up to 0xFF becomes one byte, and any higher
  // code point fails the whole conversion.
  if (!latin1AnsiCodePage) return Platform::textToAnsi(text);
  std::string ansi;
  for (std::size_t at = 0; at < text.size();) {
    const char32_t c = NextCodePoint(text, at);
    if (c > 0xFF) return std::nullopt;
    ansi += static_cast<char>(c);
  }
  return ansi;
}

std::string FakePlatform::ansiToText(std::string_view bytes) const {
  if (!latin1AnsiCodePage) return Platform::ansiToText(bytes);
  std::string text;
  // Each byte is taken as the Latin-1 code point of the same value and is written as UTF-8.
  for (const char c : bytes) AppendUtf8(text, static_cast<unsigned char>(c));
  return text;
}

std::optional<RegistryValue> FakePlatform::readCurrentVersionValue(std::string_view name) {
  auto it = registry.find(std::string(name));
  if (it == registry.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> FakePlatform::environmentVariable(std::string_view name) {
  auto it = environment.find(std::string(name));
  if (it == environment.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> FakePlatform::longPathName(const std::string& path) {
  if (!hasLongPathName) return std::nullopt;
  auto it = longNames.find(path);
  // A path missing from longNames gives an empty string; the result is empty only when
  // hasLongPathName is off.
  return it == longNames.end() ? std::string() : it->second;
}

std::optional<std::string> FakePlatform::shellParsePath(const std::string& path) {
  auto it = shellPaths.find(path);
  if (it == shellPaths.end()) return std::nullopt;
  return it->second;
}

std::optional<std::string> FakePlatform::shellFolderPath(int csidl) {
  auto it = shellFolders.find(csidl);
  if (it == shellFolders.end()) return std::nullopt;
  return it->second;
}

const FakeNode* FakePlatform::findNode(const std::string& path) const {
  if (!tree) return nullptr;
  std::string p = path;
  // Drops one trailing delimiter unless the path is just the root, so a path finds the same node
  // with or without it.
  if (p.size() > treeRoot.size() && !p.empty() && p.back() == style.delimiter) p.pop_back();
  // Only paths that begin with treeRoot resolve; this is a plain prefix comparison.
  if (p.compare(0, treeRoot.size(), treeRoot) != 0) return nullptr;
  const FakeNode* node = &*tree;
  std::size_t pos = treeRoot.size();
  while (pos < p.size()) {
    // Skips the delimiter between components. Each component is looked up only among the node's
    // children, never among its files.
    if (p[pos] == style.delimiter) ++pos;
    std::size_t end = p.find(style.delimiter, pos);
    if (end == std::string::npos) end = p.size();
    auto it = node->children.find(p.substr(pos, end - pos));
    if (it == node->children.end()) return nullptr;
    node = &it->second;
    // A node that shows another is a mount: the path goes on in the directory shown.
    if (node->shows) node = findNode(*node->shows);
    if (!node) return nullptr;
    pos = end;
  }
  return node;
}

void FakePlatform::countListing(const FakeNode& node) {
  std::lock_guard lock(mutex_);
  ++listings[&node];
}

bool FakePlatform::directoryExists(const std::string& path) {
  // The hook sees every query, even an empty one. The system is asked only when no tree is set and
  // the path is neither a tree node nor in `directories`.
  if (onDirectoryExists) onDirectoryExists(path);
  if (path.empty()) return false;
  if (findNode(path)) return true;
  std::string p = path;
  if (p.size() > 1 && p.back() == style.delimiter) p.pop_back();
  if (std::find(directories.begin(), directories.end(), p) != directories.end()) return true;
  return !tree && fallback->directoryExists(path);
}

OpenResult FakePlatform::openDirectory(const std::string& path, bool followLink) {
  if (!tree) return fallback->openDirectory(path, followLink);
  if (onList) onList(path);
  const FakeNode* node = findNode(path);
  // The checks run in order, so a node that both vanishes and is unreadable reads as missing.
  if (!node || node->vanishes) return {OpenStatus::Missing, nullptr};
  if (node->becomesFile) return {OpenStatus::NotDirectory, nullptr};
  if (node->unreadable) return {OpenStatus::Unreadable, nullptr};
  return {OpenStatus::Opened, std::make_unique<FakeDirectory>(*this, path, *node)};
}

std::optional<std::string> FakePlatform::localeItem(LocaleItem item) {
  auto it = locale.find(item);
  if (it == locale.end()) return std::nullopt;
  return it->second;
}

ShellResult FakePlatform::shellExecute(const ShellRequest& request) {
  std::lock_guard lock(mutex_);
  // Records each request under the mutex for the test to inspect, and gives every call the same
  // preset answer.
  shellRequests.push_back(request);
  return shellAnswer;
}

// Builds a UTF-16LE value: each ASCII byte is followed by a zero byte, and two more zero bytes end
// the string, so "ab" becomes 61 00 62 00 00 00.
RegistryValue WideString(const std::string& ascii, RegistryType type) {
  RegistryValue value{type, {}, true};
  for (char c : ascii) {
    value.data.push_back(static_cast<std::uint8_t>(c));
    value.data.push_back(0);
  }
  value.data.push_back(0);
  value.data.push_back(0);
  return value;
}

}  // namespace tarnwick::platform
