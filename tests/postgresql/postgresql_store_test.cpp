// The history store's server engine against a real PostgreSQL server: the same answers as the
// embedded store, the same schema, and its failures told naming the server.
#include <libpq-fe.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "history/open_store.h"
#include "history/postgresql/store.h"
#include "history/thinning.h"
#include "tests/history/store_fixture.h"
#include "tests/support/postgres_cluster.h"

namespace tarnwick::history {
namespace {

using ::testing::HasSubstr;

// Survey times below are built as offsets from this value in steps of kDay seconds.
constexpr UtcSeconds kMonday = 1796428800;  // 2026-12-07 00:00 UTC
constexpr UtcSeconds kDay = 86400;

// A function-local static, so one server is started on first use and shared by every test in the
// file, which each take a fresh database in SetUp.
testing::PostgresCluster& Cluster() {
  static testing::PostgresCluster cluster;
  return cluster;
}

class PostgresStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // When no server could be started, the test is skipped with the reason instead of failing.
    if (!Cluster().running()) GTEST_SKIP() << Cluster().whyNot();
    uri = Cluster().uri(Cluster().newDatabase());
  }

  std::unique_ptr<SurveyStore> open() {
    StoreStatus status;
    auto store = OpenPostgresStore(uri, StoreUse::Record, status);
    EXPECT_TRUE(status.ok()) << status.error;
    // An ASSERT cannot return a value here, so a failed open throws, and gtest reports that as a
    // failure of the test.
    if (!store) throw std::runtime_error("no store");
    return store;
  }

  // Runs SQL behind the store's back, as another program would.
  void sql(const std::string& text) {
    // Uses a connection of its own, separate from the store's, so the store sees the change as
    // another program's.
    PGconn* connection = PQconnectdb(uri.c_str());
    PGresult* result = PQexec(connection, text.c_str());
    EXPECT_TRUE(PQresultStatus(result) == PGRES_COMMAND_OK ||
                PQresultStatus(result) == PGRES_TUPLES_OK)
        << PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
  }

  std::string uri;
};

TEST_F(PostgresStoreTest, RecordsSurveysAndAnswersAsTheEmbeddedStoreDoes) {
  auto store = open();
  RecordedSurvey first = testing::SurveyAt(kMonday, 1000);
  RecordedSurvey second = testing::SurveyAt(kMonday + kDay, 3000);
  RecordedSurvey elsewhere = testing::SurveyAt(kMonday, 7, "PC2");
  RecordedSurvey onDisk = testing::SurveyAt(kMonday, 4096);
  onDisk.measure.diskUsage = true;
  // Bytes no UTF-8 text holds, as a Linux path may: kept as the JSON documents keep them.
  second.folders[1].location = "/home/al\xE9ice";
  // The largest unsigned value, 18446744073709551615, is read back at 508 as INT64_MAX,
  // 9223372036854775807, so byte counts are capped to the signed 64-bit range.
  second.folders[0].bytes = ~std::uint64_t{0};
  for (RecordedSurvey* survey : {&first, &second, &elsewhere, &onDisk})
    ASSERT_TRUE(store->record(*survey).ok());
  EXPECT_NE(first.id, second.id);

  std::vector<FolderPoint> points;
  ASSERT_TRUE(store->folderHistory({"PC1", "Temp", {}}, std::nullopt, points).ok());
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0], (FolderPoint{first.id, kMonday, "/tmp", 1000, 3, 2, 0, 0, true}));
  EXPECT_EQ(points[1].bytes, static_cast<std::uint64_t>(INT64_MAX));
  // The time bound keeps only points at or after it: kMonday + 1 drops the first survey and keeps
  // the second, at kMonday + kDay.
  ASSERT_TRUE(store->folderHistory({"PC1", "Profile", {}}, kMonday + 1, points).ok());
  ASSERT_EQ(points.size(), 1u);
  // The byte that is not valid UTF-8 comes back replaced, so the read location differs from the
  // recorded one.
  EXPECT_EQ(points[0].location, "/home/al\xEF\xBF\xBDice");

  std::vector<RecordedDirectory> directories;
  ASSERT_TRUE(store->largeDirectories(first.id, "Temp", directories).ok());
  EXPECT_EQ(directories, (std::vector<RecordedDirectory>{{"cache", 500}, {"cache/big", 250}}));

  std::vector<std::string> names;
  ASSERT_TRUE(store->computers(names).ok());
  EXPECT_EQ(names, (std::vector<std::string>{"PC1", "PC2"}));
  ASSERT_TRUE(store->captions("PC1", Measure{true, false}, names).ok());
  // Sorted before comparing, because the test does not rely on the order the captions come back
  // in.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Profile", "Temp"}));

  // latestAtOrBefore gives survey 0 when nothing is at or before the time, and the measure and
  // computer in the key each pick separate series.
  const struct {
    const char* name;
    FolderKey folder;
    UtcSeconds time;
    std::int64_t expected;
  } cases[] = {
      {"before the first", {"PC1", "Temp", {}}, kMonday - 1, 0},
      {"at the first", {"PC1", "Temp", {}}, kMonday, first.id},
      {"after the last", {"PC1", "Temp", {}}, kMonday + 9 * kDay, second.id},
      {"measured otherwise", {"PC1", "Temp", {true, false}}, kMonday + kDay, onDisk.id},
      {"another computer", {"PC2", "Temp", {}}, kMonday + kDay, elsewhere.id},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<FolderPoint> found;
    ASSERT_TRUE(store->latestAtOrBefore(c.folder, c.time, found).ok());
    EXPECT_EQ(found ? found->survey : 0, c.expected);
  }
}

TEST_F(PostgresStoreTest, ThinsOlderDirectoriesAndKeepsEveryTotal) {
  auto store = open();
  // Three more recordings than are kept in full, so exactly the three oldest must lose their large
  // directories while every total remains.
  const int count = static_cast<int>(KeptRecentRecordings) + 3;
  std::vector<std::int64_t> ids;
  for (int i = 0; i < count; ++i) {
    // Surveys one hour apart, all five days before kMonday, so they order by time in the order
    // they are made.
    RecordedSurvey survey = testing::SurveyAt(kMonday - 5 * kDay + i * 3600, 100 + i);
    ASSERT_TRUE(store->record(survey).ok());
    ids.push_back(survey.id);
  }
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    std::vector<RecordedDirectory> directories;
    ASSERT_TRUE(store->largeDirectories(ids[i], "Temp", directories).ok());
    EXPECT_EQ(directories.empty(), i < count - static_cast<int>(KeptRecentRecordings));
  }
}

// Two collectors loading the same surveys at once record each once.
TEST_F(PostgresStoreTest, ImportersAtOnceRecordASurveyOnce) {
  std::vector<RecordedSurvey> batch;
  for (int i = 0; i < 200; ++i) batch.push_back(testing::SurveyAt(kMonday + i, i, "PC7"));
  // Two stores open two separate connections, so the imports really run at once on the server.
  auto a = open(), b = open();
  std::size_t addedA = 0, addedB = 0;
  std::vector<RecordedSurvey> copyA = batch, copyB = batch;
  std::thread first([&] { EXPECT_TRUE(a->importSurveys(copyA, addedA).ok()); });
  std::thread second([&] { EXPECT_TRUE(b->importSurveys(copyB, addedB).ok()); });
  first.join();
  second.join();
  // Every survey counted by exactly one importer sums to 200; a survey added by both would push it
  // above.
  EXPECT_EQ(addedA + addedB, batch.size());
  std::vector<FolderPoint> points;
  ASSERT_TRUE(a->folderHistory({"PC7", "Temp", {}}, std::nullopt, points).ok());
  EXPECT_EQ(points.size(), batch.size());
}

TEST_F(PostgresStoreTest, WhatItCannotUseIsToldNamingTheServerAndLeftAsItWas) {
  const std::string host = uri.substr(uri.find("host=") + 5, uri.find('&') - uri.find("host=") - 5);
  StoreStatus status;
  EXPECT_FALSE(OpenPostgresStore("postgresql:///no_such_database?host=" + host + "&user=tarnwick",
                                 StoreUse::Record, status));
  EXPECT_THAT(status.error, HasSubstr("the PostgreSQL server " + host));
  EXPECT_THAT(status.error, HasSubstr("could not be reached"));

  EXPECT_FALSE(
      OpenPostgresStore("postgresql:///x?host=/nonexistent/socket", StoreUse::Record, status));
  EXPECT_THAT(status.error, HasSubstr("/nonexistent/socket"));

  // A table of another program makes the database not empty, so the store refuses it; dropping it
  // lets open() at 595 create the schema.
  sql("CREATE TABLE invoices (id integer)");
  EXPECT_FALSE(OpenPostgresStore(uri, StoreUse::Record, status));
  EXPECT_THAT(status.error, HasSubstr("holds tables but no Tarnwick history store"));
  sql("DROP TABLE invoices");

  open();
  // Only after open() has created schema_version can this row claim a version above the one this
  // build knows.
  sql("INSERT INTO schema_version (version) VALUES (99)");
  EXPECT_FALSE(OpenPostgresStore(uri, StoreUse::Record, status));
  EXPECT_THAT(status.error, HasSubstr("newer Tarnwick (its schema is version 99"));
}

// TARNWICK_HISTORY chooses the server by its address; the address is never a file's name.
TEST_F(PostgresStoreTest, TheStoreLocationRoutesAConnectionUriToTheServer) {
  auto system = platform::makeSystemPlatform();
  // The same URI passed as a store location must be sent to the PostgreSQL engine and not opened
  // as a file path.
  OpenedStore opened = OpenSurveyStoreAt(*system, uri, StoreUse::Record);
  ASSERT_TRUE(opened.store) << opened.status.error;
  EXPECT_THAT(opened.store->name(), HasSubstr("the PostgreSQL server"));
}

}  // namespace
}  // namespace tarnwick::history
