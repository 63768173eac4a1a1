// The store of surveys: every complete survey recorded, and asked back for a folder's sizes over
// time and for what inside it grew. Windows and commands see only this interface, never the
// engine behind it.
//
// Adding an engine: implement `SurveyStore` in a file of its own (sqlite_store.cpp is the model),
// creating its tables with the statements of schema.h for its dialect and keeping the schema's
// version in the `schema_version` table, so that every engine holds the same tables; then add a
// line to the engine table in open_store.cpp with the prefix of TARNWICK_HISTORY that chooses it
// ("postgresql://" is routed there already and answers that no such engine was built). An engine
// that needs a library nothing else needs is built only when CMake finds the library. Every
// failure comes back as a `StoreStatus` whose message names the file or the server; nothing
// throws out of an engine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/fleet_figures.h"
#include "history/survey_record.h"

namespace tarnwick::history {

// Empty when the operation succeeded; otherwise a sentence that names the file or server.
struct StoreStatus {
  std::string error;
  bool ok() const { return error.empty(); }
};

// The recordings of one folder: of one computer, measured one way.
struct FolderKey {
  std::string computer;
  std::string caption;
  Measure measure;
};

class SurveyStore {
 public:
  virtual ~SurveyStore() = default;

  // The file or server, as messages name it.
  virtual const std::string& name() const = 0;

  // Records the survey and all its folders in one transaction, and sets its `id`. A kill at any
  // moment leaves either the whole survey or nothing of it. Older directory detail of the same
  // computer and measure is thinned in the same transaction (thinning.h).
  virtual StoreStatus record(RecordedSurvey& survey) = 0;

  // The computers the store has heard from, in order of their names.
  virtual StoreStatus computers(std::vector<std::string>& out) = 0;
  // The captions of the folders recorded for the computer in that measure, in no given order.
  virtual StoreStatus captions(const std::string& computer, const Measure& measure,
                               std::vector<std::string>& out) = 0;
  // The folder's recordings from `since` on (every one without it), oldest first.
  virtual StoreStatus folderHistory(const FolderKey& folder, std::optional<UtcSeconds> since,
                                    std::vector<FolderPoint>& out) = 0;
  // The folder's latest recording at or before `time`, or nothing.
  virtual StoreStatus latestAtOrBefore(const FolderKey& folder, UtcSeconds time,
                                       std::optional<FolderPoint>& out) = 0;
  // The large directories the survey recorded inside the folder, largest first; empty where they
  // were thinned or the folder was not in the survey.
  virtual StoreStatus largeDirectories(std::int64_t survey, const std::string& caption,
                                       std::vector<RecordedDirectory>& out) = 0;

  // A fleet's collector: records, in one transaction, those of the surveys that the store does
  // not hold yet (a survey is the same when its computer, measure and time are), and counts them
  // in `added`; the others' `id` is 0. Loaded surveys carry no directories and are not thinned.
  virtual StoreStatus importSurveys(std::vector<RecordedSurvey>& surveys, std::size_t& added) = 0;
  // Each computer's latest survey in the measure, and the one its change since `since` is counted
  // from (fleet_figures.h), in order of the computers' names.
  virtual StoreStatus fleet(const Measure& measure, UtcSeconds since,
                            std::vector<FleetComputer>& out) = 0;
};

}  // namespace tarnwick::history
