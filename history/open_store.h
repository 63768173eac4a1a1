// Where the store lies, as TARNWICK_HISTORY says, and the opening of the engine that keeps it.
#pragma once

#include <memory>
#include <string>

#include "history/survey_store.h"
#include "platform/platform.h"

namespace tarnwick::history {

enum class StoreUse {
  Record,  // the store and its folder are made where they are missing
  Read,    // a missing store is no failure: nothing was recorded yet
};

struct StoreLocation {
  bool off = false;     // TARNWICK_HISTORY=off: nothing recorded, nothing read
  std::string address;  // a file's path, or an engine's address such as "postgresql://..."
  std::string error;    // why no location could be found (no home folder to put it in)
};

// TARNWICK_HISTORY when set ("off", a path, or an engine's address); otherwise
// $XDG_DATA_HOME/tarnwick/history.sqlite3 (~/.local/share/...) on POSIX and
// %LOCALAPPDATA%\Tarnwick\history.sqlite3 on Windows.
StoreLocation ChooseStoreLocation(platform::Platform& platform);

struct OpenedStore {
  std::unique_ptr<SurveyStore> store;  // null when off, missing (to read), or failed
  bool off = false;
  bool missing = false;  // to read, and nothing recorded there yet
  std::string address;
  StoreStatus status;  // the failure, naming the file or server
};

OpenedStore OpenSurveyStore(platform::Platform& platform, StoreUse use);
// The same for a location already chosen.
OpenedStore OpenSurveyStoreAt(platform::Platform& platform, const std::string& address,
                              StoreUse use);

}  // namespace tarnwick::history
