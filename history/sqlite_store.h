// The embedded store: one SQLite file, written ahead in its log so that readers never wait for a
// writer, each survey recorded in one transaction.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "history/open_store.h"
#include "history/survey_store.h"
#include "platform/platform.h"

namespace tarnwick::history {

struct SqliteOptions {
  // How long a writer waits for another to finish its transaction.
  int busyMilliseconds = 10000;
  // For tests: a disk that holds no more than this many pages of the store.
  std::optional<int> pageLimit;
  // For tests: the SQLite file system layer to go through, by its registered name.
  std::string vfs;
};

// Opens (or, to record, creates with its folders) the store at `path`. Nothing of the user's is
// written: a file that is not a Tarnwick store, or a link, is left as it is and told.
std::unique_ptr<SurveyStore> OpenSqliteStore(platform::Platform& platform, const std::string& path,
                                             StoreUse use, StoreStatus& status,
                                             const SqliteOptions& options = {});

}  // namespace tarnwick::history
