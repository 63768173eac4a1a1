// The throw-away server itself: started for the tests, reached over its socket only, and gone
// afterwards.
#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/support/postgres_cluster.h"

namespace tarnwick::testing {
namespace {

TEST(PostgresCluster, TakesConnectionsOnItsSocketAndLeavesNothingBehind) {
  std::string folder;
  {
    PostgresCluster cluster;
    if (!cluster.running()) GTEST_SKIP() << cluster.whyNot();
    std::unique_ptr<PGconn, decltype(&PQfinish)> connection(PQconnectdb(cluster.uri().c_str()),
                                                            &PQfinish);
    ASSERT_EQ(PQstatus(connection.get()), CONNECTION_OK) << PQerrorMessage(connection.get());
    folder = PQhost(connection.get());
    EXPECT_TRUE(std::filesystem::exists(folder + "/.s.PGSQL.5432"));
    // No TCP port is opened: the tests of several builds at once never meet.
    std::unique_ptr<PGresult, decltype(&PQclear)> result(
        PQexec(connection.get(), "SHOW listen_addresses"), &PQclear);
    ASSERT_EQ(PQresultStatus(result.get()), PGRES_TUPLES_OK);
    EXPECT_STREQ(PQgetvalue(result.get(), 0, 0), "");
  }
  EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
}  // namespace tarnwick::testing
