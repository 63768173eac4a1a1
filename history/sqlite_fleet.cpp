/*
 * Runs the embedded store's fleet work on a connection the caller owns. ImportSurveys adds a batch
 * of surveys inside the caller's transaction and skips any already present. FleetFigures reads,
 * for each computer, its latest survey of a measure next to a base survey near a given time. Both
 * prepare their statements anew on each call, bind every value, and turn any SQLite failure code
 * into the store's message through the caller's Failure.
 */
#include "history/sqlite_fleet.h"

#include "history/sqlite_handles.h"

namespace tarnwick::history::sqlite {

StoreStatus ImportSurveys(sqlite3* db, const Failure& fail, std::vector<RecordedSurvey>& surveys,
                          std::size_t& added) {
  // Counts only surveys inserted; ones skipped as already present are not counted.
  added = 0;
  Statement known, insertSurvey, insertFolder;
  const std::pair<Statement*, const char*> statements[] = {
      {&known,
       "SELECT 1 FROM survey WHERE computer = ?1 AND measure = ?2 AND time_utc = ?3 LIMIT 1"},
      {&insertSurvey,
       "INSERT INTO survey (computer, user_name, version, measure, time_utc) "
       "VALUES (?1, ?2, ?3, ?4, ?5) RETURNING id"},
      // Loaded surveys carry no directories: none is kept.
      {&insertFolder,
       "INSERT INTO folder (survey_id, caption, location, bytes, files, directories, "
       "online_only_bytes, unreadable, directories_kept) "
       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 0)"},
  };
  for (auto [statement, sql] : statements)
    if (int code = statement->prepare(db, sql); code != SQLITE_OK) return fail(code);
  for (RecordedSurvey& survey : surveys) {
    // Zeroed first, so a skipped survey ends with id 0 and an inserted one with its new row id.
    survey.id = 0;
    const std::string measure = MeasureName(survey.measure);
    {
      Using query(known);
      query->bind(1, survey.computer).bind(2, measure).bind(3, survey.time);
      const int code = query->step();
      // A row with the same computer, measure and time means the survey is already there; it is
      // skipped with all its folders, so loading the same batch twice adds nothing.
      if (code == SQLITE_ROW) continue;
      if (code != SQLITE_DONE) return fail(code);
    }
    {
      Using statement(insertSurvey);
      statement->bind(1, survey.computer)
          .bind(2, survey.user)
          .bind(3, survey.version)
          .bind(4, measure)
          .bind(5, survey.time);
      if (int code = statement->step(); code != SQLITE_ROW) return fail(code);
      survey.id = statement->integer(0);
      // The RETURNING row must be followed by DONE for the insert to be complete.
      if (int code = statement->step(); code != SQLITE_DONE) return fail(code);
    }
    for (const RecordedFolder& folder : survey.folders) {
      Using statement(insertFolder);
      statement->bind(1, survey.id)
          .bind(2, folder.caption)
          .bind(3, folder.location)
          .bind(4, Stored(folder.bytes))
          .bind(5, Stored(folder.files))
          .bind(6, Stored(folder.directories))
          .bind(7, Stored(folder.onlineOnlyBytes))
          .bind(8, Stored(folder.unreadable));
      if (int code = statement->step(); code != SQLITE_DONE) return fail(code);
    }
    ++added;
  }
  return {};
}

StoreStatus FleetFigures(sqlite3* db, const Failure& fail, const Measure& measure, UtcSeconds since,
                         std::vector<FleetComputer>& out) {
  // Rows come tagged 0 for a computer's latest survey and 1 for its base: the latest at or before
  // `since`, or else the earliest after it, left out when it is the latest survey itself. Rows are
  // sorted by computer and then by tag, so each new computer name starts a new entry.
  out.clear();
  Statement query;
  // With max() or min(), SQLite takes the row's other columns from the row that has it.
  if (int code = query.prepare(
          db,
          "WITH latest AS (SELECT computer, id, max(time_utc) AS time_utc FROM survey "
          " WHERE measure = ?1 GROUP BY computer),"
          " before AS (SELECT computer, id, max(time_utc) AS time_utc FROM survey "
          " WHERE measure = ?1 AND time_utc <= ?2 GROUP BY computer),"
          " after AS (SELECT computer, id, min(time_utc) AS time_utc FROM survey "
          " WHERE measure = ?1 AND time_utc > ?2 GROUP BY computer),"
          " base AS (SELECT l.computer, coalesce(b.id, a.id) AS id, "
          " coalesce(b.time_utc, a.time_utc) AS time_utc FROM latest l "
          " LEFT JOIN before b ON b.computer = l.computer "
          " LEFT JOIN after a ON a.computer = l.computer WHERE coalesce(b.id, a.id) <> l.id)"
          " SELECT * FROM (SELECT 0 AS which, l.computer AS computer, l.time_utc, "
          " coalesce(f.caption, ''), f.bytes FROM latest l LEFT JOIN folder f ON f.survey_id = l.id"
          " UNION ALL SELECT 1, b.computer, b.time_utc, coalesce(f.caption, ''), f.bytes "
          " FROM base b "
          " LEFT JOIN folder f ON f.survey_id = b.id) ORDER BY computer, which");
      code != SQLITE_OK)
    return fail(code);
  Using rows(query);
  rows->bind(1, MeasureName(measure)).bind(2, since);
  for (;;) {
    const int code = rows->step();
    if (code == SQLITE_DONE) return {};
    if (code != SQLITE_ROW) return fail(code);
    const bool base = rows->integer(0) == 1;
    std::string computer = rows->text(1);
    if (out.empty() || out.back().computer != computer) {
      out.emplace_back();
      out.back().computer = std::move(computer);
    }
    FleetComputer& figures = out.back();
    if (base)
      figures.baseTime = rows->integer(2);
    else
      figures.latestTime = rows->integer(2);
    std::string caption = rows->text(3);
    // The LEFT JOIN gives a survey without folders one row with caption '' and no bytes; its time
    // is still kept above.
    if (caption.empty()) continue;  // a survey that found no folder
    (base ? figures.base : figures.latest)
        .push_back({std::move(caption), Unstored(rows->integer(4))});
  }
}

}  // namespace tarnwick::history::sqlite
