// The fleet's collector and table from the command line, against each engine of the store: the
// embedded SQLite file and a real PostgreSQL server the tests start themselves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/commands.h"
#include "cli/json_reader.h"
#include "cli/survey_line.h"
#include "platform/fake/fake_platform.h"
#include "tests/support/temp_folder.h"
#ifdef TARNWICK_HAVE_POSTGRESQL
#include "tests/support/postgres_cluster.h"
#endif

namespace tarnwick::cli {
namespace {

using ::testing::HasSubstr;

// 2026-12-13 12:00:00 UTC, the moment the commands run at.
constexpr std::int64_t kNow = 1797163200;
// Seconds in a day; every survey time below is kNow less a whole number of days.
constexpr std::int64_t kDay = 86400;

// Passed to each Context so that windows and last_heard ages are worked out from kNow, not from
// the real clock.
std::chrono::system_clock::time_point Now() {
  return std::chrono::system_clock::time_point{std::chrono::seconds{kNow}};
}

// Builds one survey as a single line ending in "\n", so several calls can be joined into one log
// file.
std::string Line(const std::string& computer, std::int64_t time,
                 std::vector<std::pair<std::string, std::uint64_t>> folders,
                 bool diskUsage = false) {
  // Every folder gets the same location and fixed counts; only its caption and bytes differ.
  SurveyRecord survey{
      computer, UtcTimeText(std::chrono::system_clock::time_point{std::chrono::seconds{time}}),
      "1.0",    diskUsage,
      false,    {}};
  for (const auto& [caption, bytes] : folders)
    survey.folders.push_back({caption, bytes, "/somewhere", 1, 1, 0});
  return SurveyLine(survey) + "\n";
}

#ifdef TARNWICK_HAVE_POSTGRESQL
// A function-local static: the cluster is started only when a PostgreSQL case first calls it, and
// every later test shares it.
testing::PostgresCluster& Cluster() {
  static testing::PostgresCluster cluster;
  return cluster;
}
#endif

// The parameter names the engine; SQLite runs always, and PostgreSQL is skipped when it cannot
// run.
class FleetCommandTest : public ::testing::TestWithParam<std::string> {
 protected:
  // Each test gets a fresh folder, and the store under test is either a file in it or a new
  // database, so no test sees another's surveys.
  void SetUp() override {
    dir = testing::MakeTemporaryFolder("tarnwick-fleet-");
    if (GetParam() == "sqlite") {
      fake->environment["TARNWICK_HISTORY"] = dir + "/history.sqlite3";
      return;
    }
#ifdef TARNWICK_HAVE_POSTGRESQL
    if (!Cluster().running()) GTEST_SKIP() << Cluster().whyNot();
    fake->environment["TARNWICK_HISTORY"] = Cluster().uri(Cluster().newDatabase());
#else
    GTEST_SKIP() << "this build has no PostgreSQL engine (libpq was not found)";
#endif
  }
  // Removes the folder only; a database made by newDatabase is not dropped here.
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Parent folders are made first; binary mode keeps the "\r\n" endings of the reports exactly as
  // written.
  std::string write(const std::string& name, const std::string& text) {
    const std::string path = dir + "/" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Both streams are cleared, so each run's output is checked on its own.
  int run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    Context context{*fake, out, err};
    context.now = &Now;
    return cli::Run(context, args);
  }

  // `fleet --json` with the arguments, parsed.
  JsonValue table(std::vector<std::string> args = {}) {
    // Uses EXPECT and a throw, not ASSERT, because gtest's ASSERT macros need a function that
    // returns void.
    args.insert(args.begin(), {"fleet", "--json"});
    EXPECT_EQ(run(args), ExitSuccess) << err.str();
    std::optional<JsonValue> document = ParseJson(out.str());
    if (!document) throw std::runtime_error("not JSON: " + out.str());
    return *document;
  }

  std::string dir;
  std::unique_ptr<platform::FakePlatform> fake = platform::FakePlatform::Posix();
  std::ostringstream out, err;
};

// Reads the named member of each element of list, which must not be null.
std::vector<std::string> Names(const JsonValue* list, std::string_view member = "computer") {
  std::vector<std::string> names;
  for (const JsonValue& item : list->items) names.push_back(item.member(member)->text);
  return names;
}

// Ten computers surveyed 40, 20 and 1 days ago, Temp growing by 100 bytes times the computer's
// number at each; PC-09 was last heard from 40 days ago. The figures follow by hand.
TEST_P(FleetCommandTest, TheTableAgreesWithAFleetWhoseAnswerIsKnown) {
  // Temp for computer i at survey k is 1000(i+1) + 100ik; PC-08 gives 9000, 9800, then 10600 one
  // day ago.
  std::string lines;
  for (int i = 0; i < 10; ++i) {
    const std::string computer = "PC-0" + std::to_string(i);
    for (int k = 0; k < (i == 9 ? 1 : 3); ++k) {
      const std::int64_t time = kNow - (k == 0 ? 40 : k == 1 ? 20 : 1) * kDay;
      std::vector<std::pair<std::string, std::uint64_t>> folders{
          {"Temp", 1000u * (i + 1) + 100u * i * k}};
      // Only even computers (0, 2, 4, 6 and 8) have Personal, always 50000 bytes, so it never
      // grows.
      if (i % 2 == 0) folders.push_back({"Personal", 50000});
      lines += Line(computer, time, folders);
    }
  }
  // Measured another way: never mixed into the logical table.
  lines += Line("PC-00", kNow - kDay / 2, {{"Temp", 999999}}, true);
  // 29 = nine computers × 3 surveys + PC-09's one + the disk-usage survey.
  ASSERT_EQ(run({"fleet", "import", write("fleet.log", lines)}), ExitSuccess) << err.str();
  EXPECT_THAT(out.str(), HasSubstr("29 surveys loaded, 0 already in the store, 0 skipped"));

  // With no --since the window starts thirty days before kNow.
  const JsonValue month = table();
  EXPECT_EQ(month.member("since")->text, "2026-11-13T12:00:00Z");
  const JsonValue* computers = month.member("computers");
  ASSERT_EQ(computers->items.size(), 10u);
  const JsonValue& pc8 = computers->items[8];
  EXPECT_EQ(pc8.member("computer")->text, "PC-08");
  EXPECT_EQ(pc8.member("last_heard")->text, "2026-12-12T12:00:00Z");
  // Over the month the change counts from the 40-day survey, the latest before the window: 10600 -
  // 9000 = 1600.
  EXPECT_EQ(pc8.member("folders")->member("Temp")->member("bytes")->count(), 10600u);
  EXPECT_EQ(pc8.member("folders")->member("Temp")->member("change")->text, "1600");
  // PC-09 has a single survey, so it has no change at all.
  EXPECT_EQ(computers->items[9].member("change")->kind, JsonValue::Kind::Null);

  const JsonValue& temp = month.member("folders")->items[0];
  EXPECT_EQ(temp.member("caption")->text, "Temp");
  EXPECT_EQ(temp.member("computers")->count(), 10u);
  // The latest Temp values sorted: 1000, 2200, 3400, 4600, 5800, 7000, 8200, 9400, 10000 (PC-09),
  // 10600.
  EXPECT_EQ(temp.member("median")->count(), 5800u);          // 5th of 10
  EXPECT_EQ(temp.member("percentile_90")->count(), 10000u);  // 9th: PC-09's, 40 days old
  EXPECT_EQ(temp.member("largest")->member("computer")->text, "PC-08");
  EXPECT_EQ(temp.member("grew_most")->member("change")->text, "1600");
  const JsonValue& personal = month.member("folders")->items[1];
  EXPECT_EQ(personal.member("caption")->text, "Personal");
  EXPECT_EQ(personal.member("computers")->count(), 5u);
  EXPECT_EQ(personal.member("grew_most")->kind, JsonValue::Kind::Null);
  // Each change is 200i, so PC-00, at 0, is left out, and PC-09, with no change, is left out too.
  EXPECT_EQ(Names(month.member("grew_most")),
            (std::vector<std::string>{"PC-08", "PC-07", "PC-06", "PC-05", "PC-04", "PC-03", "PC-02",
                                      "PC-01"}));
  EXPECT_EQ(Names(month.member("not_heard_from")), std::vector<std::string>{"PC-09"});

  // Over a week the change is counted from the survey 20 days ago.
  const JsonValue week = table({"--since", "7d", "--folder", "temp"});
  EXPECT_EQ(week.member("computers")->items[8].member("change")->text, "800");
  EXPECT_EQ(week.member("folders")->items.size(), 1u);
  EXPECT_EQ(Names(week.member("not_heard_from")), std::vector<std::string>{"PC-09"});

  // Only PC-00's survey half a day ago was measured by disk usage.
  const JsonValue allocated = table({"--disk-usage"});
  EXPECT_EQ(Names(allocated.member("computers")), std::vector<std::string>{"PC-00"});

  // CSV rows end in "\r\n", and a computer with no change leaves that cell empty.
  ASSERT_EQ(run({"fleet", "--csv", "--folder", "Temp"}), ExitSuccess);
  EXPECT_THAT(out.str(), HasSubstr("computer,last_heard,Temp,Temp change\r\n"
                                   "PC-00,2026-12-12T12:00:00Z,1000,0\r\n"));
  EXPECT_THAT(out.str(), HasSubstr("PC-09,2026-11-03T12:00:00Z,10000,\r\n"));
}

// The same surveys as lines, a document and a report, loaded twice, count once; what cannot be
// read is told with its file and line, and the rest is loaded.
TEST_P(FleetCommandTest, ImportLoadsEachSurveyOnceAndTellsWhatItSkips) {
  const std::string lines = Line("PC-A", kNow - kDay, {{"Temp", 100}}) + "not a survey\n" +
                            Line("PC-B", kNow - kDay, {{"Temp", 200}}) +
                            Line("PC-A", kNow - kDay, {{"Temp", 100}}) +  // sent twice
                            Line("PC-C", kNow, {{"Temp", 300}}).substr(0, 40) + "\n";
  write("agents/lines.log", lines);
  write("agents/empty.log", "");
  // Starts with the SQLite header and holds NUL bytes, so it is refused as "not text".
  write("agents/store.bin", std::string("SQLite format 3\0\0\1", 19));
  write("shared/pc-d.json",
        "{\n  \"version\": 1,\n  \"folders\": [\n"
        "    {\"caption\": \"Temp\", \"location\": \"/tmp\", \"bytes\": 4096, \"size\": \"4 KB\","
        " \"files\": 1, \"directories\": 0, \"online_only_bytes\": 0},\n"
        "    {\"caption\": \"Cookies\", \"location\": null, \"bytes\": null}\n  ],\n"
        "  \"stopped\": false,\n  \"disk_usage\": false,\n  \"count_links_once\": false,\n"
        "  \"computer\": \"PC-D\",\n  \"time\": \"2026-12-10T08:00:00Z\",\n"
        "  \"program_version\": \"1.0\"\n}\n");
  // No computer or time, so it is skipped; an empty log adds nothing and is not counted.
  write("shared/old.json", "{\n  \"version\": 1,\n  \"folders\": [],\n  \"stopped\": false\n}\n");
  std::string report;
  for (const char* row : {"\"Common Files\"", "\"Program Files\"", "Windows", "System"})
    report += std::string(row) + "\r\n";
  // The report gives sizes as text; "1.5 KB" is read back as 1.5 × 1024 = 1536 bytes.
  report += "Temp,C:\\TEMP,\"1.5 KB\"\r\n";
  report +=
      "******************************************\r\nReport for computer,PC-E\r\n"
      "Estimated total size,1.5 KB\r\nGenerated with Tarnwick at,12/1/26 3:42:07 pm\r\n"
      "Freeware by, The Tarnwick Project 2026, https://tarnwick.example/\r\n"
      "******************************************\r\n";
  write("shared/pc-e.csv", report);

  const std::vector<std::string> import{"fleet", "import", dir + "/agents", dir + "/shared",
                                        dir + "/nowhere"};
  // Loaded are PC-A, PC-B, PC-D and PC-E; skipped are two lines, store.bin, old.json and the
  // missing path.
  EXPECT_EQ(run(import), ExitSkipped);
  EXPECT_THAT(out.str(), HasSubstr("4 surveys loaded, 1 already in the store, 5 skipped"));
  for (const std::string& told : {dir + "/agents/lines.log:2: not well-formed JSON",
                                  dir + "/agents/lines.log:5:", dir + "/agents/store.bin: not text",
                                  dir + "/shared/old.json: a survey document that "
                                        "does not say its computer and time",
                                  dir + "/nowhere: no such file or folder"}) {
    SCOPED_TRACE(told);
    EXPECT_THAT(err.str(), HasSubstr(told));
  }
  // The second run finds all five surveys, the four plus the repeat, already stored, and skips the
  // same five.
  EXPECT_EQ(run(import), ExitSkipped);
  EXPECT_THAT(out.str(), HasSubstr("0 surveys loaded, 5 already in the store, 5 skipped"));

  const JsonValue all = table({"--since", "2026-01-01"});
  EXPECT_EQ(Names(all.member("computers")),
            (std::vector<std::string>{"PC-A", "PC-B", "PC-D", "PC-E"}));
  // Fourth in name order, so this is PC-E, read from the report.
  const JsonValue& fromReport = all.member("computers")->items[3];
  // The report's date and time, read as written: it does not say its zone.
  EXPECT_EQ(fromReport.member("last_heard")->text, "2026-12-01T15:42:07Z");
  EXPECT_EQ(fromReport.member("folders")->member("Temp")->member("bytes")->count(), 1536u);
  EXPECT_EQ(
      all.member("computers")->items[2].member("folders")->member("Temp")->member("bytes")->count(),
      4096u);
}

TEST_P(FleetCommandTest, AReportInAnotherDateFormatNeedsItsPattern) {
  std::string report = "Temp,/tmp,\"10 bytes\"\r\n";
  report +=
      "******************************************\r\nReport for computer,PC-F\r\n"
      "Estimated total size,10 bytes\r\nGenerated with Tarnwick at,13.12.2026 08:05:09\r\n"
      "credit\r\n******************************************\r\n";
  const std::string path = write("de.csv", report);
  // The date cannot be read without a pattern, so the report is skipped and err names the option.
  EXPECT_EQ(run({"fleet", "import", path}), ExitSkipped);
  EXPECT_THAT(err.str(), HasSubstr("--date-format"));
  // With the pattern the same report loads, and the table then holds only PC-F.
  EXPECT_EQ(run({"fleet", "import", "--date-format", "dd.MM.yyyy", path}), ExitSuccess)
      << err.str();
  EXPECT_EQ(table().member("computers")->items[0].member("last_heard")->text,
            "2026-12-13T08:05:09Z");
}

// What a computer records itself, and asks back with "history", goes through the same interface
// whichever engine keeps it.
TEST_P(FleetCommandTest, SurveysAreRecordedAndToldBackByHistory) {
  const std::string temp = dir + "/temp";
  std::filesystem::create_directories(temp + "/cache");
  write("temp/cache/a", std::string(4000, 'a'));
  write("temp/b", std::string(100, 'b'));
  fake->environment["TMP"] = temp;
  fake->computer = "DESK-7";
  // Runs a real survey of the folder on disk named by TMP, with history recording on and the clock
  // set to time.
  const auto surveyAt = [&](std::int64_t time) {
    out.str("");
    err.str("");
    Context context{*fake, out, err};
    context.recordsHistory = true;
    // context.now is given a lambda with no capture, so the time passes through a static rather
    // than a captured variable.
    static std::int64_t moment;
    moment = time;
    context.now = [] {
      return std::chrono::system_clock::time_point{std::chrono::seconds{moment}};
    };
    return cli::Run(context, {"survey", "Temp"});
  };
  ASSERT_EQ(surveyAt(kNow - 2 * kDay), ExitSuccess) << err.str();
  write("temp/cache/c", std::string(6000, 'c'));
  // The first survey sees 4000 + 100 = 4100 bytes; after c is added the second sees 10100.
  ASSERT_EQ(surveyAt(kNow - kDay), ExitSuccess) << err.str();
  EXPECT_EQ(err.str(), "");

  ASSERT_EQ(run({"history", "Temp", "--json"}), ExitSuccess) << err.str();
  const std::optional<JsonValue> history = ParseJson(out.str());
  ASSERT_TRUE(history) << out.str();
  const JsonValue& folder = history->member("folders")->items.at(0);
  ASSERT_EQ(folder.member("surveys")->items.size(), 2u);
  EXPECT_EQ(folder.member("surveys")->items[0].member("bytes")->count(), 4100u);
  EXPECT_EQ(folder.member("surveys")->items[1].member("bytes")->count(), 10100u);
  EXPECT_EQ(folder.member("change")->member("bytes")->text, "6000");

  // --grew lists where the 6000 new bytes landed, inside cache.
  ASSERT_EQ(run({"history", "Temp", "--grew"}), ExitSuccess) << err.str();
  EXPECT_THAT(out.str(), HasSubstr("cache"));

  // And the fleet's table counts this computer's own recordings too.
  EXPECT_EQ(Names(table().member("computers")), std::vector<std::string>{"DESK-7"});
}

// The parameter itself names each instance, giving "sqlite" and "postgresql".
INSTANTIATE_TEST_SUITE_P(Engines, FleetCommandTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace tarnwick::cli
