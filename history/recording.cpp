/*
 * Turns a finished measurement into the record the history store keeps, and writes it to the store
 * that OpenSurveyStore opens for recording. NewSurveyRecord stamps who measured, when and with
 * which version. LargeDirectoriesOf trims a folder's largest directories to those worth keeping,
 * with paths relative to the folder. RecordSurvey opens the store, records, and folds the outcome
 * into a RecordingResult.
 */
#include "history/recording.h"

#include <algorithm>

#include "history/time_text.h"
#include "tarnwick/identity.h"

namespace tarnwick::history {

std::vector<RecordedDirectory> LargeDirectoriesOf(const std::string& folder,
                                                  std::uint64_t folderBytes,
                                                  const std::vector<LargestItem>& directories,
                                                  char delimiter) {
  std::vector<RecordedDirectory> kept;
  // The floor is a thousandth of the folder, never below 1: a 5,000,000-byte folder keeps
  // directories of 5,000 bytes or more, while for 500 bytes 500/1000 is 0, so the floor is 1 and
  // only empty directories drop out.
  const std::uint64_t least = std::max<std::uint64_t>(folderBytes / 1000, 1);
  for (const LargestItem& directory : directories) {
    if (directory.bytes < least || !directory.path.starts_with(folder)) continue;
    std::string below = directory.path.substr(folder.size());
    while (!below.empty() && below.front() == delimiter) below.erase(below.begin());
    // The folder itself, whose path equals `folder`, leaves nothing below and is skipped.
    if (below.empty()) continue;
    kept.push_back({std::move(below), directory.bytes});
    if (kept.size() == RecordedDirectoryCount) break;
  }
  return kept;
}

RecordedSurvey NewSurveyRecord(platform::Platform& platform, const std::string& computer,
                               const Measure& measure) {
  RecordedSurvey survey;
  survey.time = NowUtc();
  survey.computer = computer;
  for (const char* name : {"USER", "LOGNAME", "USERNAME"})
    if (auto user = platform.environmentVariable(name); user && !user->empty()) {
      survey.user = *user;
      break;
    }
  survey.version = identity::Version;
  survey.measure = measure;
  return survey;
}

RecordingResult RecordSurvey(platform::Platform& platform, RecordedSurvey& survey) {
  OpenedStore opened = OpenSurveyStore(platform, StoreUse::Record);
  if (opened.off) return {false, true, {}};
  if (!opened.store) return {false, false, opened.status.error};
  const StoreStatus recorded = opened.store->record(survey);
  return {recorded.ok(), false, recorded.error};
}

}  // namespace tarnwick::history
