// What a map of a measured folder is drawn from: every directory beneath it with its whole-tree
// size, and each directory's largest files, taken from the record the survey's walk keeps, so
// that drawing the map lists nothing again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

class FolderMap {
 public:
  struct Directory {
    std::uint32_t parent = 0;      // the folder is its own parent
    std::uint32_t firstChild = 0;  // into `children()`
    std::uint32_t childCount = 0;
    std::uint32_t firstFile = 0;  // into `files()`
    std::uint32_t fileCount = 0;
    std::uint32_t name = 0;  // into the names
    std::uint32_t nameLength = 0;
    std::uint64_t bytes = 0;     // the whole tree's
    std::uint64_t ownBytes = 0;  // the files directly inside, listed or not
    std::uint64_t ownFileCount = 0;
  };
  struct File {
    std::uint32_t name = 0;
    std::uint32_t nameLength = 0;
    std::uint64_t bytes = 0;
  };

  // The folder is directory 0; its path is the folder's as it was measured.
  const std::string& folder() const { return folder_; }
  char delimiter() const { return delimiter_; }
  bool empty() const { return directories_.empty(); }
  const std::vector<Directory>& directories() const { return directories_; }
  const Directory& directory(std::uint32_t index) const { return directories_[index]; }
  const std::vector<File>& files() const { return files_; }
  // A directory's subdirectories, largest first; directories of no size are left out.
  std::vector<std::uint32_t>::const_iterator childrenBegin(const Directory& d) const {
    return children_.begin() + d.firstChild;
  }
  std::vector<std::uint32_t>::const_iterator childrenEnd(const Directory& d) const {
    return children_.begin() + d.firstChild + d.childCount;
  }
  // A directory's largest files, largest first: those that the rest of its files come after.
  const File* filesBegin(const Directory& d) const { return files_.data() + d.firstFile; }
  const File* filesEnd(const Directory& d) const { return filesBegin(d) + d.fileCount; }
  std::uint64_t listedFileBytes(const Directory& d) const;

  std::string_view name(const Directory& d) const { return {names_.data() + d.name, d.nameLength}; }
  std::string_view name(const File& f) const { return {names_.data() + f.name, f.nameLength}; }
  // The full path, the folder's first; a file's path with its directory's.
  std::string path(std::uint32_t directory) const;
  std::string path(std::uint32_t directory, const File& file) const;
  // The directories from the folder down to `directory`, both included.
  std::vector<std::uint32_t> chain(std::uint32_t directory) const;
  // The path beneath the folder, names `delimiter` apart; empty for the folder itself.
  std::string relativePath(std::uint32_t directory) const;

  // What the map holds in memory, for the figures of the note and the bench.
  std::size_t memoryBytes() const;

  // Built by the survey (see DirectoryGraph), largest first at every level.
  class Builder;

 private:
  friend class Builder;
  std::string folder_;
  char delimiter_ = '/';
  std::vector<Directory> directories_;
  std::vector<std::uint32_t> children_;
  std::vector<File> files_;
  std::string names_;
};

// Adds directories in the order a depth-first walk meets them, then orders every level largest
// first and drops the directories of no size.
class FolderMap::Builder {
 public:
  Builder(std::string folder, char delimiter);
  // Returns the new directory's index; `parent` is ignored for the first (the folder).
  std::uint32_t add(std::uint32_t parent, std::string_view name, std::uint64_t ownBytes,
                    std::uint64_t ownFileCount);
  // A file of the directory added last.
  void addFile(std::string_view name, std::uint64_t bytes);
  FolderMap finish() &&;

 private:
  FolderMap map_;
  std::uint32_t nameOf(std::string_view name);
};

}  // namespace tarnwick
