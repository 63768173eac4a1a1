// The 29 rows of the folder list with the survey run and the other list operations.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/folder_catalogue.h"
#include "core/folder_check.h"
#include "core/folder_map.h"
#include "core/folder_size.h"
#include "core/largest_items.h"
#include "core/regional_settings.h"
#include "core/system_folders.h"

namespace tarnwick {

struct FolderRow {
  std::string Caption;
  bool Checked = false;
  std::vector<std::string> SubItems;
};

// True when the path names an existing directory; false for the empty text and on any failure.
bool DirectoryExists(platform::Platform& platform, const std::string& path);

// Optional hooks of a survey run; all are called on the thread that runs the survey.
struct SurveyObserver {
  // Before the row is looked up; every row the run reaches, ticked or not.
  std::function<void(std::size_t row)> rowStarted;
  // After the row's values are appended (or emptied, or left as they were); not for the row a
  // stop request cut short.
  std::function<void(std::size_t row)> rowFinished;
};

struct SurveyOptions {
  WalkOptions walk;
  // How many of its largest directories and of its largest files each measured row keeps (see
  // `FolderList::largestItems`); 0 keeps none.
  std::size_t largest = 0;
  // Whether each measured row keeps its map (see `FolderList::map`).
  bool map = false;
  // How many of its largest directories each measured row keeps besides (see
  // `FolderList::largeDirectories`), for the history store; 0 keeps none.
  std::size_t largeDirectories = 0;
  SurveyObserver observer;
  // How long a row's folder may take to tell that it is there before the run goes on without it.
  std::chrono::milliseconds folderAnswerWait = kFolderAnswerWait;
};

class FolderList {
 public:
  FolderList(platform::Platform& platform, ComputerInfo& computerInfo);

  // The regional settings used for size texts; the front end re-reads them on a change.
  void setRegionalSettings(const RegionalSettings& settings) { settings_ = settings; }
  const RegionalSettings& regionalSettings() const { return settings_; }

  // Every status text, in the order the operations set them.
  void setStatusSink(std::function<void(const std::string&)> sink) {
    statusSink_ = std::move(sink);
  }
  void setStatus(const std::string& text);
  const std::string& statusText() const { return status_; }

  void CreateBasicList();
  // Returns false when the stop request ended the run early: the rows before the one being
  // measured keep their new values, that row and the later ones are untouched, TotalSize is the
  // partial sum and the status reads "Stopped". Each ticked row's folder is looked at on a thread
  // of its own: a folder whose disk does not answer in time is left as a missing one is, counted
  // as a directory that could not be read, and the run goes on with the next row.
  bool RunSurvey(const SurveyOptions& options = {});
  void SelectAll();
  void SelectNone();
  // The survey inside runs over unticked rows only, so it ignores the stop request: a clear list
  // is never left half cleared.
  bool ClearList(const SurveyOptions& options = {});

  std::vector<FolderRow>& rows() { return rows_; }
  const std::vector<FolderRow>& rows() const { return rows_; }
  std::uint64_t TotalSize() const { return totalSize_; }
  // The row's largest items as the last run that reached the row gathered them: empty (not
  // `measured`) when that run did not measure the row or did not ask for them.
  const LargestItems& largestItems(std::size_t row) const;
  // The row's map as the last run that reached the row made it: null when that run did not
  // measure the row or did not ask for maps. Shared, so that a window showing it keeps it while
  // a later run makes the next.
  std::shared_ptr<const FolderMap> map(std::size_t row) const;
  // The row's largest directories, as many as `SurveyOptions::largeDirectories` asked for and
  // with their full paths, as the last run that reached the row found them.
  const std::vector<LargestItem>& largeDirectories(std::size_t row) const;
  // The ticked rows whose folders did not answer in the last run, in row order.
  const std::vector<std::size_t>& unansweredRows() const { return unanswered_; }

 private:
  platform::Platform& platform_;
  ComputerInfo& computerInfo_;
  RegionalSettings settings_;
  std::vector<FolderRow> rows_;
  std::uint64_t totalSize_ = 0;
  std::vector<LargestItems> largest_;  // by row, as long as `rows_` once a run has begun
  std::vector<std::shared_ptr<const FolderMap>> maps_;      // the same
  std::vector<std::vector<LargestItem>> largeDirectories_;  // the same
  std::vector<std::size_t> unanswered_;
  std::string status_;
  std::function<void(const std::string&)> statusSink_;
};

}  // namespace tarnwick
