/*
 * Runs cli::Run end to end against a fake POSIX platform and checks exit statuses, standard output
 * and standard error. The fixture builds one small folder tree and points a registry value, an
 * environment variable and a shell-folder entry into or outside it. run() clears both streams,
 * pins the clock and returns the status; tests that need a stop flag build their own Context
 * instead. Tests change the fake's tree, computer name, hooks or path style before a run, so each
 * expected text follows from the byte counts set here.
 */
#include "cli/commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "platform/fake/fake_platform.h"

namespace tarnwick::cli {
namespace {

using platform::FakeNode;
using platform::FakePlatform;
using ::testing::HasSubstr;
using ::testing::Not;

// A POSIX system whose folders lie in the fake's tree under /srv: /srv/share holds 1536 bytes
// ("1.5 KB"), /srv/temp 10 bytes, and /srv itself one byte more, 1547 in all.
class CliTest : public ::testing::Test {
 protected:
  // The registry value keeps a trailing slash, yet list and survey print "/srv/share". The
  // shell-folder entry lies outside the tree, so Profile is listed with that location but measured
  // as missing.
  CliTest() {
    FakeNode share;
    share.files = {{"a", 1536}};
    FakeNode temp;
    temp.files = {{"b", 10}};
    FakeNode srv;
    srv.children = {{"share", share}, {"temp", temp}};
    srv.files = {{"c", 1}};
    fake->tree = FakeNode{};
    fake->tree->children["srv"] = srv;
    fake->treeRoot = "";
    fake->registry["CommonFilesDir"] = platform::WideString("/srv/share/");
    fake->environment["TMP"] = "/srv/temp";
    fake->shellFolders[40] = "/home/nobody";  // not in the tree
  }

  // Both streams are cleared first, so each run's output is checked on its own; the fixed clock
  // lets the JSON and line tests expect one exact time text.
  int run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    Context context{*fake, out, err};
    context.now = [] {
      using namespace std::chrono;
      return system_clock::time_point{sys_days{year{2026} / December / 13} + hours{7} +
                                      minutes{25} + seconds{5}};
    };
    return cli::Run(context, args);
  }

  std::shared_ptr<FakePlatform> fake = FakePlatform::Posix();
  std::ostringstream out, err;
};

// A usage error must leave standard output empty and explain itself on standard error. Captions
// match in any letter case ("temp"), and a path to a file such as /srv/c is not a directory. --top
// with no number after it is still accepted, while zero or a non-number is refused.
TEST_F(CliTest, ExitStatusSaysWhatWentWrong) {
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{}, ExitUsage},
      {{"--help"}, ExitSuccess},
      {{"help", "size"}, ExitSuccess},
      {{"survey", "--help"}, ExitSuccess},
      {{"frobnicate"}, ExitUsage},
      {{"--frobnicate"}, ExitUsage},
      {{"list"}, ExitSuccess},
      {{"list", "extra"}, ExitUsage},
      {{"survey"}, ExitUsage},
      {{"survey", "--all", "Temp"}, ExitUsage},
      {{"survey", "--bytes", "Temp"}, ExitUsage},
      {{"survey", "No Such Folder"}, ExitUsage},
      {{"survey", "temp"}, ExitSuccess},
      {{"size"}, ExitUsage},
      {{"size", "--bytes=1", "/srv"}, ExitUsage},
      {{"size", "/srv"}, ExitSuccess},
      {{"size", "/nowhere"}, ExitNotADirectory},
      {{"size", "/srv/c"}, ExitNotADirectory},
      {{"survey", "--top", "Temp"}, ExitSuccess},
      {{"survey", "Temp", "--top", "3"}, ExitSuccess},
      {{"survey", "--top=0", "Temp"}, ExitUsage},
      {{"survey", "--top", "0", "Temp"}, ExitUsage},
      {{"size", "--top=x", "/srv"}, ExitUsage},
      {{"size", "--top", "/srv"}, ExitSuccess},
      {{"survey", "Temp", "--csv", ""}, ExitUsage},
      {{"survey", "Temp", "--csv", "-", "--csv", "-"}, ExitUsage},
      {{"survey", "Temp", "--compare="}, ExitUsage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(run(c.args), c.status);
    // Only usage errors are checked for empty output, since a failing size run still prints the
    // paths it did measure.
    if (c.status == ExitUsage) {
      EXPECT_EQ(out.str(), "");
      EXPECT_NE(err.str(), "");
    }
  }
}

// Each valid caption stands on its own line after two blanks, which lets these substring checks
// match whole names.
TEST_F(CliTest, AnUnknownFolderNameListsTheValidNames) {
  EXPECT_EQ(run({"survey", "Temp", "Desktp"}), ExitUsage);
  EXPECT_THAT(err.str(), HasSubstr("unknown folder \"Desktp\""));
  EXPECT_THAT(err.str(), HasSubstr("\n  Common Files\n"));
  EXPECT_THAT(err.str(), HasSubstr("\n  Profile\n"));
}

// The first column is padded to the longest caption. The registry's trailing slash is gone from
// Common Files' location, and Program Files, which has no location here, ends after its caption.
TEST_F(CliTest, ListShowsEveryFolderWithItsLocation) {
  ASSERT_EQ(run({"list"}), ExitSuccess);
  std::istringstream lines(out.str());
  std::vector<std::string> all;
  for (std::string line; std::getline(lines, line);) all.push_back(line);
  ASSERT_EQ(all.size(), 30u);  // the header and 29 rows
  EXPECT_EQ(all[0], "Folder                 Location");
  EXPECT_EQ(all[1], "Common Files           /srv/share");
  EXPECT_EQ(all[2], "Program Files");  // no trailing blanks where the location is empty
  EXPECT_EQ(all[5], "Temp                   /srv/temp");
  EXPECT_EQ(all[29], "Profile                /home/nobody");
}

// Rows come out in catalogue order, whatever order and letter case they were named in. Profile,
// not found, adds nothing, so the total is 1536 + 10.
TEST_F(CliTest, SurveyPrintsTheNamedRowsInCatalogueOrderAndTheTotal) {
  ASSERT_EQ(run({"survey", "PROFILE", "temp", "common files"}), ExitSuccess);
  EXPECT_THAT(out.str(), HasSubstr("Common Files  /srv/share  1.5 KB\n"));
  EXPECT_THAT(out.str(), HasSubstr("Temp          /srv/temp   10 bytes\n"));
  EXPECT_THAT(out.str(), HasSubstr("Profile\n"));  // its folder is missing here
  EXPECT_THAT(out.str(), HasSubstr("Total                     1.51 KB\n"));  // 1546 bytes
  EXPECT_LT(out.str().find("Common Files"), out.str().find("Temp"));
  EXPECT_LT(out.str().find("Temp"), out.str().find("Profile"));
  EXPECT_EQ(err.str(), "");  // no progress where standard error is no terminal
}

// As in du, each line is the byte count, a tab and the path as typed, trailing slash kept.
// /nowhere is reported on standard error, the later path is still measured, and the status reports
// the failure. Without --bytes, 1547 / 1024 = 1.5107 prints as 1.51 KB.
TEST_F(CliTest, SizePrintsLikeDuAndGoesOnPastAMissingPath) {
  EXPECT_EQ(run({"size", "--bytes", "/srv", "/nowhere", "/srv/temp/"}), ExitNotADirectory);
  EXPECT_EQ(out.str(), "1547\t/srv\n10\t/srv/temp/\n");
  EXPECT_EQ(err.str(), "tarnwick-cli: /nowhere: not a directory\n");

  EXPECT_EQ(run({"size", "/srv"}), ExitSuccess);
  EXPECT_EQ(out.str(), "1.51 KB\t/srv\n");
}

// The flag is set before the run, so not even the first catalogue folder is measured. Only the
// header, padded to its own words, and a zero total are printed, and standard error names the
// folder where the stop took effect.
TEST_F(CliTest, AStopRequestEndsTheSurveyWithItsOwnStatus) {
  std::atomic<bool> stop{true};
  Context context{*fake, out, err};
  context.stop = &stop;
  EXPECT_EQ(cli::Run(context, {"survey", "--all"}), ExitStopped);
  EXPECT_EQ(out.str(), "Folder  Location  Size\nTotal             0 bytes\n");
  EXPECT_THAT(err.str(), HasSubstr("stopped while measuring \"Common Files\""));
}

// The listing hook raises the stop as soon as anything under /srv/temp is listed. Common Files was
// already measured, and Program Files, Windows and System have no location here, so they print
// bare. Temp and every later row are left out, and the total is Common Files' 1536 bytes alone.
TEST_F(CliTest, AStopDuringAWalkLeavesThatFolderAndTheLaterOnesOut) {
  std::atomic<bool> stop{false};
  fake->onList = [&](const std::string& path) {
    if (path.starts_with("/srv/temp")) stop = true;
  };
  Context context{*fake, out, err};
  context.stop = &stop;
  EXPECT_EQ(cli::Run(context, {"survey", "--all"}), ExitStopped);
  EXPECT_EQ(out.str(),
            "Folder         Location    Size\n"
            "Common Files   /srv/share  1.5 KB\n"
            "Program Files\n"
            "Windows\n"
            "System\n"
            "Total                      1.5 KB\n");
  EXPECT_THAT(err.str(), HasSubstr("stopped while measuring \"Temp\""));
}

TEST_F(CliTest, HelpNamesEveryCommandAndOption) {
  ASSERT_EQ(run({"--help"}), ExitSuccess);
  for (const char* word : {"list", "survey [--all | FOLDER...]", "size [--bytes] DIR..."}) {
    SCOPED_TRACE(word);
    EXPECT_THAT(out.str(), HasSubstr(word));
  }
  ASSERT_EQ(run({"size", "--help"}), ExitSuccess);
  EXPECT_THAT(out.str(), HasSubstr("--bytes"));
  EXPECT_THAT(out.str(), HasSubstr("--help"));
}

// "/?" asks for help as Windows programs take it; on POSIX only where no path can stand, since
// "/?" names a file there.
TEST_F(CliTest, SlashQuestionMarkAsksForHelpWhereItCannotBeAPath) {
  const struct {
    bool windows;
    std::vector<std::string> args;
    int status;
    const char* help;
  } cases[] = {
      {true, {"/?"}, ExitSuccess, "Usage:"},          {true, {"-h"}, ExitSuccess, "Usage:"},
      {true, {"size", "/?"}, ExitSuccess, "--bytes"}, {false, {"/?"}, ExitSuccess, "Usage:"},
      {false, {"size", "/?"}, ExitNotADirectory, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args) + (c.windows ? " on Windows" : " on POSIX"));
    // On POSIX, "size /?" measures a path named "/?" and fails as not a directory. Its empty
    // expected text matches any output, so only the status is checked there.
    fake->style = c.windows ? platform::PathStyle{'\\', false} : platform::PathStyle{'/', true};
    EXPECT_EQ(run(c.args), c.status);
    EXPECT_THAT(out.str(), HasSubstr(c.help));
  }
}

}  // namespace
}  // namespace tarnwick::cli

namespace tarnwick::cli {
namespace {

// Favorites has no location, so every measure of it is null and it adds nothing to the total of
// 1536 + 10 bytes; the set computer name and the pinned clock make the whole document exact.
TEST_F(CliTest, SurveyJsonGivesExactBytesAndNullsForMissingFolders) {
  fake->computer = "WORKSTATION7";
  ASSERT_EQ(run({"survey", "Common Files", "Temp", "Favorites", "--json"}), ExitSuccess);
  EXPECT_EQ(out.str(),
            "{\n  \"version\": 1,\n  \"folders\": [\n"
            "    {\"caption\": \"Common Files\", \"location\": \"/srv/share\", \"bytes\": 1536, "
            "\"size\": \"1.5 KB\", \"files\": 1, \"directories\": 0, \"online_only_bytes\": 0},\n"
            "    {\"caption\": \"Temp\", \"location\": \"/srv/temp\", \"bytes\": 10, "
            "\"size\": \"10 bytes\", \"files\": 1, \"directories\": 0, \"online_only_bytes\": 0},\n"
            "    {\"caption\": \"Favorites\", \"location\": null, \"bytes\": null, \"size\": null, "
            "\"files\": null, \"directories\": null, \"online_only_bytes\": null}\n  ],\n"
            "  \"total\": {\"bytes\": 1546, \"size\": \"1.51 KB\", \"files\": 2, "
            "\"directories\": 0, \"online_only_bytes\": 0},\n"
            "  \"not_counted\": {\"unreadable_directories\": 0, \"pseudo_file_systems\": 0, "
            "\"loops\": 0, \"changed_directories\": 0, \"vanished_entries\": 0},\n"
            "  \"stopped\": false,\n  \"disk_usage\": false,\n  \"count_links_once\": false,\n"
            "  \"computer\": \"WORKSTATION7\",\n  \"time\": \"2026-12-13T07:25:05Z\",\n"
            "  \"program_version\": \"1.0\"\n}\n");
}

// The line a fleet's collector gathers: what it holds is tested with the line itself; here, that
// the command prints it alone, of the folders found, and refuses what it has no room for.
TEST_F(CliTest, SurveyLinePrintsOneLineOfTheFoundFolders) {
  fake->computer = "WORKSTATION7";
  // Only found folders appear in "f", each with its byte count first and its location last;
  // Favorites has no entry.
  ASSERT_EQ(run({"survey", "Common Files", "Temp", "Favorites", "--line"}), ExitSuccess);
  EXPECT_EQ(out.str(),
            "{\"tarnwick\":1,\"c\":\"WORKSTATION7\",\"t\":\"2026-12-13T07:25:05Z\",\"v\":\"1.0\","
            "\"m\":[],\"f\":{\"Common Files\":[1536,1,0,0,\"/srv/share\"],"
            "\"Temp\":[10,1,0,0,\"/srv/temp\"]}}\n");
  // Each of these combinations is refused as a usage error before any survey output is written.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"survey", "--all", "--line", "--json"},
        {"survey", "--all", "--line", "--csv", "-"},
        {"survey", "--all", "--line", "--top"},
        {"survey", "--all", "--line", "--compare", "/srv/c"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    EXPECT_EQ(run(args), ExitUsage);
    EXPECT_EQ(out.str(), "");
  }
}

TEST_F(CliTest, AStoppedSurveyWritesNoLine) {
  // With the stop already set, nothing is measured and no partial line goes out; standard error
  // says none was written.
  std::atomic<bool> stop{true};
  Context context{*fake, out, err};
  context.stop = &stop;
  EXPECT_EQ(cli::Run(context, {"survey", "--all", "--line"}), ExitStopped);
  EXPECT_EQ(out.str(), "");
  EXPECT_THAT(err.str(), HasSubstr("no line written"));
}

// A cloud folder's online-only file counts its listed length, takes no space on this disk, and
// the JSON says how much of each folder lies in the cloud.
TEST_F(CliTest, OnlineOnlyFilesCountTheirLengthAndAreToldApart) {
  // The online-only file counts its listed 4000 bytes: 1536 + 4000 = 5536, shown as 5.41 KB.
  // Temp's figures stay as they were.
  FakeNode& share = fake->tree->children["srv"].children["share"];
  share.files["cloud.bin"] = 4000;
  share.onlineOnly = {"cloud.bin"};
  ASSERT_EQ(run({"survey", "Common Files", "Temp", "--json"}), ExitSuccess);
  EXPECT_THAT(out.str(), HasSubstr("\"location\": \"/srv/share\", \"bytes\": 5536, "
                                   "\"size\": \"5.41 KB\", \"files\": 2, \"directories\": 0, "
                                   "\"online_only_bytes\": 4000}"));
  EXPECT_THAT(out.str(), HasSubstr("\"location\": \"/srv/temp\", \"bytes\": 10, "
                                   "\"size\": \"10 bytes\", \"files\": 1, \"directories\": 0, "
                                   "\"online_only_bytes\": 0}"));
  EXPECT_THAT(out.str(), HasSubstr("\"online_only_bytes\": 4000},\n  \"not_counted\""));
  // With --disk-usage, the 4000 online-only bytes take no space on this disk, so /srv stays at
  // 1547 bytes. Its four files (a, cloud.bin, b, c) and two directories are still counted, and the
  // online-only bytes are still reported.
  ASSERT_EQ(run({"size", "--json", "--disk-usage", "/srv"}), ExitSuccess);
  EXPECT_THAT(out.str(), HasSubstr("{\"path\": \"/srv\", \"bytes\": 1547, "));
  EXPECT_THAT(out.str(),
              HasSubstr("\"files\": 4, \"directories\": 2, \"online_only_bytes\": 4000}"));
}

// With --top each folder found lists its largest directories and files, under its own row in
// the table and as "largest" in JSON; a folder not found has null there.
TEST_F(CliTest, TopListsEachFoldersLargestDirectoriesAndFiles) {
  // sub holds 720 bytes and its child deeper holds 300, so sub measures 1020 and Common Files 1536
  // + 1020 = 2556, shown as 2.5 KB. With --top 2, the directories are sub then deeper, and the
  // files are a (1536) then d (700). Temp has no subdirectory, so its directory list is empty.
  FakeNode& share = fake->tree->children["srv"].children["share"];
  share.children["sub"].files = {{"d", 700}, {"e", 20}};
  share.children["sub"].children["deeper"].files = {{"f", 300}};
  ASSERT_EQ(run({"survey", "Common Files", "Temp", "Favorites", "--top", "2", "--json"}),
            ExitSuccess);
  EXPECT_THAT(
      out.str(),
      HasSubstr("\"online_only_bytes\": 0, \"largest\": {\"directories\": ["
                "{\"path\": \"/srv/share/sub\", \"bytes\": 1020, \"size\": \"1020 bytes\"}, "
                "{\"path\": \"/srv/share/sub/deeper\", \"bytes\": 300, \"size\": \"300 bytes\"}], "
                "\"files\": [{\"path\": \"/srv/share/a\", \"bytes\": 1536, \"size\": \"1.5 KB\"}, "
                "{\"path\": \"/srv/share/sub/d\", \"bytes\": 700, \"size\": \"700 bytes\"}]}}"));
  EXPECT_THAT(out.str(), HasSubstr("\"largest\": {\"directories\": [], \"files\": [{\"path\": "
                                   "\"/srv/temp/b\", \"bytes\": 10, \"size\": \"10 bytes\"}]}}"));
  EXPECT_THAT(out.str(), HasSubstr("\"online_only_bytes\": null, \"largest\": null}"));

  ASSERT_EQ(run({"survey", "Common Files", "--top", "1"}), ExitSuccess);
  EXPECT_EQ(out.str(),
            "Folder        Location        Size\n"
            "Common Files  /srv/share      2.5 KB\n"
            "  directory   /srv/share/sub  1020 bytes\n"
            "  file        /srv/share/a    1.5 KB\n"
            "Total                         2.5 KB\n");

  // Measured from sub, only its child deeper ranks as a directory, and --bytes prints the listed
  // sizes as plain counts.
  ASSERT_EQ(run({"size", "--bytes", "--top", "1", "/srv/share/sub"}), ExitSuccess);
  EXPECT_EQ(out.str(),
            "1020\t/srv/share/sub\n"
            "  Largest    Path                   Size\n"
            "  directory  /srv/share/sub/deeper  300\n"
            "  file       /srv/share/sub/d       700\n");
  // Without --top the documents are as they were.
  ASSERT_EQ(run({"size", "--json", "/srv/share/sub"}), ExitSuccess);
  EXPECT_THAT(out.str(), Not(HasSubstr("largest")));
}

// Among equal sizes the path decides, whatever order the file system lists them in (tmpfs lists
// the newest first) and however many walkers take them.
TEST_F(CliTest, TopRanksEqualSizesByPathWhateverTheListingOrder) {
  for (const bool backwards : {false, true}) {
    for (const char* threads : {"1", "8"}) {
      SCOPED_TRACE(std::string(backwards ? "listed backwards" : "listed by name") + ", " + threads +
                   " threads");
      // sub holds seven 100-byte files (700 bytes), and seven directories, da to dg, hold one
      // 50-byte file each, 1050 bytes in all. The 50-byte ties among directories and the 100-byte
      // ties among files must be broken by path, whatever the listing direction or thread count.
      FakeNode tp;
      FakeNode& sub = tp.children["sub"];
      for (const char name : std::string("abcdefg")) {
        sub.files[std::string(1, name)] = 100;
        tp.children[std::string("d") + name].files["x"] = 50;
        tp.children[std::string("d") + name].listedBackwards = backwards;
      }
      tp.listedBackwards = sub.listedBackwards = backwards;
      fake->tree->children["srv"].children["tp"] = tp;
      ASSERT_EQ(run({"size", "--bytes", "--threads", threads, "--top", "3", "/srv/tp"}),
                ExitSuccess);
      EXPECT_EQ(out.str(),
                "1050\t/srv/tp\n"
                "  Largest    Path           Size\n"
                "  directory  /srv/tp/sub    700\n"
                "  directory  /srv/tp/da     50\n"
                "  directory  /srv/tp/db     50\n"
                "  file       /srv/tp/sub/a  100\n"
                "  file       /srv/tp/sub/b  100\n"
                "  file       /srv/tp/sub/c  100\n");
    }
  }
}

// Each path gets its own entry, and the total adds them: 1536 + 10 = 1546.
TEST_F(CliTest, SizeJsonListsEachPathAndTheirSum) {
  ASSERT_EQ(run({"size", "--json", "/srv/share", "/srv/temp"}), ExitSuccess);
  EXPECT_THAT(out.str(), HasSubstr("{\"path\": \"/srv/share\", \"bytes\": 1536"));
  EXPECT_THAT(out.str(), HasSubstr("{\"path\": \"/srv/temp\", \"bytes\": 10"));
  EXPECT_THAT(out.str(), HasSubstr("\"total\": {\"bytes\": 1546,"));
}

}  // namespace
}  // namespace tarnwick::cli
