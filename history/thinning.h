// Which recordings keep their large directories: the store stays small however long it is used,
// while the totals of every survey are kept for ever.
#pragma once

#include <cstdint>
#include <vector>

#include "history/survey_record.h"

namespace tarnwick::history {

// The latest recordings of a folder that keep their directories whatever their age.
inline constexpr std::size_t KeptRecentRecordings = 10;

struct KeptRecording {
  std::int64_t folder = 0;  // the store's id of the folder's recording
  UtcSeconds time = 0;
};

// The recordings of one folder (of one computer, in one measure) whose directories are to be
// dropped: all but the latest `KeptRecentRecordings` and the latest of each calendar month (UTC),
// so that what grew over a month or a year can still be told at a month's grain.
std::vector<std::int64_t> RecordingsToThin(std::vector<KeptRecording> recordings);

}  // namespace tarnwick::history
