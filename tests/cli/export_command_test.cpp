// The report from the command line: "export" beside the program and "survey --csv FILE".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "cli/commands.h"
#include "core/folder_size.h"
#include "core/size_text.h"
#include "platform/fake/fake_platform.h"
#include "tests/cli/export_command_fixture.h"

namespace tarnwick::cli {
namespace {

using platform::FakeNode;
using platform::FakePlatform;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The first export measures Temp alone, so its estimated total equals that one folder's size as
// SizeToText writes it, which is why the same tempSize() text serves for both the row and the
// total.
TEST_F(ExportCommandTest, ExportWritesTheReportBesideTheProgramAndKeepsTheLastOne) {
  // The report is named after the fixture's modulePath with .csv after it, so it lands in the
  // temporary folder beside the program.
  const std::string report = dir + "/tarnwick-cli.csv";
  ASSERT_EQ(run({"export", "temp"}), ExitSuccess) << err.str();
  EXPECT_EQ(out.str(), "Data Exported to: " + report + "\n");
  const std::string first = Read(report);
  EXPECT_THAT(first, HasSubstr(tempRow()));
  EXPECT_THAT(first, HasSubstr("\r\nReport for computer,WORKSTATION7\r\n"));
  EXPECT_THAT(first, HasSubstr("\r\nEstimated total size," + tempSize() + "\r\n"));

  // With TMP gone and the fallback at a path absent from the fake tree, Temp has no location, so
  // its row holds the caption alone, as the check below expects.
  fake->environment.erase("TMP");
  fake->tempFallback = "/nowhere";
  ASSERT_EQ(run({"export", "--all"}), ExitSuccess) << err.str();
  // The backup must equal the first report byte for byte: writing a new report moves the old one
  // to the .bak name rather than losing it.
  EXPECT_EQ(Read(dir + "/tarnwick-cli.bak"), first);
  EXPECT_THAT(Read(report), HasSubstr("\r\nTemp\r\n"));
}

TEST_F(ExportCommandTest, SurveyWritesTheSameReportToTheFileNamed) {
  const std::string file = dir + "/folders.csv";
  ASSERT_EQ(run({"survey", "Temp", "--csv", file}), ExitSuccess) << err.str();
  EXPECT_THAT(out.str(), HasSubstr("/srv/temp"));  // the table as without --csv
  const std::string first = Read(file);
  // StartsWith pins the first row of the file, the quoted "Common Files", the same opening as the
  // report written to standard output in the dash test below.
  EXPECT_THAT(first, StartsWith("\"Common Files\"\r\n"));
  EXPECT_THAT(first, HasSubstr(tempRow()));
  // The --csv=FILE form names the same file; --json changes only what goes to standard output, and
  // this second write moves the first report to folders.bak.
  ASSERT_EQ(run({"survey", "--all", "--json", "--csv=" + file}), ExitSuccess) << err.str();
  EXPECT_EQ(Read(dir + "/folders.bak"), first);
  // A report named by --csv never also writes the export's default file beside the program.
  EXPECT_FALSE(std::filesystem::exists(dir + "/tarnwick-cli.csv"));
}

TEST_F(ExportCommandTest, AReportThatCannotBeWrittenIsToldWithTheWindowsMessageAfterItsPath) {
  // A missing folder: POSIX finds no file there (2), Windows no path (3).
  const bool windows = fake->fallback->pathStyle().delimiter == '\\';
  const std::string message = windows ? "Invalid filename.\n" : "File not found.\n";
  // The folder "missing" is never created, so the report's file cannot be opened there.
  fake->modulePath = dir + "/missing/tarnwick-cli";
  EXPECT_EQ(run({"export", "temp"}), ExitReportFailed);
  // The error reads program name, then the failing path, then the platform's message for the
  // failure.
  EXPECT_EQ(err.str(), "tarnwick-cli: " + dir + "/missing/tarnwick-cli.csv: " + message);
  EXPECT_EQ(out.str(), "");

  EXPECT_EQ(run({"survey", "temp", "--csv", dir + "/missing/folders.csv"}), ExitReportFailed);
  EXPECT_EQ(err.str(), "tarnwick-cli: " + dir + "/missing/folders.csv: " + message);

  // A failure of the backup names the backup.
  fake->modulePath = dir + "/tarnwick-cli";
  ASSERT_EQ(run({"export", "temp"}), ExitSuccess) << err.str();
  // After these two exports both tarnwick-cli.csv and tarnwick-cli.bak exist, so the next export
  // has a report to move onto the backup name.
  ASSERT_EQ(run({"export", "temp"}), ExitSuccess) << err.str();
  fake->fileFault = [&](std::string_view operation, const std::string& path) {
    // fileFault is asked about each file operation and its path: zero lets it go on, a nonzero
    // code fails it, here 5, which the error below shows as "File access denied."
    return operation == "rename" && path == dir + "/tarnwick-cli.bak" ? 5 : 0;
  };
  EXPECT_EQ(run({"export", "temp"}), ExitReportFailed);
  // The path named is the backup's, the target of the failed rename, not the report's.
  EXPECT_EQ(err.str(), "tarnwick-cli: " + dir + "/tarnwick-cli.bak: File access denied.\n");
}

TEST_F(ExportCommandTest, RefusesWhatWouldLoseAReport) {
  // Naming a file ending in .bak, the name a report's backup takes, is refused before any survey,
  // with a message that mentions the backup.
  EXPECT_EQ(run({"survey", "temp", "--csv", dir + "/folders.bak"}), ExitUsage);
  EXPECT_THAT(err.str(), HasSubstr("backup"));
  // A bare export, --all together with a folder, and an unknown folder are each usage errors.
  EXPECT_EQ(run({"export"}), ExitUsage);
  EXPECT_EQ(run({"export", "--all", "temp"}), ExitUsage);
  EXPECT_EQ(run({"export", "nonesuch"}), ExitUsage);

  // A survey stopped half-way would pass for a whole one in the report.
  stop = true;
  // stop is already set, so the survey ends at once and the export leaves no report rather than a
  // partial one.
  EXPECT_EQ(run({"export", "temp"}), ExitStopped);
  EXPECT_THAT(err.str(), HasSubstr("no report written"));
  EXPECT_EQ(run({"survey", "temp", "--csv", dir + "/folders.csv"}), ExitStopped);
  // Even to standard output nothing is written; out stays empty across all three runs.
  EXPECT_EQ(run({"survey", "temp", "--csv", "-"}), ExitStopped);
  EXPECT_EQ(out.str(), "");
  // No report, backup or empty file is left anywhere in the folder.
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

// survey --csv replaces nothing but a report of Tarnwick's, nor makes anything else its backup:
// the user's own files are refused by name before the survey, and stay as they were.
TEST_F(ExportCommandTest, SurveyReplacesOnlyAReportAndBacksUpOnlyOverABackup) {
  const std::string report = dir + "/t.csv";
  // This first run yields a genuine report whose text the cases below write back to stand for a
  // report of Tarnwick's.
  ASSERT_EQ(run({"survey", "temp", "--csv", report}), ExitSuccess) << err.str();
  const std::string tarnwicksReport = Read(report);
  struct Target {
    const char* what;
    std::function<void()> make;
    std::string message;  // empty: the report is written
  };
  const std::string backup = dir + "/t.bak";
  const std::vector<Target> targets = {
      {"a file of the user's", [&] { std::ofstream(report) << "my own notes\r\n"; },
       report + " is not a Tarnwick report; only a report is replaced"},
      {"a report whose backup is the user's",
       [&] {
         // Binary mode keeps the report's CRLF line ends exactly, so the file is still recognised
         // as a report.
         std::ofstream(report, std::ios::binary) << tarnwicksReport;
         std::ofstream(backup) << "my old notes\r\n";
       },
       "its backup " + backup + " is not a Tarnwick report; only a report is replaced"},
      {"a directory", [&] { std::filesystem::create_directory(report); },
       report + " is a directory"},
      // Whatever it holds, it would be downloaded to be read.
      {"a report online only",
       [&] {
         std::ofstream(report, std::ios::binary) << tarnwicksReport;
         // Marked online only, the report is refused whatever it holds, since reading it would
         // mean downloading it.
         fake->onlineOnlyFiles = {report};
       },
       report + " is online only; it is not downloaded to tell whether it is a report"},
      // The notes after the report would be lost with it.
      {"a report with the user's notes after it",
       [&] {
         // The fake keeps its settings from case to case, though the folder is emptied, so the
         // online-only mark of the previous case must be cleared here.
         fake->onlineOnlyFiles.clear();
         std::ofstream(report, std::ios::binary) << tarnwicksReport << "NOTES\r\n";
       },
       report + " is not a Tarnwick report; only a report is replaced"},
      {"a report that cannot be read",
       [&] {
         std::ofstream(report, std::ios::binary) << tarnwicksReport;
         // The lambda captures report by value, so it stays valid after make() returns.
         fake->fileFault = [report](std::string_view operation, const std::string& path) {
           return operation == "read" && path == report ? 23 : 0;
         };
       },
       report + " could not be read to tell whether it is a report: I/O error 23."},
      {"a report and a backup of Tarnwick's",
       [&] {
         // The read fault of the previous case would otherwise still apply to this one.
         fake->fileFault = nullptr;
         std::ofstream(report, std::ios::binary) << tarnwicksReport;
         std::ofstream(backup, std::ios::binary) << tarnwicksReport;
       },
       ""},
  };
  for (const Target& target : targets) {
    SCOPED_TRACE(target.what);
    // Each case starts from an empty folder.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      std::filesystem::remove_all(entry.path());
    target.make();
    // Every regular file is snapshotted so a refused run can be shown to leave each one exactly as
    // it was.
    std::map<std::string, std::string> before;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (entry.is_regular_file()) before[entry.path().string()] = Read(entry.path().string());
    const int status = run({"survey", "temp", "--csv", report});
    // An empty message marks the one case that must succeed; the old report must then have become
    // the backup.
    if (target.message.empty()) {
      EXPECT_EQ(status, ExitSuccess) << err.str();
      EXPECT_EQ(Read(backup), tarnwicksReport);
      continue;
    }
    EXPECT_EQ(status, ExitUsage);
    // Refusals come as usage errors prefixed "tarnwick-cli survey: --csv: ".
    EXPECT_THAT(err.str(), StartsWith("tarnwick-cli survey: --csv: " + target.message + "\n"));
    EXPECT_EQ(out.str(), "");  // refused before the survey
    for (const auto& [path, text] : before) EXPECT_EQ(Read(path), text) << path;
  }
}

TEST_F(ExportCommandTest, ADashWritesTheReportToStandardOutputInsteadOfTheTable) {
  ASSERT_EQ(run({"survey", "temp", "--csv", "-"}), ExitSuccess) << err.str();
  EXPECT_THAT(out.str(), StartsWith("\"Common Files\"\r\n"));
  EXPECT_THAT(out.str(), HasSubstr(tempRow()));
  EXPECT_THAT(out.str(), HasSubstr("\r\nReport for computer,WORKSTATION7\r\n"));
  // "-" names standard output, never a file, so nothing is created and no backup is made.
  EXPECT_TRUE(std::filesystem::is_empty(dir));  // no backup, no file named "-"
  // With the report on standard output, asking for JSON as well is a usage error.
  EXPECT_EQ(run({"survey", "temp", "--json", "--csv", "-"}), ExitUsage);
}

}  // namespace
}  // namespace tarnwick::cli
