/*
 * Keeps the survey history in a PostgreSQL database. OpenPostgresStore connects, migrates the
 * schema under an advisory lock and prepares every statement in kStatements; the store's methods
 * then run those statements by name. Recording inserts a survey, its folders and their large
 * directories in one transaction, then thins older directory detail. Importing loads batches of
 * surveys without directories under a second lock, skipping any already present. The reading
 * methods turn rows back into FolderPoint, RecordedDirectory and FleetComputer values, and read
 * negative counts as 0.
 */
#include "history/postgresql/store.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <tuple>

#include "history/postgresql/handles.h"
#include "history/schema.h"
#include "history/thinning.h"

namespace tarnwick::history {

namespace {

using postgresql::Connection;
using postgresql::Integer;
using postgresql::IntegerArray;
using postgresql::Parameters;
using postgresql::Result;
using postgresql::Text;
using postgresql::TextArray;

// Byte counts are unsigned, SQL integers signed: counts from 2^63 on are kept as the largest.
std::int64_t Stored(std::uint64_t value) {
  constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  return static_cast<std::int64_t>(value < kLargest ? value : kLargest);
}
// The inverse of Stored for reading: a negative value from the database becomes 0.
std::uint64_t Unstored(std::int64_t value) {
  return value < 0 ? 0 : static_cast<std::uint64_t>(value);
}

// The advisory locks of the store's writers: the migration, and the importers, each one at a
// time, so that two collectors loading the same survey at once record it once.
constexpr std::int64_t kSchemaLock = 0x5461726e'77636b01;
// Both ids are taken with pg_advisory_xact_lock, so each is released at COMMIT or ROLLBACK without
// an explicit unlock.
constexpr std::int64_t kImportLock = 0x5461726e'77636b02;

// A folder's recordings as the history asks for them.
constexpr const char* kPointColumns =
    "s.id, s.time_utc, f.location, f.bytes, f.files, f.directories, f.online_only_bytes, "
    "f.unreadable, f.directories_kept";

// Prepared once, under these names, when the store opens. Array parameters arrive as text literals
// from TextArray or IntegerArray and are cast in SQL. "insert folders" sets directories_kept to $9
// on every row. "insert directories" skips rows that conflict. "survey ids" reserves ids from the
// survey sequence before any row is written.
const std::pair<const char*, std::string> kStatements[] = {
    {"computers", "SELECT computer FROM survey GROUP BY computer ORDER BY computer COLLATE \"C\""},
    {"captions",
     "SELECT DISTINCT f.caption FROM survey s JOIN folder f ON f.survey_id = s.id "
     "WHERE s.computer = $1 AND s.measure = $2"},
    {"history", std::string("SELECT ") + kPointColumns +
                    " FROM survey s JOIN folder f ON f.survey_id = s.id "
                    "WHERE s.computer = $1 AND s.measure = $2 AND f.caption = $3 AND "
                    "s.time_utc >= $4 ORDER BY s.time_utc, s.id"},
    {"latest", std::string("SELECT ") + kPointColumns +
                   " FROM survey s JOIN folder f ON f.survey_id = s.id "
                   "WHERE s.computer = $1 AND s.measure = $2 AND f.caption = $3 AND "
                   "s.time_utc <= $4 ORDER BY s.time_utc DESC, s.id DESC LIMIT 1"},
    {"directories",
     "SELECT d.path, d.bytes FROM folder f JOIN directory d ON d.folder_id = f.id "
     "WHERE f.survey_id = $1 AND f.caption = $2 ORDER BY d.bytes DESC, d.path COLLATE \"C\""},
    {"insert survey",
     "INSERT INTO survey (computer, user_name, version, measure, time_utc) "
     "VALUES ($1, $2, $3, $4, $5) RETURNING id"},
    {"insert folders",
     "INSERT INTO folder (survey_id, caption, location, bytes, files, directories, "
     "online_only_bytes, unreadable, directories_kept) "
     "SELECT $1, c, l, b, f, d, o, u, $9 FROM unnest($2::text[], $3::text[], $4::bigint[], "
     "$5::bigint[], $6::bigint[], $7::bigint[], $8::bigint[]) AS t(c, l, b, f, d, o, u) "
     "RETURNING id, caption"},
    {"insert directories",
     "INSERT INTO directory (folder_id, path, bytes) "
     "SELECT * FROM unnest($1::bigint[], $2::text[], $3::bigint[]) ON CONFLICT DO NOTHING"},
    {"kept recordings",
     "SELECT f.id, s.time_utc, f.caption FROM survey s JOIN folder f ON f.survey_id = s.id "
     "WHERE s.computer = $1 AND s.measure = $2 AND f.caption = ANY ($3::text[]) AND "
     "f.directories_kept = 1"},
    {"thin directories", "DELETE FROM directory WHERE folder_id = ANY ($1::bigint[])"},
    {"thin folders", "UPDATE folder SET directories_kept = 0 WHERE id = ANY ($1::bigint[])"},
    {"recorded already",
     "SELECT s.computer, s.measure, s.time_utc FROM survey s JOIN "
     "unnest($1::text[], $2::text[], $3::bigint[]) AS k(computer, measure, time_utc) "
     "ON s.computer = k.computer AND s.measure = k.measure AND s.time_utc = k.time_utc"},
    {"survey ids",
     "SELECT nextval(pg_get_serial_sequence('survey', 'id')) FROM generate_series(1, $1::int)"},
    {"insert surveys",
     "INSERT INTO survey (id, computer, user_name, version, measure, time_utc) "
     "SELECT * FROM unnest($1::bigint[], $2::text[], $3::text[], $4::text[], $5::text[], "
     "$6::bigint[])"},
    // Each computer's latest survey, and the one its change is counted from: the latest at or
    // before the period's start, else the first after it. The computers are stepped through on
    // the survey index and each asked for by it, a few index reads a computer, where sorting the
    // whole history (a month of daily surveys of 10,000 computers) took seconds.
    {"fleet surveys",
     "WITH RECURSIVE computers (name) AS (SELECT min(computer) FROM survey"
     " UNION ALL SELECT (SELECT min(computer) FROM survey WHERE computer > name)"
     " FROM computers WHERE name IS NOT NULL)"
     " SELECT name, l.id, l.time_utc, b.id, b.time_utc FROM computers"
     " CROSS JOIN LATERAL (SELECT id, time_utc FROM survey WHERE computer = name AND"
     " measure = $1 ORDER BY time_utc DESC, id DESC LIMIT 1) AS l"
     " CROSS JOIN LATERAL (SELECT id, time_utc FROM ("
     "(SELECT id, time_utc, 0 AS side FROM survey WHERE computer = name AND measure = $1 AND"
     " time_utc <= $2 ORDER BY time_utc DESC, id DESC LIMIT 1) UNION ALL"
     " (SELECT id, time_utc, 1 FROM survey WHERE computer = name AND measure = $1 AND"
     " time_utc > $2 ORDER BY time_utc, id LIMIT 1)) AS candidates ORDER BY side LIMIT 1) AS b"
     " WHERE name IS NOT NULL ORDER BY name COLLATE \"C\""},
    // Their folders by the folder table's key: two surveys a computer, however long the history.
    {"fleet folders",
     "SELECT survey_id, caption, bytes FROM folder WHERE survey_id = ANY ($1::bigint[])"},
};

// Owns the connection. Each reading method clears its output first, so on failure the output is
// left empty or partly filled.
class PostgresStore : public SurveyStore {
 public:
  explicit PostgresStore(std::unique_ptr<Connection> connection)
      : connection_(std::move(connection)) {}

  const std::string& name() const override { return connection_->name(); }

  // Brings the database to this program's schema in one transaction, under a lock that keeps two
  // programs from migrating at once.
  StoreStatus migrate() {
    // The advisory lock is taken inside the transaction, so it is held until the migration commits
    // or rolls back.
    return transaction([&]() -> StoreStatus {
      Result locked;
      if (StoreStatus done =
              run("SELECT pg_advisory_xact_lock($1)", {std::to_string(kSchemaLock)}, locked);
          !done.ok())
        return done;
      Result tables;
      // Column 0 counts every table in the current schema, and column 1 counts only
      // schema_version. Three cases follow from these: schema_version exists, so its version is
      // read; other tables exist, so the store is refused; or the schema is empty, so migration
      // starts from version 0.
      if (StoreStatus done = run("SELECT count(*), count(*) FILTER (WHERE tablename = "
                                 "'schema_version') FROM pg_tables WHERE schemaname = "
                                 "current_schema()",
                                 {}, tables);
          !done.ok())
        return done;
      int version = 0;
      if (Integer(tables.get(), 0, 1) != 0) {
        Result read;
        if (StoreStatus done =
                run("SELECT coalesce(max(version), 0) FROM schema_version", {}, read);
            !done.ok())
          return done;
        version = static_cast<int>(Integer(read.get(), 0, 0));
      } else if (Integer(tables.get(), 0, 0) != 0) {
        // Another program's database: none of its tables is touched.
        return {name() + " holds tables but no Tarnwick history store; it was left as it is"};
      }
      // A store of a newer schema is refused rather than read with an older layout.
      if (version > SchemaVersion)
        return {name() + " holds a store written by a newer Tarnwick (its schema is version " +
                std::to_string(version) + ", this one knows up to " +
                std::to_string(SchemaVersion) + "); it was left as it is"};
      if (version == SchemaVersion) return {};
      Result ignored;
      if (StoreStatus done = run(CreateVersionTable, {}, ignored); !done.ok()) return done;
      // Steps run in order from the version found up to SchemaVersion; for example, version 1 with
      // SchemaVersion 3 runs steps 1 and 2. Any failure rolls the whole migration back.
      for (; version < SchemaVersion; ++version)
        for (const std::string& statement : MigrationStep(version, PostgresDialect))
          if (StoreStatus done = run(statement, {}, ignored); !done.ok()) return done;
      return {};
    });
  }

  // Stops at the first statement the server refuses and returns its error.
  StoreStatus prepare() {
    std::string error;
    for (const auto& [statement, sql] : kStatements)
      if (!connection_->prepare(statement, sql, error)) return {error};
    return {};
  }

  StoreStatus record(RecordedSurvey& survey) override {
    StoreStatus done = transaction([&] { return insert(survey); });
    // The insert assigned survey.id before the rollback removed the row, so the id is reset to 0.
    if (!done.ok()) survey.id = 0;
    return done;
  }

  // COLLATE "C" orders the computers by bytes, whatever the database's locale.
  StoreStatus computers(std::vector<std::string>& out) override {
    out.clear();
    Result result;
    if (StoreStatus done = runPrepared("computers", {}, result); !done.ok()) return done;
    for (int row = 0; row < PQntuples(result.get()); ++row)
      out.push_back(Text(result.get(), row, 0));
    return {};
  }

  // DISTINCT with no ORDER BY, so the order of the captions is whatever the server returns.
  StoreStatus captions(const std::string& computer, const Measure& measure,
                       std::vector<std::string>& out) override {
    out.clear();
    Result result;
    if (StoreStatus done = runPrepared("captions", {computer, MeasureName(measure)}, result);
        !done.ok())
      return done;
    for (int row = 0; row < PQntuples(result.get()); ++row)
      out.push_back(Text(result.get(), row, 0));
    return {};
  }

  StoreStatus folderHistory(const FolderKey& folder, std::optional<UtcSeconds> since,
                            std::vector<FolderPoint>& out) override {
    out.clear();
    Result result;
    if (StoreStatus done =
            runPrepared("history",
                        {folder.computer, MeasureName(folder.measure), folder.caption,
                         std::to_string(since.value_or(std::numeric_limits<std::int64_t>::min()))},
                        result);
        !done.ok())
      return done;
    for (int row = 0; row < PQntuples(result.get()); ++row) out.push_back(Point(result, row));
    return {};
  }

  StoreStatus latestAtOrBefore(const FolderKey& folder, UtcSeconds time,
                               std::optional<FolderPoint>& out) override {
    out.reset();
    Result result;
    if (StoreStatus done = runPrepared(
            "latest",
            {folder.computer, MeasureName(folder.measure), folder.caption, std::to_string(time)},
            result);
        !done.ok())
      return done;
    // Only the single newest row at or before the time is read; out stays empty when there is
    // none.
    if (PQntuples(result.get()) > 0) out = Point(result, 0);
    return {};
  }

  // The directories come largest first, with ties ordered by path bytes.
  StoreStatus largeDirectories(std::int64_t survey, const std::string& caption,
                               std::vector<RecordedDirectory>& out) override {
    out.clear();
    Result result;
    if (StoreStatus done = runPrepared("directories", {std::to_string(survey), caption}, result);
        !done.ok())
      return done;
    for (int row = 0; row < PQntuples(result.get()); ++row)
      out.push_back({Text(result.get(), row, 0), Unstored(Integer(result.get(), row, 1))});
    return {};
  }

  StoreStatus importSurveys(std::vector<RecordedSurvey>& surveys, std::size_t& added) override {
    added = 0;
    StoreStatus done = transaction([&] { return importBatch(surveys, added); });
    // The rollback removed every row of the batch, so added and all ids go back to 0.
    if (!done.ok()) {
      added = 0;
      for (RecordedSurvey& survey : surveys) survey.id = 0;
    }
    return done;
  }

  // Takes two round trips: one query chooses each computer's latest and base surveys, and a second
  // reads only those surveys' folders by id.
  StoreStatus fleet(const Measure& measure, UtcSeconds since,
                    std::vector<FleetComputer>& out) override {
    out.clear();
    Result surveys;
    if (StoreStatus done =
            runPrepared("fleet surveys", {MeasureName(measure), std::to_string(since)}, surveys);
        !done.ok())
      return done;
    // Where each survey's folders go: the computer's latest, or its base.
    std::map<std::int64_t, std::vector<FolderBytes>*> places;
    std::vector<std::int64_t> ids;
    const int count = PQntuples(surveys.get());
    out.resize(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
      FleetComputer& figures = out[static_cast<std::size_t>(row)];
      figures.computer = Text(surveys.get(), row, 0);
      const std::int64_t latest = Integer(surveys.get(), row, 1);
      const std::int64_t base = Integer(surveys.get(), row, 3);
      figures.latestTime = Integer(surveys.get(), row, 2);
      places[latest] = &figures.latest;
      ids.push_back(latest);
      // When the base survey is the latest one, for example when a computer has only one survey,
      // base and baseTime keep their defaults and the id is asked for once.
      if (base != latest) {
        figures.baseTime = Integer(surveys.get(), row, 4);
        places[base] = &figures.base;
        ids.push_back(base);
      }
    }
    // With no computers there are no folders to read, so the second query is skipped.
    if (ids.empty()) return {};
    Result folders;
    if (StoreStatus done = runPrepared("fleet folders", {IntegerArray(ids)}, folders); !done.ok())
      return done;
    for (int row = 0; row < PQntuples(folders.get()); ++row)
      places[Integer(folders.get(), row, 0)]->push_back(
          {Text(folders.get(), row, 1), Unstored(Integer(folders.get(), row, 2))});
    return {};
  }

 private:
  // Both wrappers turn a null result into a failed status that carries the connection's error
  // text.
  StoreStatus run(std::string_view sql, const Parameters& parameters, Result& result) {
    std::string error;
    result = connection_->run(sql, parameters, error);
    return result ? StoreStatus{} : StoreStatus{error};
  }
  StoreStatus runPrepared(const std::string& statement, const Parameters& parameters,
                          Result& result) {
    std::string error;
    result = connection_->runPrepared(statement, parameters, error);
    return result ? StoreStatus{} : StoreStatus{error};
  }

  // The body's changes are committed only when the body succeeds. A failed body or a failed COMMIT
  // leads to ROLLBACK, and the status reported is the first failure.
  template <class Body>
  StoreStatus transaction(Body&& body) {
    Result ignored;
    if (StoreStatus begun = run("BEGIN", {}, ignored); !begun.ok()) return begun;
    StoreStatus done = body();
    if (done.ok()) done = run("COMMIT", {}, ignored);
    // A failed transaction is undone; a rollback that fails too (the connection is gone) adds
    // nothing to the failure already told.
    if (!done.ok()) run("ROLLBACK", {}, ignored);
    return done;
  }

  // The column indexes follow the order of kPointColumns.
  static FolderPoint Point(const Result& result, int row) {
    const PGresult* rows = result.get();
    FolderPoint point;
    point.survey = Integer(rows, row, 0);
    point.time = Integer(rows, row, 1);
    point.location = Text(rows, row, 2);
    point.bytes = Unstored(Integer(rows, row, 3));
    point.files = Unstored(Integer(rows, row, 4));
    point.directories = Unstored(Integer(rows, row, 5));
    point.onlineOnlyBytes = Unstored(Integer(rows, row, 6));
    point.unreadable = Unstored(Integer(rows, row, 7));
    point.hasDirectories = Integer(rows, row, 8) != 0;
    return point;
  }

  // The folders of surveys as the columns of "insert folders" and "insert imported folders".
  struct FolderColumns {
    std::vector<std::int64_t> surveys;
    std::vector<std::string> captions, locations;
    std::vector<std::int64_t> bytes, files, directories, onlineOnly, unreadable;

    void add(std::int64_t survey, const RecordedFolder& folder) {
      surveys.push_back(survey);
      captions.push_back(folder.caption);
      locations.push_back(folder.location);
      bytes.push_back(Stored(folder.bytes));
      files.push_back(Stored(folder.files));
      directories.push_back(Stored(folder.directories));
      onlineOnly.push_back(Stored(folder.onlineOnlyBytes));
      unreadable.push_back(Stored(folder.unreadable));
    }
    Parameters figures() const {
      return {TextArray(captions),     TextArray(locations),      IntegerArray(bytes),
              IntegerArray(files),     IntegerArray(directories), IntegerArray(onlineOnly),
              IntegerArray(unreadable)};
    }
  };

  // Inserts the survey, then its folders, then their directories, and finally thins older detail,
  // all inside the caller's transaction. Any failed step returns at once, and the transaction
  // rolls everything back.
  StoreStatus insert(RecordedSurvey& survey) {
    Result result;
    if (StoreStatus done = runPrepared("insert survey",
                                       {survey.computer, survey.user, survey.version,
                                        MeasureName(survey.measure), std::to_string(survey.time)},
                                       result);
        !done.ok())
      return done;
    survey.id = Integer(result.get(), 0, 0);
    if (survey.folders.empty()) return {};
    FolderColumns columns;
    for (const RecordedFolder& folder : survey.folders) columns.add(survey.id, folder);
    // The parameters are $1 the survey id, $2 to $8 the folder columns, and $9 "1", which marks
    // these folders as keeping their directories.
    Parameters parameters{std::to_string(survey.id)};
    for (auto& column : columns.figures()) parameters.push_back(std::move(column));
    parameters.push_back("1");
    if (StoreStatus done = runPrepared("insert folders", parameters, result); !done.ok())
      return done;
    // Keyed by the caption as the server returned it, already in UTF-8.
    std::map<std::string, std::int64_t> folderIds;
    for (int row = 0; row < PQntuples(result.get()); ++row)
      folderIds[Text(result.get(), row, 1)] = Integer(result.get(), row, 0);
    std::vector<std::int64_t> directoryFolders, directoryBytes;
    std::vector<std::string> directoryPaths;
    for (const RecordedFolder& folder : survey.folders)
      for (const RecordedDirectory& directory : folder.largeDirectories) {
        // The caption is converted the same way the server stored it, so a caption holding
        // non-UTF-8 bytes still finds its folder id.
        directoryFolders.push_back(folderIds[postgresql::Utf8Text(folder.caption)]);
        directoryPaths.push_back(directory.path);
        directoryBytes.push_back(Stored(directory.bytes));
      }
    if (!directoryFolders.empty())
      if (StoreStatus done = runPrepared("insert directories",
                                         {IntegerArray(directoryFolders), TextArray(directoryPaths),
                                          IntegerArray(directoryBytes)},
                                         result);
          !done.ok())
        return done;
    // Thinning is limited to this survey's captions, so only folders just recorded can lose older
    // detail.
    return thin(survey, columns.captions);
  }

  // Older directory detail of the same computer and measure goes, by the rule of thinning.h.
  StoreStatus thin(const RecordedSurvey& survey, const std::vector<std::string>& captions) {
    Result result;
    if (StoreStatus done = runPrepared(
            "kept recordings", {survey.computer, MeasureName(survey.measure), TextArray(captions)},
            result);
        !done.ok())
      return done;
    std::map<std::string, std::vector<KeptRecording>> kept;
    for (int row = 0; row < PQntuples(result.get()); ++row)
      kept[Text(result.get(), row, 2)].push_back(
          {Integer(result.get(), row, 0), Integer(result.get(), row, 1)});
    std::vector<std::int64_t> thinned;
    for (auto& [caption, recordings] : kept)
      for (std::int64_t folder : RecordingsToThin(std::move(recordings))) thinned.push_back(folder);
    if (thinned.empty()) return {};
    // The directory rows are deleted before the folders' flag is cleared, and both happen in the
    // recording's transaction.
    for (const char* statement : {"thin directories", "thin folders"})
      if (StoreStatus done = runPrepared(statement, {IntegerArray(thinned)}, result); !done.ok())
        return done;
    return {};
  }

  StoreStatus importBatch(std::vector<RecordedSurvey>& surveys, std::size_t& added) {
    Result result;
    // The lock makes concurrent importers take turns, so the presence check and the inserts of one
    // batch cannot interleave with another's.
    if (StoreStatus done =
            run("SELECT pg_advisory_xact_lock($1)", {std::to_string(kImportLock)}, result);
        !done.ok())
      return done;
    // A survey is the same survey when its computer, measure and time are.
    using Key = std::tuple<std::string, std::string, std::int64_t>;
    std::vector<std::string> computers, measures;
    std::vector<std::int64_t> times;
    for (const RecordedSurvey& survey : surveys) {
      computers.push_back(survey.computer);
      measures.push_back(MeasureName(survey.measure));
      times.push_back(survey.time);
    }
    if (StoreStatus done =
            runPrepared("recorded already",
                        {TextArray(computers), TextArray(measures), IntegerArray(times)}, result);
        !done.ok())
      return done;
    // Starts with the keys already stored. Inserting each incoming key both tests it and adds it,
    // so a repeat inside the batch is skipped too: of two surveys with the same computer, measure
    // and time, only the first counts as fresh.
    std::set<Key> present;
    for (int row = 0; row < PQntuples(result.get()); ++row)
      present.insert(
          {Text(result.get(), row, 0), Text(result.get(), row, 1), Integer(result.get(), row, 2)});
    std::vector<RecordedSurvey*> fresh;
    for (RecordedSurvey& survey : surveys) {
      // Every id is reset, so the surveys that are skipped end with id 0.
      survey.id = 0;
      // The server holds texts in UTF-8; a key is compared as it will be stored.
      if (present
              .insert(
                  {postgresql::Utf8Text(survey.computer), MeasureName(survey.measure), survey.time})
              .second)
        fresh.push_back(&survey);
    }
    if (fresh.empty()) return {};
    // Ids are reserved ahead of time so that each folder row in the COPY can carry its survey's
    // id; row i's id goes to fresh[i].
    if (StoreStatus done = runPrepared("survey ids", {std::to_string(fresh.size())}, result);
        !done.ok())
      return done;
    std::vector<std::int64_t> ids;
    std::vector<std::string> users, versions;
    // The key vectors are reused for the fresh surveys alone, as the columns of "insert surveys".
    computers.clear();
    measures.clear();
    times.clear();
    // The folders go by COPY: the bulk of a batch, streamed with no statement to parse.
    std::string folders;
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      RecordedSurvey& survey = *fresh[i];
      survey.id = Integer(result.get(), static_cast<int>(i), 0);
      ids.push_back(survey.id);
      computers.push_back(survey.computer);
      users.push_back(survey.user);
      versions.push_back(survey.version);
      measures.push_back(MeasureName(survey.measure));
      times.push_back(survey.time);
      // Each CopyRow is a temporary, so its destructor ends the row with a newline at the end of
      // the statement: one line per folder.
      for (const RecordedFolder& folder : survey.folders)
        postgresql::CopyRow(folders)
            .integer(survey.id)
            .text(folder.caption)
            .text(folder.location)
            .integer(Stored(folder.bytes))
            .integer(Stored(folder.files))
            .integer(Stored(folder.directories))
            .integer(Stored(folder.onlineOnlyBytes))
            .integer(Stored(folder.unreadable))
            .integer(0);  // loaded surveys carry no directories
    }
    // The survey rows go in first, and the folders follow by COPY.
    if (StoreStatus done =
            runPrepared("insert surveys",
                        {IntegerArray(ids), TextArray(computers), TextArray(users),
                         TextArray(versions), TextArray(measures), IntegerArray(times)},
                        result);
        !done.ok())
      return done;
    std::string error;
    // A batch whose fresh surveys have no folders skips the COPY.
    if (!folders.empty() &&
        !connection_->copyIn("COPY folder (survey_id, caption, location, bytes, files, "
                             "directories, online_only_bytes, unreadable, directories_kept) "
                             "FROM STDIN",
                             folders, error))
      return {error};
    // Counts only the fresh surveys; the ones skipped are not included.
    added = fresh.size();
    return {};
  }

  std::unique_ptr<Connection> connection_;
};

}  // namespace

// The StoreUse argument is not used here. Any failure returns null with status set, and the partly
// opened store is destroyed, which closes its connection.
std::unique_ptr<SurveyStore> OpenPostgresStore(const std::string& address, StoreUse,
                                               StoreStatus& status) {
  std::string error;
  auto connection = Connection::Open(address, error);
  if (!connection) {
    status = {error};
    return nullptr;
  }
  auto store = std::make_unique<PostgresStore>(std::move(connection));
  // Migration comes before preparing, because the prepared statements name the tables the
  // migration creates.
  if (status = store->migrate(); !status.ok()) return nullptr;
  if (status = store->prepare(); !status.ok()) return nullptr;
  return store;
}

}  // namespace tarnwick::history
