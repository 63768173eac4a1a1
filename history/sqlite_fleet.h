// The embedded engine's side of a fleet's collector: loading surveys in batches and the figures of
// the fleet's table, over the connection of the SQLite store.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <vector>

#include "history/fleet_figures.h"
#include "history/survey_store.h"

namespace tarnwick::history::sqlite {

// Turns a SQLite result code into the store's message.
using Failure = std::function<StoreStatus(int code)>;

// Inside a transaction the caller holds.
StoreStatus ImportSurveys(sqlite3* db, const Failure& fail, std::vector<RecordedSurvey>& surveys,
                          std::size_t& added);

StoreStatus FleetFigures(sqlite3* db, const Failure& fail, const Measure& measure, UtcSeconds since,
                         std::vector<FleetComputer>& out);

}  // namespace tarnwick::history::sqlite
