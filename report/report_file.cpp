#include "report/report_file.h"

#include <vector>

#include "core/folder_catalogue.h"
#include "report/file_beside.h"
#include "report/io_failure.h"
#include "report/report_path.h"
#include "report/report_reader.h"

namespace tarnwick {

namespace {

using platform::FileError;
using platform::FileKind;

// Far beyond any report: a longer file is none.
constexpr std::size_t kReportLimit = 16 << 20;
// The age at which a file an export left behind is surely no longer needed.
constexpr std::int64_t kStaleSeconds = 24 * 60 * 60;

// Refuses to replace what is not a regular file, or a file the caller does not allow.
void CheckReplaceable(const std::string& path, FileKind kind, const MayReplace& mayReplace) {
  if (kind != FileKind::File || (mayReplace && !mayReplace(path)))
    throw IoFailure(FileError::AccessDenied, path);
}

// The new report, written whole and flushed under a name of its own; gives that name.
std::string WriteNewFile(platform::Platform& platform, const std::string& reportPath,
                         std::string_view text, bool reportExists) {
  FileBeside written = WriteFileBeside(platform, reportPath, text);
  if (!written.error) return std::move(written.path);
  // A folder where no report lies and none may be created gives "File not found", as the
  // window has always said when the report could not be created.
  if (!written.created && written.error == FileError::AccessDenied && !reportExists)
    throw IoFailure(FileError::FileNotFound, reportPath);
  throw IoFailure(written.error, reportPath);
}

// A file an export wrote beside the report: a report or the beginning of one, the first row of
// every report first.
bool BeginsLikeAReport(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::string firstRow(1, '"');
  firstRow.append(FolderCatalogue.front().Caption).push_back('"');
  return text.empty() || text.starts_with(firstRow) || firstRow.starts_with(text);
}

// The hidden files an export killed half-way left beside the report or its backup are removed
// once they are a day old: no export still needs them, and nothing else would ever remove them.
// Only files of the names the export gives, regular and holding what it writes, are touched.
void RemoveStaleFiles(platform::Platform& platform, const std::string& reportPath,
                      const std::string& backupPath) {
  const std::size_t start = NameStart(platform, reportPath);
  const std::string folder = reportPath.substr(0, start);
  platform::OpenResult opened = platform.openDirectory(folder.empty() ? "." : folder, true);
  if (opened.status != platform::OpenStatus::Opened) return;
  std::vector<platform::DirectoryEntry> entries;
  while (opened.directory->read(entries)) {
  }
  opened.directory.reset();
  for (const platform::DirectoryEntry& entry : entries) {
    if (!IsNameBeside(platform, reportPath, entry.name) &&
        !IsNameBeside(platform, backupPath, entry.name))
      continue;
    const std::string path = folder + entry.name;
    const std::optional<std::int64_t> age = platform.secondsSinceWritten(path);
    if (platform.fileKind(path) != FileKind::File || !age || *age < kStaleSeconds) continue;
    const platform::FileReadResult read = platform.readFile(path, kReportLimit);
    if (read.error || read.tooLong || read.notRegular || !BeginsLikeAReport(read.bytes)) continue;
    platform.deleteFile(path);  // its result unused: the export has succeeded
  }
}

// Moves the file at `path` to a new name beside it, for as long as the export may need it back.
std::string MoveAside(platform::Platform& platform, const std::string& path) {
  for (int tries = 1;; ++tries) {
    const std::string aside = NameBeside(platform, path);
    const FileError error = platform.renameFile(path, aside);
    if (!error) return aside;
    if (error != FileError::FileExists || tries == kNameTries) throw IoFailure(error, path);
  }
}

// A backup the system will not delete (a read-only file on Windows) was the user's choice to keep:
// it becomes the backup again and the previous report gives way, so that nothing is left under a
// hidden name. Should a step fail, the files stay as they are: the new report is in place.
void KeepUndeletableBackup(platform::Platform& platform, const std::string& backupPath,
                           const std::string& olderBackup) {
  std::string previous;
  try {
    previous = MoveAside(platform, backupPath);
  } catch (const IoFailure&) {
    return;
  }
  if (!platform.renameFile(olderBackup, backupPath))
    platform.deleteFile(previous);  // the previous report, written by Tarnwick
  else
    platform.renameFile(previous, backupPath);
}

}  // namespace

void WriteReportFile(platform::Platform& platform, const std::string& reportPath,
                     const std::string& backupPath, std::string_view text,
                     const MayReplace& mayReplace) {
  const platform::ReportLockResult locked =
      platform.lockReport(reportPath, kReportLockWaitMilliseconds);
  if (!locked.lock) throw IoFailure(locked.error, reportPath);

  const FileKind report = platform.fileKind(reportPath);
  const bool reportExists = report != FileKind::Missing;
  if (reportExists) CheckReplaceable(reportPath, report, mayReplace);
  // Without a report the backup is not touched, whatever it is.
  const FileKind backup = reportExists ? platform.fileKind(backupPath) : FileKind::Missing;
  const bool backupExists = backup != FileKind::Missing;
  if (backupExists) CheckReplaceable(backupPath, backup, mayReplace);

  const std::string written = WriteNewFile(platform, reportPath, text, reportExists);
  // Every step below is a rename that replaces nothing, and a failed step renames back what the
  // steps before it moved. Those renames back reverse what just succeeded; should one fail all the
  // same, the first failure is the one told, and no file but the new one is deleted.
  std::string olderBackup;
  try {
    if (backupExists) olderBackup = MoveAside(platform, backupPath);
  } catch (const IoFailure&) {
    platform.deleteFile(written);
    throw;
  }
  if (reportExists) {
    if (const FileError error = platform.renameFile(reportPath, backupPath)) {
      if (backupExists) platform.renameFile(olderBackup, backupPath);
      platform.deleteFile(written);
      throw IoFailure(error, reportPath);
    }
  }
  if (const FileError error = platform.renameFile(written, reportPath)) {
    if (reportExists) platform.renameFile(backupPath, reportPath);
    if (backupExists) platform.renameFile(olderBackup, backupPath);
    platform.deleteFile(written);
    throw IoFailure(error, reportPath);
  }
  // The older backup goes only once the new report is in place.
  if (backupExists && platform.deleteFile(olderBackup))
    KeepUndeletableBackup(platform, backupPath, olderBackup);
  RemoveStaleFiles(platform, reportPath, backupPath);
  // The renames are done; their reaching the disk is the file system's to finish, and an export
  // whose files are in place is not told as failed.
  platform.flushFolder(reportPath);
}

ReportFileCheck CheckReportFile(platform::Platform& platform, const std::string& path) {
  if (platform.fileKind(path) != FileKind::File || platform.isOnlineOnly(path)) return {};
  const platform::FileReadResult read = platform.readFile(path, kReportLimit);
  if (read.error) return {false, read.error};
  return {!read.tooLong && !read.notRegular && ReadReportText(platform, read.bytes).has_value(),
          {}};
}

bool IsReportFile(platform::Platform& platform, const std::string& path) {
  return CheckReportFile(platform, path).isReport;
}

}  // namespace tarnwick
