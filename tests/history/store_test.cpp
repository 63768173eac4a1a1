/*
 * Checks the SQLite survey store from outside: recording surveys and reading back folder
 * histories, large directories, computers, captions and the latest survey at or before a time. It
 * also covers thinning of older directory lists, how bad, read-only, full or blocked store files
 * are reported without being changed, where the store is placed from the environment, and the
 * parsing of time text and measure names. StoreTest cases get a recording store from the fixture's
 * open() in a temporary folder. Sql, ReadWhole and WriteWhole reach the file directly, to prepare
 * damage beforehand or to check afterwards that the file was left untouched.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "history/open_store.h"
#include "history/schema.h"
#include "history/thinning.h"
#include "history/time_text.h"
#include "platform/fake/fake_platform.h"
#include "tests/history/store_fixture.h"

namespace tarnwick::testing {
namespace {

using history::FolderKey;
using history::FolderPoint;
using history::Measure;
using history::RecordedDirectory;
using history::StoreUse;

constexpr history::UtcSeconds kDay = 86400;
constexpr history::UtcSeconds kMonday = 1796860800;  // 2026-12-10T00:00:00Z

// A directory reads as a fixed marker, so a before-and-after comparison still works when a folder
// sits at the store's name; a file that cannot be opened reads as empty.
std::string ReadWhole(const std::string& path) {
  if (std::filesystem::is_directory(path)) return "a folder";
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Truncates and writes in binary, so bytes taken from ReadWhole go back exactly as they were.
void WriteWhole(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on the file behind the store's back, as another program would.
void Sql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  // An ASSERT here returns only from Sql, not from the calling test, though the failure is still
  // recorded.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Two PC1 surveys a day apart, one of PC2, and one of PC1 measured by disk usage, which stays out
// of the default-measure history, so Temp's history below has two points, not three.
TEST_F(StoreTest, RecordsSurveysAndAnswersForAFolder) {
  history::SurveyStore& store = open();
  history::RecordedSurvey first = SurveyAt(kMonday, 1000);
  history::RecordedSurvey second = SurveyAt(kMonday + kDay, 3000);
  history::RecordedSurvey elsewhere = SurveyAt(kMonday, 7, "PC2");
  history::RecordedSurvey onDisk = SurveyAt(kMonday, 4096);
  onDisk.measure.diskUsage = true;
  // record fills in each survey's id, which the expectations below compare against.
  for (history::RecordedSurvey* survey : {&first, &second, &elsewhere, &onDisk})
    ASSERT_TRUE(store.record(*survey).ok());
  EXPECT_NE(first.id, second.id);

  std::vector<FolderPoint> points;
  ASSERT_TRUE(store.folderHistory({"PC1", "Temp", {}}, std::nullopt, points).ok());
  ASSERT_EQ(points.size(), 2u);
  // The fields follow SurveyAt's Temp folder: path, bytes and its four counts, then true because
  // this survey's directories were not thinned.
  EXPECT_EQ(points[0], (FolderPoint{first.id, kMonday, "/tmp", 1000, 3, 2, 0, 0, true}));
  EXPECT_EQ(points[1].bytes, 3000u);
  // With a start of kMonday + 1 the first survey, at kMonday, falls outside, leaving only the
  // second.
  ASSERT_TRUE(store.folderHistory({"PC1", "Temp", {}}, kMonday + 1, points).ok());
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].survey, second.id);
  ASSERT_TRUE(store.folderHistory({"PC1", "Profile", {}}, std::nullopt, points).ok());
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0], (FolderPoint{first.id, kMonday, "/home/alice", 5000, 10, 4, 100, 1, true}));

  std::vector<RecordedDirectory> directories;
  // The second survey's Temp held 3000 bytes, so SurveyAt gave it directories of 3000 / 2 = 1500
  // and 3000 / 4 = 750.
  ASSERT_TRUE(store.largeDirectories(second.id, "Temp", directories).ok());
  EXPECT_EQ(directories, (std::vector<RecordedDirectory>{{"cache", 1500}, {"cache/big", 750}}));
  // A caption never recorded answers with an empty list and a good status, not an error.
  ASSERT_TRUE(store.largeDirectories(second.id, "Desktop", directories).ok());
  EXPECT_TRUE(directories.empty());

  std::vector<std::string> names;
  ASSERT_TRUE(store.computers(names).ok());
  EXPECT_EQ(names, (std::vector<std::string>{"PC1", "PC2"}));
  // Only the disk-usage survey was recorded with this measure, and it holds both folders; the
  // order is not relied on, hence the sort.
  ASSERT_TRUE(store.captions("PC1", Measure{true, false}, names).ok());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Profile", "Temp"}));

  const struct {
    const char* name;
    FolderKey folder;
    history::UtcSeconds time;
    std::int64_t expected;  // the survey found, 0 for none
  } cases[] = {
      {"before the first", {"PC1", "Temp", {}}, kMonday - 1, 0},
      {"at the first", {"PC1", "Temp", {}}, kMonday, first.id},
      {"between", {"PC1", "Temp", {}}, kMonday + kDay - 1, first.id},
      {"after the last", {"PC1", "Temp", {}}, kMonday + 9 * kDay, second.id},
      {"measured otherwise", {"PC1", "Temp", {true, false}}, kMonday + kDay, onDisk.id},
      {"links counted once: never", {"PC1", "Temp", {false, true}}, kMonday + kDay, 0},
      {"another computer", {"PC2", "Temp", {}}, kMonday + kDay, elsewhere.id},
      {"a folder not recorded", {"PC1", "Desktop", {}}, kMonday + kDay, 0},
  };
  // For example "between" asks at one second before the second survey, so the first is found.
  // "Measured otherwise" finds onDisk because it is the only survey with that measure. No survey
  // has the links-once measure, so none is found.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<FolderPoint> found;
    ASSERT_TRUE(store.latestAtOrBefore(c.folder, c.time, found).ok());
    EXPECT_EQ(found ? found->survey : 0, c.expected);
  }
}

// Both surveys share one second; the later one recorded is the latest and comes last in the
// history, so recording order breaks ties in time.
TEST_F(StoreTest, SurveysOfOneSecondComeInTheOrderRecorded) {
  history::SurveyStore& store = open();
  history::RecordedSurvey a = SurveyAt(kMonday, 1), b = SurveyAt(kMonday, 2);
  ASSERT_TRUE(store.record(a).ok());
  ASSERT_TRUE(store.record(b).ok());
  std::optional<FolderPoint> latest;
  ASSERT_TRUE(store.latestAtOrBefore({"PC1", "Temp", {}}, kMonday, latest).ok());
  EXPECT_EQ(latest->bytes, 2u);
  std::vector<FolderPoint> points;
  ASSERT_TRUE(store.folderHistory({"PC1", "Temp", {}}, std::nullopt, points).ok());
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[1].bytes, 2u);
}

// Reopening for reading after the recording store is closed shows the survey reached the file
// itself.
TEST_F(StoreTest, KeepsWhatItRecordedAcrossOpenings) {
  history::RecordedSurvey survey = SurveyAt(kMonday, 1234);
  ASSERT_TRUE(open().record(survey).ok());
  store_.reset();
  history::StoreStatus status;
  auto again = history::OpenSqliteStore(*system_, path(), StoreUse::Read, status);
  ASSERT_TRUE(again) << status.error;
  std::vector<FolderPoint> points;
  ASSERT_TRUE(again->folderHistory({"PC1", "Temp", {}}, std::nullopt, points).ok());
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].bytes, 1234u);
}

// The largest unsigned count, 2^64 - 1, does not fit a signed 64-bit value, so it is read back
// clamped to INT64_MAX.
TEST_F(StoreTest, ByteCountsBeyondTheSignedRangeAreKeptAsTheLargest) {
  history::SurveyStore& store = open();
  history::RecordedSurvey survey = SurveyAt(kMonday, ~std::uint64_t{0});
  ASSERT_TRUE(store.record(survey).ok());
  std::vector<FolderPoint> points;
  ASSERT_TRUE(store.folderHistory({"PC1", "Temp", {}}, std::nullopt, points).ok());
  EXPECT_EQ(points.at(0).bytes, static_cast<std::uint64_t>(INT64_MAX));
}

// Days 0 to 81 from kMonday less 81 days get ids 1 to 82, so id 82 falls on kMonday.
// RecordingsToThin returns the ids to thin, the folder field holding the id. The kept set is the
// rest.
TEST(Thinning, KeepsTheRecentAndTheLastOfEachMonth) {
  // Recordings one a day from 2026-09-20 to 2026-12-10, ids by day.
  std::vector<history::KeptRecording> recordings;
  const history::UtcSeconds start = kMonday - 81 * kDay;
  for (int day = 0; day <= 81; ++day) recordings.push_back({day + 1, start + day * kDay});
  const std::vector<std::int64_t> thinned = history::RecordingsToThin(recordings);
  std::set<std::int64_t> kept;
  for (const auto& recording : recordings)
    if (std::find(thinned.begin(), thinned.end(), recording.folder) == thinned.end())
      kept.insert(recording.folder);
  // The last ten days, and the 30 September, 31 October and 30 November.
  std::set<std::int64_t> expected{11, 42, 72};
  // The last ten recordings, ids 73 to 82, are kept whatever their month.
  for (int id = 73; id <= 82; ++id) expected.insert(id);
  EXPECT_EQ(kept, expected);
  EXPECT_TRUE(history::RecordingsToThin({}).empty());
}

// There are KeptRecentRecordings + 5 surveys. The first, 30 days earlier, is alone in its month
// and kept as its last. The others are an hour apart in one month, where only the last
// KeptRecentRecordings keep their directories. That leaves indexes 1 to 4 thinned.
TEST_F(StoreTest, ThinsOlderDirectoriesAndKeepsEveryTotal) {
  history::SurveyStore& store = open();
  const int count = static_cast<int>(history::KeptRecentRecordings) + 5;
  std::vector<std::int64_t> ids;
  for (int i = 0; i < count; ++i) {
    // All in one month but the first, the month before.
    history::RecordedSurvey survey =
        SurveyAt(kMonday - 9 * kDay + (i == 0 ? -30 * kDay : i * 3600), 100 + i);
    ASSERT_TRUE(store.record(survey).ok());
    ids.push_back(survey.id);
  }
  std::vector<FolderPoint> points;
  ASSERT_TRUE(store.folderHistory({"PC1", "Temp", {}}, std::nullopt, points).ok());
  ASSERT_EQ(points.size(), static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(points[i].bytes, static_cast<std::uint64_t>(100 + i));
    // With count - KeptRecentRecordings equal to 5, this is false exactly for indexes 1 to 4.
    const bool kept = i == 0 || i >= count - static_cast<int>(history::KeptRecentRecordings);
    EXPECT_EQ(points[i].hasDirectories, kept);
    std::vector<RecordedDirectory> directories;
    ASSERT_TRUE(store.largeDirectories(ids[i], "Temp", directories).ok());
    // Thinning drops directory lists but, as the bytes check above shows, never a folder's total.
    EXPECT_EQ(directories.empty(), !kept);
  }
}

// A file system layer that opens every file read-only, as a read-only disk or a file the user
// has locked would be, even for root.
sqlite3_vfs* ReadOnlyFileSystem() {
  // Copies the default file system layer and keeps the real one in pAppData. Its xOpen strips
  // write and create only from main database files, so journals still open as usual. The static
  // builds and registers it once per process, and registering with 0 keeps it from becoming the
  // default.
  static sqlite3_vfs vfs = [] {
    sqlite3_vfs copy = *sqlite3_vfs_find(nullptr);
    copy.zName = "tarnwick-read-only";
    copy.pAppData = sqlite3_vfs_find(nullptr);
    copy.xOpen = [](sqlite3_vfs* self, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
      auto* real = static_cast<sqlite3_vfs*>(self->pAppData);
      if (flags & SQLITE_OPEN_MAIN_DB) {
        flags &= ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        flags |= SQLITE_OPEN_READONLY;
      }
      return real->xOpen(real, name, file, flags, outFlags);
    };
    return copy;
  }();
  // Registration runs once; if it fails, null comes back, which the read-only case asserts
  // against.
  static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
  return registered ? &vfs : nullptr;
}

// Each case prepares a file at its own name and takes its bytes, then opens the store to record,
// and records a survey when the open succeeds. The error must begin with the store's path and
// contain the case's text, and the file's bytes must not change.
TEST_F(StoreTest, BadStoresAreToldByNameAndLeftAsTheyWere) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> prepare;
    const char* told;
    history::SqliteOptions options = {};
  };
  const std::string text(20000, 'x');
  const Case cases[] = {
      {"a text file", [&](const std::string& p) { WriteWhole(p, "my notes\n" + text); },
       "is not a Tarnwick history store; it was left as it is"},
      {"another program's database",
       [](const std::string& p) { Sql(p, "CREATE TABLE notes (body TEXT)"); },
       "is not a Tarnwick history store; it was left as it is"},
      {"a newer schema",
       [this](const std::string& p) {
         history::RecordedSurvey survey = SurveyAt(kMonday, 1);
         ASSERT_TRUE(open({}, p).record(survey).ok());
         store_.reset();
         // Changes the version behind the store's back, which the expected message then reports as
         // 99 against the 1 this code knows.
         Sql(p, "UPDATE schema_version SET version = 99");
       },
       "was written by a newer Tarnwick (its schema is version 99, this one knows up to 1)"},
      {"a damaged store",
       [this](const std::string& p) {
         history::RecordedSurvey survey = SurveyAt(kMonday, 1);
         ASSERT_TRUE(open({}, p).record(survey).ok());
         store_.reset();
         // SQLite's 100-byte file header survives and everything after it is overwritten with one
         // byte value, so the file still opens as a database but its content is damaged.
         std::string bytes = ReadWhole(p);
         // Over 200 bytes ensures a substantial part of the file is overwritten.
         ASSERT_GT(bytes.size(), 200u);
         for (std::size_t i = 100; i < bytes.size(); ++i) bytes[i] = '\x5a';
         WriteWhole(p, bytes);
       },
       "is damaged"},
      {"a read-only store",
       [this](const std::string& p) {
         history::RecordedSurvey survey = SurveyAt(kMonday, 1);
         ASSERT_TRUE(open({}, p).record(survey).ok());
         store_.reset();
         // Registers the read-only layer that this case's options name for the store to open
         // through.
         ASSERT_TRUE(ReadOnlyFileSystem());
       },
       "is read-only",
       {10000, std::nullopt, "tarnwick-read-only"}},
      {"a folder at its name", [](const std::string& p) { std::filesystem::create_directory(p); },
       "is a folder, not a history store"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string store = path(std::string(c.name) + ".sqlite3");
    c.prepare(store);
    // Taken after preparing, so the check covers only what opening and recording did.
    const std::string before = ReadWhole(store);
    history::StoreStatus status;
    auto opened = history::OpenSqliteStore(*system_, store, StoreUse::Record, status, c.options);
    if (opened) {
      // Some faults show only when the store is written.
      history::RecordedSurvey survey = SurveyAt(kMonday + kDay, 2);
      status = opened->record(survey);
      opened.reset();
    }
    // A position of 0 means the message starts with the store's path.
    EXPECT_EQ(status.error.find(store), 0u) << status.error;
    EXPECT_NE(status.error.find(c.told), std::string::npos) << status.error;
    EXPECT_TRUE(ReadWhole(store) == before) << "the file was changed";
  }
}

TEST_F(StoreTest, AFullDiskLosesOnlyTheSurveyInFlight) {
  // With these options the store runs out of room, which the loop below expects before 100 big
  // surveys.
  history::SurveyStore& store = open({10000, 24, {}});
  history::RecordedSurvey big = SurveyAt(kMonday, 1);
  // 2000 directories make each survey large, so the store fills within few recordings.
  for (int i = 0; i < 2000; ++i)
    big.folders[0].largeDirectories.push_back({"directory " + std::to_string(i), 1});
  int recorded = 0;
  history::StoreStatus status;
  for (; recorded < 100; ++recorded) {
    history::RecordedSurvey survey = big;
    // Each copy gets its own second, so every recorded survey is a distinct point.
    survey.time += recorded;
    if (status = store.record(survey); !status.ok()) break;
  }
  ASSERT_LT(recorded, 100);
  EXPECT_EQ(status.error, path() + " cannot grow: the disk is full (database or disk is full)");
  std::vector<FolderPoint> points;
  ASSERT_TRUE(store.folderHistory({"PC1", "Temp", {}}, std::nullopt, points).ok());
  // Points equal the successful recordings, so the survey that failed left nothing behind.
  EXPECT_EQ(points.size(), static_cast<std::size_t>(recorded));
  // A small survey still fits after the big one was undone.
  history::RecordedSurvey small = SurveyAt(kMonday + kDay, 5);
  EXPECT_TRUE(store.record(small).ok());
}

// Missing folders a/b/c are made for the store. A user's file named plain blocks the folder
// plain/tarnwick, and the error names that folder and the store while the file stays unchanged.
TEST_F(StoreTest, MakesItsFoldersAndTellsTheOneItCannotMake) {
  const std::string deep = path("a/b/c/history.sqlite3");
  history::StoreStatus status;
  EXPECT_TRUE(history::OpenSqliteStore(*system_, deep, StoreUse::Record, status)) << status.error;
  EXPECT_TRUE(std::filesystem::is_regular_file(deep));

  WriteWhole(path("plain"), "a file of the user's");
  const std::string blocked = path("plain/tarnwick/history.sqlite3");
  EXPECT_FALSE(history::OpenSqliteStore(*system_, blocked, StoreUse::Record, status));
  EXPECT_EQ(status.error, "the folder " + path("plain") + " of the history store " + blocked +
                              " cannot be made: a file of that name is in the way");
  EXPECT_EQ(ReadWhole(path("plain")), "a file of the user's");
}

// Reading where no store exists returns no store with a good status and makes no folder, so
// absence is not an error.
TEST_F(StoreTest, ReadingMakesNothingWhereNothingWasRecorded) {
  history::StoreStatus status;
  EXPECT_FALSE(
      history::OpenSqliteStore(*system_, path("none/history.sqlite3"), StoreUse::Read, status));
  EXPECT_TRUE(status.ok()) << status.error;
  EXPECT_FALSE(std::filesystem::exists(path("none")));
}

// TARNWICK_HISTORY of off turns history off even with HOME set, and any other value is taken as it
// is, path or server address. Empty counts as unset. Next comes an absolute XDG_DATA_HOME, then
// HOME/.local/share. On Windows only LOCALAPPDATA counts, and HOME is ignored.
TEST(StoreLocation, FollowsTheEnvironmentThenTheSystemsPlace) {
  struct Case {
    const char* name;
    bool windows;
    std::map<std::string, std::string> environment;
    history::StoreLocation expected;
  };
  const Case cases[] = {
      {"off", false, {{"TARNWICK_HISTORY", "off"}, {"HOME", "/home/a"}}, {true, "", ""}},
      {"a path", false, {{"TARNWICK_HISTORY", "/srv/h.db"}}, {false, "/srv/h.db", ""}},
      {"a server",
       false,
       {{"TARNWICK_HISTORY", "postgresql://db/t"}},
       {false, "postgresql://db/t", ""}},
      {"empty is unset",
       false,
       {{"TARNWICK_HISTORY", ""}, {"HOME", "/home/a"}},
       {false, "/home/a/.local/share/tarnwick/history.sqlite3", ""}},
      {"XDG_DATA_HOME",
       false,
       {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/a"}},
       {false, "/data/tarnwick/history.sqlite3", ""}},
      {"a relative XDG_DATA_HOME is ignored",
       false,
       {{"XDG_DATA_HOME", "data"}, {"HOME", "/home/a"}},
       {false, "/home/a/.local/share/tarnwick/history.sqlite3", ""}},
      {"no home",
       false,
       {},
       {false, "", "neither XDG_DATA_HOME nor HOME is set, so the history store has no place"}},
      {"Windows",
       true,
       {{"LOCALAPPDATA", "C:\\Users\\a\\AppData\\Local"}},
       {false, "C:\\Users\\a\\AppData\\Local\\Tarnwick\\history.sqlite3", ""}},
      {"Windows without LOCALAPPDATA",
       true,
       {{"HOME", "C:\\x"}},
       {false, "", "LOCALAPPDATA is not set, so the history store has no place"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fake platform sees only the case's environment, never the real one.
    auto system = c.windows ? platform::FakePlatform::Windows() : platform::FakePlatform::Posix();
    system->environment = c.environment;
    const history::StoreLocation location = history::ChooseStoreLocation(*system);
    EXPECT_EQ(location.off, c.expected.off);
    EXPECT_EQ(location.address, c.expected.address);
    EXPECT_EQ(location.error, c.expected.error);
  }
}

// A PostgreSQL address never reaches the file store: no store comes back, and it is not reported
// as missing.
TEST(StoreLocation, AServerIsToldAndNeverTakenForAFile) {
  auto system = platform::FakePlatform::Posix();
  const history::OpenedStore opened = history::OpenSurveyStoreAt(
      *system, "postgresql:///tarnwick?host=/nonexistent", StoreUse::Record);
  EXPECT_FALSE(opened.store);
  EXPECT_FALSE(opened.missing);
#ifdef TARNWICK_HAVE_POSTGRESQL
  // With the engine built the server is tried, and told by its place when it cannot be reached.
  EXPECT_EQ(opened.status.error.rfind("the PostgreSQL server /nonexistent", 0), 0u)
      << opened.status.error;
#else
  EXPECT_EQ(opened.status.error,
            "TARNWICK_HISTORY names a PostgreSQL server (postgresql://...), but this Tarnwick was "
            "built without PostgreSQL");
#endif
}

// Spans of days, weeks, months and years count back from now, with months and years by the
// calendar. The expected values come from ParseSince of a full timestamp with now at 0, which
// shows an absolute time ignores now. A bare date is midnight UTC, 9 days before kMonday. Bad
// days, hours, signs, units and empty text give nullopt.
TEST(TimeText, SinceReadsSpansAndDates) {
  const history::UtcSeconds now = kMonday + 3600;  // 2026-12-10T01:00:00Z
  const struct {
    const char* text;
    std::optional<history::UtcSeconds> expected;
  } cases[] = {
      {"7d", now - 7 * kDay},
      {"0d", now},
      {"4w", now - 28 * kDay},
      {"3m", *history::ParseSince("2026-09-10T01:00:00Z", 0)},
      {"1y", *history::ParseSince("2025-12-10T01:00:00Z", 0)},
      {"2026-12-01", kMonday - 9 * kDay},
      {"2026-12-10T01:00:00Z", now},
      {"2026-02-30", std::nullopt},
      {"d", std::nullopt},
      {"-3d", std::nullopt},
      {"3x", std::nullopt},
      {"2026-12-10T25:00:00Z", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(history::ParseSince(c.text, now), c.expected);
  }
  EXPECT_EQ(history::IsoUtc(now), "2026-12-10T01:00:00Z");
  // The same day of a shorter month is its last day.
  EXPECT_EQ(history::IsoUtc(*history::ParseSince("1m", *history::ParseSince("2026-03-31", 0))),
            "2026-02-28T00:00:00Z");
}

// Every one of the four measures reads back from its name, and an unknown name gives no measure.
TEST(Measure, NamesReadBack) {
  for (const bool diskUsage : {false, true})
    for (const bool once : {false, true}) {
      const Measure measure{diskUsage, once};
      EXPECT_EQ(history::MeasureFromName(history::MeasureName(measure)), measure);
    }
  EXPECT_EQ(history::MeasureName({true, true}), "disk-usage+links-once");
  EXPECT_FALSE(history::MeasureFromName("bytes"));
}

}  // namespace
}  // namespace tarnwick::testing
