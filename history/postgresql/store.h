// The server engine: the store's tables in a PostgreSQL database, for a fleet's collector that
// gathers the surveys of many computers. Built only where libpq is found.
#pragma once

#include <memory>
#include <string>

#include "history/open_store.h"
#include "history/survey_store.h"

namespace tarnwick::history {

// Connects by a libpq connection URI ("postgresql://user@host/database", or over a Unix socket
// "postgresql:///database?host=/run/postgresql") and brings the database to this program's
// schema. A database that holds tables but no Tarnwick store is left as it is.
std::unique_ptr<SurveyStore> OpenPostgresStore(const std::string& address, StoreUse use,
                                               StoreStatus& status);

}  // namespace tarnwick::history
