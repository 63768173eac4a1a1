// A finished survey made into the store's record: who measured what, when, and inside each folder
// the directories that matter to its size, taken from what the survey's own walk kept.
#pragma once

#include <string>
#include <vector>

#include "core/folder_size.h"
#include "core/largest_items.h"
#include "history/open_store.h"
#include "history/survey_record.h"
#include "platform/platform.h"

namespace tarnwick::history {

// How many of each folder's largest directories a survey keeps for the store (see
// `SurveyOptions::largeDirectories`); those under a thousandth of the folder are left out.
inline constexpr std::size_t RecordedDirectoryCount = 100;

// The directories of at least about a thousandth of the folder (and never of no size), with
// their paths below the folder. `directories` hold full paths beginning with `folder`, largest
// first.
std::vector<RecordedDirectory> LargeDirectoriesOf(const std::string& folder,
                                                  std::uint64_t folderBytes,
                                                  const std::vector<LargestItem>& directories,
                                                  char delimiter);

// A survey of now by this computer's user, with this program's version, and no folders yet.
RecordedSurvey NewSurveyRecord(platform::Platform& platform, const std::string& computer,
                               const Measure& measure);

struct RecordingResult {
  bool recorded = false;
  bool off = false;   // TARNWICK_HISTORY=off
  std::string error;  // why it was not recorded, naming the file or server
};

// Records the survey in the store TARNWICK_HISTORY chooses; a failure leaves the survey as it was
// and only says why.
RecordingResult RecordSurvey(platform::Platform& platform, RecordedSurvey& survey);

}  // namespace tarnwick::history
