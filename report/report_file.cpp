#include "report/report_file.h"

#include <cstdio>
#include <random>

#include "report/io_failure.h"
#include "report/report_path.h"
#include "report/report_reader.h"

namespace tarnwick {

namespace {

using platform::FileErrorCode;
using platform::FileKind;

constexpr FileErrorCode kFileNotFound = 2;
constexpr FileErrorCode kAccessDenied = 5;
// Names tried before the folder is taken to hold nothing but names of ours.
constexpr int kNameTries = 16;
// Far beyond any report: a longer file is none.
constexpr std::size_t kReportLimit = 16 << 20;

// A name beside `path` for a file of the export's own: hidden where a leading dot hides a file,
// and random, so that it meets no other file's name.
std::string NameBeside(const platform::Platform& platform, const std::string& path) {
  static thread_local std::mt19937 random{std::random_device{}()};
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "-%08x.tmp", static_cast<unsigned>(random()));
  const std::size_t start = NameStart(platform, path);
  return path.substr(0, start) + "." + path.substr(start) + suffix;
}

// Refuses to replace what is not a regular file, or a file the caller does not allow.
void CheckReplaceable(const std::string& path, FileKind kind, const MayReplace& mayReplace) {
  if (kind != FileKind::File || (mayReplace && !mayReplace(path)))
    throw IoFailure(kAccessDenied, path);
}

// The new report, written whole and flushed under a name of its own; gives that name.
std::string WriteNewFile(platform::Platform& platform, const std::string& reportPath,
                         std::string_view text, bool reportExists) {
  for (int tries = 1;; ++tries) {
    const std::string path = NameBeside(platform, reportPath);
    platform::FileOpenResult created = platform.createNewFile(path);
    if (!created.file) {
      if (created.error == platform::kFileExists && tries < kNameTries) continue;
      // A folder where no report lies and none may be created gives "File not found", as the
      // window has always said when the report could not be created.
      const FileErrorCode code =
          created.error == kAccessDenied && !reportExists ? kFileNotFound : created.error;
      throw IoFailure(code, reportPath);
    }
    FileErrorCode error = created.file->write(text);
    if (error == 0) error = created.file->flush();
    const FileErrorCode closed = created.file->close();
    if (error == 0) error = closed;
    if (error != 0) {
      // Released first: Windows deletes no file that is still open.
      created.file.reset();
      platform.deleteFile(path);  // its result unused: the failure told is the write's
      throw IoFailure(error, reportPath);
    }
    return path;
  }
}

// Moves the file at `path` to a new name beside it, for as long as the export may need it back.
std::string MoveAside(platform::Platform& platform, const std::string& path) {
  for (int tries = 1;; ++tries) {
    const std::string aside = NameBeside(platform, path);
    const FileErrorCode error = platform.renameFile(path, aside);
    if (error == 0) return aside;
    if (error != platform::kFileExists || tries == kNameTries) throw IoFailure(error, path);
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
  if (platform.renameFile(olderBackup, backupPath) == 0)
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
    if (const FileErrorCode error = platform.renameFile(reportPath, backupPath)) {
      if (backupExists) platform.renameFile(olderBackup, backupPath);
      platform.deleteFile(written);
      throw IoFailure(error, reportPath);
    }
  }
  if (const FileErrorCode error = platform.renameFile(written, reportPath)) {
    if (reportExists) platform.renameFile(backupPath, reportPath);
    if (backupExists) platform.renameFile(olderBackup, backupPath);
    platform.deleteFile(written);
    throw IoFailure(error, reportPath);
  }
  // The older backup goes only once the new report is in place.
  if (backupExists && platform.deleteFile(olderBackup) != 0)
    KeepUndeletableBackup(platform, backupPath, olderBackup);
  // The renames are done; their reaching the disk is the file system's to finish, and an export
  // whose files are in place is not told as failed.
  platform.flushFolder(reportPath);
}

bool IsReportFile(platform::Platform& platform, const std::string& path) {
  if (platform.fileKind(path) != FileKind::File || platform.isOnlineOnly(path)) return false;
  const platform::FileReadResult read = platform.readFile(path, kReportLimit);
  return read.error == 0 && !read.tooLong && ReadReportText(platform, read.bytes).has_value();
}

}  // namespace tarnwick
