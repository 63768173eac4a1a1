/*
 * Decides where the history store lives and opens it. The location comes from TARNWICK_HISTORY, or
 * else from a per-user data folder. An address is handed to a server engine when it starts with
 * one of the engine prefixes, and is otherwise opened as an SQLite file path. OpenSurveyStore
 * picks the location and passes it to OpenSurveyStoreAt, which fills one OpenedStore with the
 * store, the address and any failure.
 */
#include "history/open_store.h"

#include <string_view>

#include "history/sqlite_store.h"
#ifdef TARNWICK_HAVE_POSTGRESQL
#include "history/postgresql/store.h"
#endif

namespace tarnwick::history {

namespace {

// The engines other than the embedded file, by the start of their address. An engine not built
// into this program answers why; the address is never taken for a file's name.
struct Engine {
  // Matched with starts_with against the whole address, so the first entry whose prefix begins the
  // address decides the engine.
  std::string_view prefix;
  std::unique_ptr<SurveyStore> (*open)(const std::string& address, StoreUse use,
                                       StoreStatus& status);
};

#ifdef TARNWICK_HAVE_POSTGRESQL
constexpr auto OpenServer = OpenPostgresStore;
#else
std::unique_ptr<SurveyStore> NotBuilt(const std::string& address, StoreUse, StoreStatus& status) {
  status = {"TARNWICK_HISTORY names a PostgreSQL server (" + address.substr(0, address.find(':')) +
            "://...), but this Tarnwick was built without PostgreSQL"};
  return nullptr;
}
constexpr auto OpenServer = NotBuilt;
#endif

constexpr Engine Engines[] = {
    {"postgresql://", OpenServer},
    {"postgres://", OpenServer},
};

// An empty variable counts as unset, so TARNWICK_HISTORY= falls through to the default location
// rather than naming an empty path.
std::optional<std::string> NonEmpty(std::optional<std::string> value) {
  if (value && value->empty()) return std::nullopt;
  return value;
}

}  // namespace

StoreLocation ChooseStoreLocation(platform::Platform& platform) {
  if (auto chosen = NonEmpty(platform.environmentVariable("TARNWICK_HISTORY"))) {
    // The comparison is exact and case-sensitive, so only "off" disables the history; any other
    // text is used as an address.
    if (*chosen == "off") return {true, {}, {}};
    return {false, *chosen, {}};
  }
  // A backslash delimiter selects the Windows layout, and there is no fallback there when
  // LOCALAPPDATA is empty.
  if (platform.pathStyle().delimiter == '\\') {
    if (auto local = NonEmpty(platform.environmentVariable("LOCALAPPDATA")))
      return {false, *local + "\\Tarnwick\\history.sqlite3", {}};
    return {false, {}, "LOCALAPPDATA is not set, so the history store has no place"};
  }
  // A relative XDG_DATA_HOME is ignored and HOME is used instead.
  if (auto data = NonEmpty(platform.environmentVariable("XDG_DATA_HOME"));
      data && (*data)[0] == '/')
    return {false, *data + "/tarnwick/history.sqlite3", {}};
  if (auto home = NonEmpty(platform.environmentVariable("HOME")))
    return {false, *home + "/.local/share/tarnwick/history.sqlite3", {}};
  return {false, {}, "neither XDG_DATA_HOME nor HOME is set, so the history store has no place"};
}

OpenedStore OpenSurveyStoreAt(platform::Platform& platform, const std::string& address,
                              StoreUse use) {
  OpenedStore opened;
  opened.address = address;
  for (const Engine& engine : Engines)
    if (address.starts_with(engine.prefix)) {
      opened.store = engine.open(address, use, opened.status);
      return opened;
    }
  opened.store = OpenSqliteStore(platform, address, use, opened.status);
  // Set only when the SQLite opener returned no store yet reported no failure; engine addresses
  // return before this, so they never set it.
  opened.missing = !opened.store && opened.status.ok();
  return opened;
}

OpenedStore OpenSurveyStore(platform::Platform& platform, StoreUse use) {
  const StoreLocation location = ChooseStoreLocation(platform);
  // The fields follow the declaration order: store null, off true, missing false, then an empty
  // address and an ok status.
  if (location.off) return {nullptr, true, false, {}, {}};
  if (!location.error.empty()) return {nullptr, false, false, {}, {location.error}};
  return OpenSurveyStoreAt(platform, location.address, use);
}

}  // namespace tarnwick::history
