/*
 * Keeps the survey history in a SQLite file. OpenSqliteStore checks what lies at the path, makes
 * missing parent folders when recording, opens the connection, and confirms the file is empty or
 * of a known schema before writing anything. It then applies settings, switches to the write-ahead
 * log when recording, migrates, and prepares the statements SqliteStore reuses. Each write runs in
 * a BEGIN IMMEDIATE transaction that is rolled back on failure. After each folder is recorded,
 * older recordings of it lose their directories as RecordingsToThin decides.
 */
#include "history/sqlite_store.h"

#include <algorithm>

#include "history/schema.h"
#include "history/sqlite_fleet.h"
#include "history/sqlite_handles.h"
#include "history/thinning.h"

namespace tarnwick::history {

namespace {

using sqlite::Statement;
using sqlite::Stored;
using sqlite::Unstored;
using sqlite::Using;

// What went wrong, in the program's words, with SQLite's own after it.
std::string Explain(int code, sqlite3* db) {
  std::string what;
  // The connection is opened with extended result codes, so the low byte is masked to reach the
  // primary code; SQLITE_IOERR_READ, for example, falls under SQLITE_IOERR.
  switch (code & 0xff) {
    case SQLITE_NOTADB:
      what = "is not a Tarnwick history store; it was left as it is";
      break;
    case SQLITE_CORRUPT:
      what = "is damaged";
      break;
    case SQLITE_READONLY:
      what = "is read-only";
      break;
    case SQLITE_FULL:
      what = "cannot grow: the disk is full";
      break;
    case SQLITE_CANTOPEN:
      what = "cannot be opened";
      break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
      what = "cannot be opened: access denied";
      break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      what = "is held by another program for too long";
      break;
    case SQLITE_IOERR:
      what = "could not be read or written";
      break;
    case SQLITE_NOMEM:
      what = "could not be used: out of memory";
      break;
    default:
      what = "could not be used";
      break;
  }
  // With a connection, its message for the latest failure is used; without one, only the code's
  // generic text.
  const char* detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return what + " (" + (detail ? detail : sqlite3_errstr(code)) + ")";
}

class SqliteStore : public SurveyStore {
 public:
  SqliteStore(std::string path, sqlite::Database db) : path_(std::move(path)), db_(std::move(db)) {}

  const std::string& name() const override { return path_; }

  // The version in the store, or a failure; 0 for a database with no table at all.
  StoreStatus readVersion(int& version) {
    // One pass over sqlite_schema counts every entry and, through sum(name = ...), the entries
    // named schema_version: a count of 0 is a new, empty file.
    Statement tables;
    if (int code = tables.prepare(
            db_.get(), "SELECT count(*), sum(name = 'schema_version') FROM sqlite_schema");
        code != SQLITE_OK)
      return fail(code);
    if (int code = tables.step(); code != SQLITE_ROW) return fail(code);
    const std::int64_t count = tables.integer(0);
    const std::int64_t versionTables = tables.integer(1);
    if (count == 0) {
      version = 0;
      return {};
    }
    // Another program's database: none of its tables is touched.
    if (versionTables == 0)
      return {path_ + " is not a Tarnwick history store; it was left as it is"};
    Statement read;
    if (int code = read.prepare(db_.get(), "SELECT max(version) FROM schema_version");
        code != SQLITE_OK)
      return fail(code);
    if (int code = read.step(); code != SQLITE_ROW) return fail(code);
    // max() over an empty table is NULL, which reads as 0, so a version table with no row is
    // version 0.
    version = static_cast<int>(read.integer(0));
    return {};
  }

  // Whether the file is a store this program may write: empty, or of a schema it knows.
  StoreStatus check() {
    int version = 0;
    if (StoreStatus read = readVersion(version); !read.ok()) return read;
    // Only a newer schema is refused here; an older one is allowed because migrate brings it up.
    if (version > SchemaVersion) return newer(version);
    return {};
  }

  // Brings the store to this program's schema, one migration step per version, in one
  // transaction taken before the version is read so that two programs never both migrate.
  StoreStatus migrate() {
    int version = 0;
    if (StoreStatus read = readVersion(version); !read.ok()) return read;
    // A store already at the current version needs no transaction and takes no write lock.
    if (version == SchemaVersion) return {};
    if (version > SchemaVersion) return newer(version);
    // BEGIN IMMEDIATE takes the write lock at once, and the version is read again under it,
    // because another program may have migrated between the first read and the lock.
    if (StoreStatus begun = execute("BEGIN IMMEDIATE"); !begun.ok()) return begun;
    StoreStatus done = [&]() -> StoreStatus {
      // On a new file, the first read gives 0 from the empty schema. After this table is made, the
      // re-read finds it empty and reads 0 again, and MigrationStep(0) creates the tables and
      // inserts version 1.
      if (StoreStatus made = execute(CreateVersionTable); !made.ok()) return made;
      if (StoreStatus again = readVersion(version); !again.ok()) return again;
      if (version > SchemaVersion) return newer(version);
      // Each step goes from `version` to the next, so a store at version 1 with SchemaVersion 3
      // runs the steps from 1 and from 2.
      for (; version < SchemaVersion; ++version)
        for (const std::string& statement : MigrationStep(version, SqliteDialect))
          if (StoreStatus stepped = execute(statement); !stepped.ok()) return stepped;
      return execute("COMMIT");
    }();
    // Undoes any step already applied, so the store keeps its old version intact.
    if (!done.ok()) rollback();
    return done;
  }

  // Prepared once after migration, since every statement names the tables migration makes; the
  // same statement objects are reset and reused by each call.
  StoreStatus prepare() {
    const std::pair<Statement*, const char*> statements[] = {
        {&insertSurvey_,
         "INSERT INTO survey (computer, user_name, version, measure, time_utc) "
         "VALUES (?1, ?2, ?3, ?4, ?5) RETURNING id"},
        {&insertFolder_,
         "INSERT INTO folder (survey_id, caption, location, bytes, files, directories, "
         "online_only_bytes, unreadable, directories_kept) "
         "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 1) RETURNING id"},
        {&insertDirectory_,
         "INSERT INTO directory (folder_id, path, bytes) VALUES (?1, ?2, ?3) "
         "ON CONFLICT DO NOTHING"},
        {&keptRecordings_,
         "SELECT f.id, s.time_utc FROM survey s JOIN folder f ON f.survey_id = s.id "
         "WHERE s.computer = ?1 AND s.measure = ?2 AND f.caption = ?3 AND f.directories_kept = 1"},
        {&thinDirectories_, "DELETE FROM directory WHERE folder_id = ?1"},
        {&thinFolder_, "UPDATE folder SET directories_kept = 0 WHERE id = ?1"},
        {&computers_, "SELECT DISTINCT computer FROM survey ORDER BY computer"},
        {&captions_,
         "SELECT DISTINCT f.caption FROM survey s JOIN folder f ON f.survey_id = s.id "
         "WHERE s.computer = ?1 AND s.measure = ?2"},
        {&history_,
         "SELECT s.id, s.time_utc, f.location, f.bytes, f.files, f.directories, "
         "f.online_only_bytes, f.unreadable, f.directories_kept "
         "FROM survey s JOIN folder f ON f.survey_id = s.id "
         "WHERE s.computer = ?1 AND s.measure = ?2 AND f.caption = ?3 AND s.time_utc >= ?4 "
         "ORDER BY s.time_utc, s.id"},
        {&latest_,
         "SELECT s.id, s.time_utc, f.location, f.bytes, f.files, f.directories, "
         "f.online_only_bytes, f.unreadable, f.directories_kept "
         "FROM survey s JOIN folder f ON f.survey_id = s.id "
         "WHERE s.computer = ?1 AND s.measure = ?2 AND f.caption = ?3 AND s.time_utc <= ?4 "
         "ORDER BY s.time_utc DESC, s.id DESC LIMIT 1"},
        {&directories_,
         "SELECT d.path, d.bytes FROM folder f JOIN directory d ON d.folder_id = f.id "
         "WHERE f.survey_id = ?1 AND f.caption = ?2 ORDER BY d.bytes DESC, d.path"},
    };
    for (auto [statement, sql] : statements)
      if (int code = statement->prepare(db_.get(), sql); code != SQLITE_OK) return fail(code);
    return {};
  }

  // On failure the rollback removes every row inserted, so the id the survey insert gave no longer
  // names a row and is cleared.
  StoreStatus record(RecordedSurvey& survey) override {
    if (StoreStatus begun = execute("BEGIN IMMEDIATE"); !begun.ok()) return begun;
    StoreStatus done = insert(survey);
    if (done.ok()) done = execute("COMMIT");
    if (!done.ok()) {
      rollback();
      survey.id = 0;
    }
    return done;
  }

  StoreStatus computers(std::vector<std::string>& out) override {
    out.clear();
    Using query(computers_);
    return rows(query, [&] { out.push_back(query->text(0)); });
  }

  StoreStatus captions(const std::string& computer, const Measure& measure,
                       std::vector<std::string>& out) override {
    out.clear();
    Using query(captions_);
    query->bind(1, computer).bind(2, MeasureName(measure));
    return rows(query, [&] { out.push_back(query->text(0)); });
  }

  StoreStatus folderHistory(const FolderKey& folder, std::optional<UtcSeconds> since,
                            std::vector<FolderPoint>& out) override {
    out.clear();
    Using query(history_);
    query->bind(1, folder.computer)
        .bind(2, MeasureName(folder.measure))
        .bind(3, folder.caption)
        .bind(4, since.value_or(std::numeric_limits<std::int64_t>::min()));
    return rows(query, [&] { out.push_back(point(query)); });
  }

  StoreStatus latestAtOrBefore(const FolderKey& folder, UtcSeconds time,
                               std::optional<FolderPoint>& out) override {
    out.reset();
    Using query(latest_);
    query->bind(1, folder.computer)
        .bind(2, MeasureName(folder.measure))
        .bind(3, folder.caption)
        .bind(4, time);
    // LIMIT 1 gives at most one row; with none, `out` stays empty and the status is still ok.
    return rows(query, [&] { out = point(query); });
  }

  StoreStatus largeDirectories(std::int64_t survey, const std::string& caption,
                               std::vector<RecordedDirectory>& out) override {
    out.clear();
    Using query(directories_);
    query->bind(1, survey).bind(2, caption);
    return rows(query, [&] { out.push_back({query->text(0), Unstored(query->integer(1))}); });
  }

  // Like record, all or nothing: on failure nothing stays added and every survey's id is cleared,
  // including ids set before the failing survey.
  StoreStatus importSurveys(std::vector<RecordedSurvey>& surveys, std::size_t& added) override {
    added = 0;
    if (StoreStatus begun = execute("BEGIN IMMEDIATE"); !begun.ok()) return begun;
    StoreStatus done = sqlite::ImportSurveys(
        db_.get(), [&](int code) { return fail(code); }, surveys, added);
    if (done.ok()) done = execute("COMMIT");
    if (!done.ok()) {
      rollback();
      added = 0;
      for (RecordedSurvey& survey : surveys) survey.id = 0;
    }
    return done;
  }

  StoreStatus fleet(const Measure& measure, UtcSeconds since,
                    std::vector<FleetComputer>& out) override {
    return sqlite::FleetFigures(
        db_.get(), [&](int code) { return fail(code); }, measure, since, out);
  }

  // sqlite3_exec's own copy of the message is freed, since fail reads the connection's message
  // through Explain instead.
  StoreStatus execute(const std::string& sql) {
    char* message = nullptr;
    const int code = sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &message);
    // The message is the connection's, which `fail` reads again.
    sqlite3_free(message);
    return code == SQLITE_OK ? StoreStatus{} : fail(code);
  }

  // The switch to the log needs the file to itself, and SQLite answers "locked" at once,
  // without its busy handler, while a second program is opening a new store; so it is tried
  // again, as a busy handler would, until the same time limit.
  StoreStatus switchToLog(int busyMilliseconds) {
    // Retries in 5 ms pauses: with a limit of 1000 ms, attempts run at 0, 5, …, 1000 ms, and the
    // one at 1000 returns its failure. Only a busy answer is retried.
    constexpr int kPause = 5;
    for (int waited = 0;; waited += kPause) {
      const int code =
          sqlite3_exec(db_.get(), "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
      if (code == SQLITE_OK) return {};
      if ((code & 0xff) != SQLITE_BUSY || waited >= busyMilliseconds) return fail(code);
      sqlite3_sleep(kPause);
    }
  }

  // Every message built on the open connection begins with the file's path.
  StoreStatus fail(int code) const { return {path_ + " " + Explain(code, db_.get())}; }

 private:
  StoreStatus newer(int version) const {
    return {path_ + " was written by a newer Tarnwick (its schema is version " +
            std::to_string(version) + ", this one knows up to " + std::to_string(SchemaVersion) +
            "); it was left as it is"};
  }

  void rollback() {
    // A transaction that failed is undone by SQLite itself where it must be; a rollback of
    // nothing fails harmlessly, and the failure already told is the one that matters.
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  }

  // Steps until DONE and calls `row` for each row; a failure partway leaves the rows already taken
  // in the caller's output.
  template <class Row>
  StoreStatus rows(Using& query, Row&& row) {
    for (;;) {
      const int code = query->step();
      if (code == SQLITE_DONE) return {};
      if (code != SQLITE_ROW) return fail(code);
      row();
    }
  }

  // Column order matches the SELECT lists of history_ and latest_; a directories_kept of 0 means
  // the directories were thinned away.
  static FolderPoint point(Using& query) {
    FolderPoint point;
    point.survey = query->integer(0);
    point.time = query->integer(1);
    point.location = query->text(2);
    point.bytes = Unstored(query->integer(3));
    point.files = Unstored(query->integer(4));
    point.directories = Unstored(query->integer(5));
    point.onlineOnlyBytes = Unstored(query->integer(6));
    point.unreadable = Unstored(query->integer(7));
    point.hasDirectories = query->integer(8) != 0;
    return point;
  }

  // The one statement that gives a single id back.
  StoreStatus insertReturning(Using& statement, std::int64_t& id) {
    const int code = statement->step();
    if (code != SQLITE_ROW) return fail(code);
    id = statement->integer(0);
    if (const int done = statement->step(); done != SQLITE_DONE) return fail(done);
    return {};
  }

  // The survey goes in first so its id can key the folders, and each folder's id, from RETURNING,
  // keys its directories. Duplicate paths within a folder are dropped by the insert's ON CONFLICT
  // DO NOTHING.
  StoreStatus insert(RecordedSurvey& survey) {
    {
      Using statement(insertSurvey_);
      statement->bind(1, survey.computer)
          .bind(2, survey.user)
          .bind(3, survey.version)
          .bind(4, MeasureName(survey.measure))
          .bind(5, survey.time);
      if (StoreStatus done = insertReturning(statement, survey.id); !done.ok()) return done;
    }
    for (const RecordedFolder& folder : survey.folders) {
      std::int64_t folderId = 0;
      {
        Using statement(insertFolder_);
        statement->bind(1, survey.id)
            .bind(2, folder.caption)
            .bind(3, folder.location)
            .bind(4, Stored(folder.bytes))
            .bind(5, Stored(folder.files))
            .bind(6, Stored(folder.directories))
            .bind(7, Stored(folder.onlineOnlyBytes))
            .bind(8, Stored(folder.unreadable));
        if (StoreStatus done = insertReturning(statement, folderId); !done.ok()) return done;
      }
      for (const RecordedDirectory& directory : folder.largeDirectories) {
        Using statement(insertDirectory_);
        statement->bind(1, folderId).bind(2, directory.path).bind(3, Stored(directory.bytes));
        if (const int code = statement->step(); code != SQLITE_DONE) return fail(code);
      }
      // Thinning runs after the folder's directories are in, so the new recording is among those
      // RecordingsToThin weighs.
      if (StoreStatus thinned = thin(survey, folder.caption); !thinned.ok()) return thinned;
    }
    return {};
  }

  // Gathers the id and time of each earlier folder row of this computer, measure and caption that
  // still keeps directories, then, for each id RecordingsToThin returns, deletes its directories
  // and sets its directories_kept to 0.
  StoreStatus thin(const RecordedSurvey& survey, const std::string& caption) {
    std::vector<KeptRecording> kept;
    {
      Using query(keptRecordings_);
      query->bind(1, survey.computer).bind(2, MeasureName(survey.measure)).bind(3, caption);
      if (StoreStatus read = rows(query,
                                  [&] {
                                    kept.push_back({query->integer(0), query->integer(1)});
                                  });
          !read.ok())
        return read;
    }
    for (const std::int64_t folder : RecordingsToThin(std::move(kept))) {
      for (Statement* statement : {&thinDirectories_, &thinFolder_}) {
        Using change(*statement);
        change->bind(1, folder);
        if (const int code = change->step(); code != SQLITE_DONE) return fail(code);
      }
    }
    return {};
  }

  std::string path_;
  sqlite::Database db_;
  Statement insertSurvey_, insertFolder_, insertDirectory_, keptRecordings_, thinDirectories_,
      thinFolder_, computers_, captions_, history_, latest_, directories_;
};

// Maps the platform's folder-creation error numbers to words; any other number is shown as it is.
std::string FolderFailure(platform::FileErrorCode error) {
  switch (error) {
    case 3:
      return "the path is not valid";
    case 5:
      return "access denied";
    case 101:
      return "the disk is full";
    default:
      return "system error " + std::to_string(error);
  }
}

// Makes the folders above `path` that are missing, outermost first.
StoreStatus MakeFolders(platform::Platform& platform, const std::string& path) {
  // Windows takes either slash between folders.
  const std::string_view delimiters = platform.pathStyle().delimiter == '\\' ? "\\/" : "/";
  // Walks up from the last delimiter. For "/a/b/store.db" with "/a" present, "/a/b" is missing and
  // kept, then "/a" is a directory and stops the walk; a delimiter at position 0 ends it at the
  // root.
  std::vector<std::string> missing;
  for (std::size_t end = path.find_last_of(delimiters); end != std::string::npos && end != 0;
       end = path.find_last_of(delimiters, end - 1)) {
    const std::string folder = path.substr(0, end);
    // "C:" is a drive, not a folder to make.
    if (folder.size() == 2 && folder[1] == ':') break;
    const platform::FileKind kind = platform.fileKind(folder);
    if (kind == platform::FileKind::Directory) break;
    if (kind != platform::FileKind::Missing && kind != platform::FileKind::Link)
      return {"the folder " + folder + " of the history store " + path +
              " cannot be made: a file of that name is in the way"};
    // A link is not made or replaced; the walk stops there and creation proceeds below it.
    if (kind == platform::FileKind::Link) break;  // a link to a folder is followed
    missing.push_back(folder);
  }
  // Created outermost first, so each parent exists before its child. A folder that already exists
  // by the time it is made is not a failure.
  for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder)
    if (const platform::FileErrorCode error = platform.createDirectory(*folder);
        error != 0 && error != platform::kFileExists)
      return {"the folder " + *folder + " of the history store " + path +
              " cannot be made: " + FolderFailure(error)};
  return {};
}

}  // namespace

std::unique_ptr<SurveyStore> OpenSqliteStore(platform::Platform& platform, const std::string& path,
                                             StoreUse use, StoreStatus& status,
                                             const SqliteOptions& options) {
  status = {};
  // A missing file when only reading returns no store with an ok status: there is nothing to read,
  // and nothing is created.
  switch (platform.fileKind(path)) {
    case platform::FileKind::Missing:
      if (use == StoreUse::Read) return nullptr;
      if (StoreStatus made = MakeFolders(platform, path); !made.ok()) {
        status = made;
        return nullptr;
      }
      break;
    case platform::FileKind::File:
      break;
    // Refused here as well as by SQLITE_OPEN_NOFOLLOW below, which makes SQLite refuse a link in
    // the path.
    case platform::FileKind::Link:
      status = {path + " is a symbolic link; the history store is kept only in a file of its own"};
      return nullptr;
    case platform::FileKind::Directory:
      status = {path + " is a folder, not a history store"};
      return nullptr;
    case platform::FileKind::Other:
      status = {path + " is not a regular file (a device, FIFO or socket)"};
      return nullptr;
  }
  // SQLite names files in UTF-8 on every system.
  sqlite3* handle = nullptr;
  // Only recording may create the file; extended codes are requested and masked back by Explain.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_EXRESCODE |
                    (use == StoreUse::Record ? SQLITE_OPEN_CREATE : 0);
  const int opened = sqlite3_open_v2(path.c_str(), &handle, flags,
                                     options.vfs.empty() ? nullptr : options.vfs.c_str());
  // Wrapped before the code is checked, since SQLite can hand back a connection even when opening
  // fails, and that connection must still be closed.
  sqlite::Database db(handle);
  if (opened != SQLITE_OK) {
    status = {path + " " + Explain(opened, db.get())};
    return nullptr;
  }
  auto store = std::make_unique<SqliteStore>(path, std::move(db));
  // The store now owns the connection; `raw` only borrows it for setting the busy timeout.
  sqlite3* raw = handle;
  if (int code = sqlite3_busy_timeout(raw, options.busyMilliseconds); code != SQLITE_OK) {
    status = store->fail(code);
    return nullptr;
  }
  // Nothing is written, not even the journal's mode, before the file is known to be a store of
  // ours that this program can read.
  if (status = store->check(); !status.ok()) return nullptr;
  // The log makes a reader never wait for a writer, and a kill mid-write lose only that write;
  // syncing at checkpoints alone is what the log allows without risking the database.
  std::vector<std::string> settings{"PRAGMA foreign_keys = ON"};
  if (use == StoreUse::Record) settings.push_back("PRAGMA synchronous = NORMAL");
  // max_page_count caps how many pages the file may grow to; writes beyond that fail, and Explain
  // reports them as a full disk.
  if (options.pageLimit)
    settings.push_back("PRAGMA max_page_count = " + std::to_string(*options.pageLimit));
  for (const std::string& setting : settings)
    if (status = store->execute(setting); !status.ok()) return nullptr;
  // Reading leaves the journal mode as it is, so opening to read writes nothing.
  if (use == StoreUse::Record) {
    if (status = store->switchToLog(options.busyMilliseconds); !status.ok()) return nullptr;
  }
  // Settings and the log come before migration so the migration itself runs under them; statements
  // are prepared last, once the tables exist.
  if (status = store->migrate(); !status.ok()) return nullptr;
  if (status = store->prepare(); !status.ok()) return nullptr;
  return store;
}

}  // namespace tarnwick::history
