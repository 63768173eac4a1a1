// The history store through the command line: what is recorded, the three ways of asking it back,
// and a store that cannot be used, which never harms the survey.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "cli/commands.h"
#include "history/sqlite_store.h"
#include "platform/fake/fake_platform.h"
#include "tests/support/temp_folder.h"

namespace tarnwick::cli {
namespace {

using platform::FakeNode;
using platform::FakePlatform;
using ::testing::HasSubstr;
using ::testing::Not;

// A missing file yields an empty string, which lets a test compare the store before and after even
// when no store was made.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Temp at /srv/temp, whose tree a test changes between surveys; the store in a folder of its own.
class HistoryCliTest : public ::testing::Test {
 protected:
  // Temp holds 10 + 2000 + 500 = 2510 bytes, which the survey shows as 2.45 KB (2510 / 1024).
  HistoryCliTest() {
    temp.files = {{"b", 10}};
    temp.children["cache"].files = {{"c", 2000}};
    temp.children["logs"].files = {{"l", 500}};
    setTree();
    fake->environment["TMP"] = "/srv/temp";
    fake->computer = "DESK-7";
    fake->environment["USER"] = "alice";
    // Each run records into and reads from the store in this test's own temporary folder.
    fake->environment["TARNWICK_HISTORY"] = store;
  }
  ~HistoryCliTest() override { std::filesystem::remove_all(folder); }

  // The fake gets a copy of temp, so changes a test makes to temp reach the survey only after
  // setTree runs again.
  void setTree() {
    fake->tree = FakeNode{};
    fake->tree->children["srv"].children["temp"] = temp;
    fake->treeRoot = "";
  }

  // Each run starts with empty streams, so a test sees only that run's output.
  int run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    Context context{*fake, out, err};
    // Without recordsHistory the runs would write nothing to the store.
    context.recordsHistory = true;
    nowForRun = now;
    // The lambda captures nothing and reads the static nowForRun, set from now just above, so each
    // run sees the time the test had set when run began.
    context.now = [] { return nowForRun; };
    return cli::Run(context, args);
  }

  // The store is opened read-only through the real system platform, because the file lies on the
  // real disk, not in the fake tree; a store that cannot be opened counts as 0 points.
  std::size_t recorded(const std::string& caption = "Temp") {
    history::StoreStatus status;
    auto opened = history::OpenSqliteStore(*system, store, history::StoreUse::Read, status);
    EXPECT_TRUE(status.ok()) << status.error;
    if (!opened) return 0;
    std::vector<history::FolderPoint> points;
    // Points are looked up by the fixture's computer and the folder's caption, with no time limit.
    EXPECT_TRUE(opened->folderHistory({"DESK-7", caption, {}}, std::nullopt, points).ok());
    return points.size();
  }

  static inline std::chrono::system_clock::time_point nowForRun;
  std::chrono::system_clock::time_point now =
      std::chrono::sys_days{std::chrono::year{2026} / 12 / 1} + std::chrono::hours{9};
  FakeNode temp;
  std::unique_ptr<FakePlatform> fake = FakePlatform::Posix();
  // Used only by recorded() to read the store file from the real disk.
  std::unique_ptr<platform::Platform> system = platform::makeSystemPlatform();
  std::string folder = testing::MakeTemporaryFolder("tarnwick-history-cli-");
  std::string store = folder + "/history.sqlite3";
  std::ostringstream out, err;
  std::atomic<bool> stop{false};
};

TEST_F(HistoryCliTest, ATreeChangedBetweenTwoSurveysShowsWhereItGrew) {
  ASSERT_EQ(run({"survey", "Temp"}), ExitSuccess) << err.str();
  // Cache grows by 1,000,000 bytes and logs empties, so Temp becomes 10 + 1,002,000 = 1,002,010
  // bytes (978.53 KB), a change of 999,500 bytes (+976.07 KB).
  temp.children["cache"].files["new"] = 1000000;
  temp.children["logs"].files.clear();
  setTree();
  // The second survey falls a week later, at 2026-12-08 09:00.
  now += std::chrono::days{7};
  ASSERT_EQ(run({"survey", "Temp", "--since", "last"}), ExitSuccess) << err.str();
  EXPECT_THAT(out.str(), HasSubstr("Temp    /srv/temp  978.53 KB  +976.07 KB"));
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(recorded(), 2u);

  ASSERT_EQ(run({"history", "temp"}), ExitSuccess) << err.str();
  EXPECT_EQ(out.str(),
            "Folder  Surveyed (UTC)              Size       Change\n"
            "Temp    2026-12-01T09:00:00Z        2.45 KB\n"
            "        2026-12-08T09:00:00Z        978.53 KB  +976.07 KB\n"
            "        since 2026-12-01T09:00:00Z             +976.07 KB\n");

  // A span of 3d counts back from now, 2026-12-08, to 2026-12-05; only the later survey falls
  // inside it, yet the change is taken from the survey before the span.
  ASSERT_EQ(run({"history", "--json", "--since", "3d"}), ExitSuccess) << err.str();
  EXPECT_THAT(out.str(), HasSubstr("\"since\": \"2026-12-05T09:00:00Z\""));
  EXPECT_THAT(out.str(), HasSubstr("{\"time\": \"2026-12-08T09:00:00Z\", \"location\": "
                                   "\"/srv/temp\", \"bytes\": 1002010,"));
  EXPECT_THAT(out.str(), Not(HasSubstr("2026-12-01T09:00:00Z\", \"location")));
  // The change over the period counts from the survey before it.
  EXPECT_THAT(out.str(), HasSubstr("\"change\": {\"since\": \"2026-12-01T09:00:00Z\", \"bytes\": "
                                   "999500"));

  // With --grew each directory is compared too: cache goes from 2000 to 1,002,000 bytes, +976.56
  // KB.
  ASSERT_EQ(run({"history", "Temp", "--grew"}), ExitSuccess) << err.str();
  EXPECT_EQ(out.str(),
            "From 2026-12-01T09:00:00Z to 2026-12-08T09:00:00Z (UTC):\n"
            "Directory          Before     After             Change\n"
            "Temp (the folder)  2.45 KB    978.53 KB         +976.07 KB\n"
            "cache              1.95 KB    978.52 KB         +976.56 KB\n"
            "logs               500 bytes  under 1002 bytes  -500 bytes\n");
  ASSERT_EQ(run({"history", "Temp", "--grew", "--json"}), ExitSuccess) << err.str();
  EXPECT_THAT(out.str(), HasSubstr("{\"path\": \"cache\", \"before\": 2000, \"after\": 1002000, "
                                   "\"change\": 1000000}"));
  // Logs was emptied: no longer a thousandth of the folder, so not recorded after.
  EXPECT_THAT(
      out.str(),
      HasSubstr("{\"path\": \"logs\", \"before\": 500, \"after\": null, \"change\": -500}"));
}

TEST_F(HistoryCliTest, OnlyFinishedSurveysOfFoldersAreRecorded) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string history;  // TARNWICK_HISTORY
    std::size_t recorded;
  } cases[] = {
      {"a survey", {"survey", "Temp"}, "", 1},
      {"a survey as JSON", {"survey", "Temp", "--json"}, "", 1},
      {"skipped by its option", {"survey", "Temp", "--no-history"}, "", 0},
      {"turned off", {"survey", "Temp"}, "off", 0},
      {"a directory's size", {"size", "/srv/temp"}, "", 0},
      {"a usage error", {"survey", "Temp", "--since", "yesterday"}, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without a store, so the count it finds is its own.
    std::filesystem::remove(store);
    // An empty history field means the test's store; "off" turns recording off.
    fake->environment["TARNWICK_HISTORY"] = c.history.empty() ? store : c.history;
    run(c.args);
    EXPECT_EQ(recorded(), c.recorded);
  }
}

TEST_F(HistoryCliTest, AStoppedSurveyIsNotRecorded) {
  // The stop flag is raised while the folder is being listed, so the survey is cut off part way.
  fake->onList = [this](const std::string&) { stop = true; };
  out.str("");
  err.str("");
  Context context{*fake, out, err};
  context.recordsHistory = true;
  context.stop = &stop;
  EXPECT_EQ(cli::Run(context, {"survey", "Temp"}), ExitStopped);
  EXPECT_EQ(recorded(), 0u);
}

TEST_F(HistoryCliTest, SinceComparesWithTheLatestSurveyThenMeasuredTheSameWay) {
  const auto day = std::chrono::days{1};
  // The temp total is these bytes plus 2500; surveys fall on 2026-12-01, 12-02 and 12-03 at 09:00,
  // and the differences below come only from file b.
  for (std::uint64_t bytes : {100u, 200u, 300u}) {
    temp.files["b"] = bytes;
    setTree();
    ASSERT_EQ(run({"survey", "Temp"}), ExitSuccess);
    now += day;
  }
  // A survey of another measure in between changes nothing of the comparison.
  ASSERT_EQ(run({"survey", "Temp", "--disk-usage"}), ExitSuccess);
  temp.files["b"] = 1000;
  setTree();
  now += day;
  const struct {
    const char* since;
    const char* change;
  } cases[] = {
      {"last", "+700 bytes"},        // against 300
      {"3d", "+800 bytes"},          // 2026-12-02T09:00: against 200
      {"2026-12-02", "+900 bytes"},  // midnight: against 100
      {"2026-11-30", "new"},         // nothing recorded then
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.since);
    // --no-history keeps these comparison runs out of the store, so each case compares against the
    // same four surveys.
    ASSERT_EQ(run({"survey", "Temp", "--no-history", "--since", c.since}), ExitSuccess)
        << err.str();
    EXPECT_THAT(out.str(), HasSubstr(std::string("Temp    /srv/temp  ")));
    EXPECT_THAT(out.str(), HasSubstr(c.change));
  }
}

TEST_F(HistoryCliTest, AStoreThatCannotBeUsedNeverHarmsTheSurvey) {
  const struct {
    const char* name;
    std::function<std::string()> place;  // makes the bad store, returns TARNWICK_HISTORY
    const char* told;
    bool readable = false;  // reading finds nothing recorded instead
  } cases[] = {
      {"not a database",
       [this] {
         // 5000 bytes of 'n' are not a database; the check at the end proves the file is never
         // overwritten.
         std::ofstream(store) << std::string(5000, 'n');
         return store;
       },
       " is not a Tarnwick history store; it was left as it is"},
      {"a folder that cannot be made",
       [this] {
         // A plain file sits where the store's folder would have to be created.
         std::ofstream(folder + "/plain") << "x";
         return folder + "/plain/tarnwick/history.sqlite3";
       },
       " cannot be made: a file of that name is in the way", true},
#ifdef TARNWICK_HAVE_POSTGRESQL
      {"a server this program cannot reach",
       [] { return std::string("postgres:///x?host=/nonexistent"); },
       "the PostgreSQL server /nonexistent:5432, database x could not be reached"},
#else
      {"a server this program cannot reach", [] { return std::string("postgres://db/x"); },
       "but this Tarnwick was built without PostgreSQL"},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh, empty folder.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string place = c.place();
    fake->environment["TARNWICK_HISTORY"] = place;
    // The store's contents before any run, or an empty string when none exists.
    const std::string before = ReadWhole(store);

    // Whatever is wrong with the store, the survey still succeeds and only warns.
    EXPECT_EQ(run({"survey", "Temp"}), ExitSuccess);
    EXPECT_THAT(out.str(), HasSubstr("Temp    /srv/temp  2.45 KB"));
    EXPECT_THAT(err.str(), HasSubstr("tarnwick-cli: the survey was not recorded: "));
    EXPECT_THAT(err.str(), HasSubstr(c.told));

    EXPECT_EQ(run({"survey", "Temp", "--json", "--since", "last"}), ExitSuccess);
    EXPECT_THAT(out.str(), HasSubstr("\"bytes\": 2510"));
    // A store that cannot be made behaves like an empty one when read: the folder shows as new and
    // history finds nothing.
    if (c.readable) {
      EXPECT_THAT(out.str(), HasSubstr("\"state\": \"new\""));
      EXPECT_EQ(run({"history"}), ExitSuccess);
      EXPECT_EQ(out.str(), "No survey recorded.\n");
      continue;
    }
    EXPECT_THAT(err.str(), HasSubstr("tarnwick-cli: --since: "));

    // For the other stores, asking history fails with ExitStoreFailed and names the problem.
    EXPECT_EQ(run({"history"}), ExitStoreFailed);
    EXPECT_EQ(out.str(), "");
    EXPECT_THAT(err.str(), HasSubstr("tarnwick-cli history: "));
    EXPECT_THAT(err.str(), HasSubstr(c.told));
    EXPECT_TRUE(ReadWhole(store) == before) << "the file was changed";
  }
}

TEST_F(HistoryCliTest, HistoryAnswersPlainlyWhereNothingIsRecorded) {
  EXPECT_EQ(run({"history"}), ExitSuccess);
  EXPECT_EQ(out.str(), "No survey recorded.\n");
  // Asking about history creates no store.
  EXPECT_FALSE(std::filesystem::exists(store));
  EXPECT_EQ(run({"history", "Temp", "--grew"}), ExitStoreFailed);
  EXPECT_THAT(err.str(), HasSubstr("nothing is recorded yet in " + store));
  ASSERT_EQ(run({"survey", "Temp"}), ExitSuccess);
  // One recorded survey cannot show growth, which gives ExitNotADirectory.
  EXPECT_EQ(run({"history", "Temp", "--grew"}), ExitNotADirectory);
  EXPECT_THAT(err.str(), HasSubstr("fewer than two surveys of \"Temp\""));
}

TEST_F(HistoryCliTest, UsageErrorsSayWhatToGive) {
  const struct {
    std::vector<std::string> args;
    const char* told;
  } cases[] = {
      {{"history", "--since", "soon"}, "--since soon: give a span (7d, 4w, 3m, 1y)"},
      {{"history", "--since", "last"}, "--since last: give a span"},
      {{"history", "--grew"}, "--grew asks about one folder; name it"},
      {{"history", "Temp", "Profile", "--grew"}, "--grew asks about one folder"},
      {{"history", "Nowhere"}, "unknown folder \"Nowhere\""},
      {{"survey", "Temp", "--since", "last", "--compare", "x.json"},
       "--compare and --since both give the change; give one"},
      {{"survey", "Temp", "--since", "7x"}, "--since 7x: give \"last\", a span"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    EXPECT_EQ(run(c.args), ExitUsage);
    EXPECT_THAT(err.str(), HasSubstr(c.told));
  }
  // No usage error creates the store.
  EXPECT_FALSE(std::filesystem::exists(store));
}

}  // namespace
}  // namespace tarnwick::cli
