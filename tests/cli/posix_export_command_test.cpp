// The report from the command line against what only POSIX systems put in its way: links, FIFOs
// and devices at its name, and a reader of CSV in a locale whose decimal separator is a comma.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "tests/cli/export_command_fixture.h"
#include "tests/support/env_guard.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace tarnwick::cli {
namespace {

// glibc's newlocale keeps the locale path it parsed from LOCPATH and never frees it: a leak of the
// C library, not of this program, that the leak checker is not to report while a test reads a
// locale made with LOCPATH.
class LibcLocaleLeaksIgnored {
 public:
#if defined(__SANITIZE_ADDRESS__)
  LibcLocaleLeaksIgnored() { __lsan_disable(); }
  ~LibcLocaleLeaksIgnored() { __lsan_enable(); }
#endif
};

using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST_F(ExportCommandTest, SurveyRefusesALinkAFifoOrADeviceAsItsReport) {
  const std::string report = dir + "/t.csv", elsewhere = dir + "/elsewhere";
  struct Target {
    const char* what;
    std::string path;
    std::function<void()> make;
    std::string message;
  };
  const Target targets[] = {
      {"a link to the user's file", report,
       [&] {
         std::ofstream(elsewhere) << "my own notes\r\n";
         std::filesystem::create_symlink(elsewhere, report);
       },
       " is a symbolic link; a report is written only to a file of its own"},
      {"a dangling link", report,
       [&] { std::filesystem::create_symlink(dir + "/nowhere.csv", report); },
       " is a symbolic link; a report is written only to a file of its own"},
      {"a FIFO", report, [&] { ::mkfifo(report.c_str(), 0644); },
       " is not a regular file (a device, FIFO or socket)"},
      {"a device", "/dev/null", [] {}, " is not a regular file (a device, FIFO or socket)"},
  };
  for (const Target& target : targets) {
    SCOPED_TRACE(target.what);
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      std::filesystem::remove_all(entry.path());
    target.make();
    EXPECT_EQ(run({"survey", "temp", "--csv", target.path}), ExitUsage);
    EXPECT_THAT(err.str(),
                StartsWith("tarnwick-cli survey: --csv: " + target.path + target.message + "\n"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/nowhere.csv"));
    if (std::filesystem::exists(elsewhere)) {
      EXPECT_EQ(Read(elsewhere), "my own notes\r\n");
    }
  }
  struct stat status {};
  ASSERT_EQ(::stat("/dev/null", &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
}

// Sets a locale whose decimal separator is a comma: the machine's own German one, else one made
// with localedef into `folder`, as the Windows tests make their Japanese one. False when neither
// is possible.
bool UseCommaDecimalLocale(testing::EnvGuard& env, const std::string& folder) {
  env.set("LC_ALL", "de_DE.UTF-8");
  const auto system = platform::makeSystemPlatform();
  if (system->localeItem(platform::LocaleItem::DecimalSeparator) == ",") return true;
  const std::string make =
      "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) return false;
  env.set("LOCPATH", folder);
  return system->localeItem(platform::LocaleItem::DecimalSeparator) == ",";
}

// Python's csv module reads the report back as any program would: the footer is six records of
// the expected fields, the total's decimal comma and a computer name's comma and quotes included.
TEST_F(ExportCommandTest, PythonsCsvReaderReadsTheFooterAsSixRecordsInACommaLocale) {
  if (std::system("python3 -c 'import csv, json' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "python3 is not installed here";
  testing::EnvGuard env;
  const std::string locales = dir + "/locales";
  std::filesystem::create_directory(locales);
  {
    [[maybe_unused]] const LibcLocaleLeaksIgnored ignored;
    if (!UseCommaDecimalLocale(env, locales))
      GTEST_SKIP() << "no locale with a decimal comma here (de_DE.UTF-8), and localedef could "
                      "not make one";
    const auto system = platform::makeSystemPlatform();
    for (const platform::LocaleItem item :
         {platform::LocaleItem::DecimalSeparator, platform::LocaleItem::ShortDatePattern,
          platform::LocaleItem::DateSeparator, platform::LocaleItem::TimeSeparator,
          platform::LocaleItem::AmText, platform::LocaleItem::PmText,
          platform::LocaleItem::HoursLeadingZero, platform::LocaleItem::TimeFormat,
          platform::LocaleItem::TimeMarkerPosition})
      if (auto value = system->localeItem(item)) fake->locale[item] = *value;
  }
  fake->tree->children["srv"].children["temp"].files = {{"b", 1536}};
  fake->computer = "WORK,STATION \"7\"";
  const std::string report = dir + "/report.csv";
  ASSERT_EQ(run({"survey", "temp", "--csv", report}), ExitSuccess) << err.str();

  const std::string script = dir + "/read.py";
  std::ofstream(script) << "import csv, json, sys\n"
                           "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                           "    records = list(csv.reader(f))\n"
                           "print(len(records))\n"
                           "for record in records[-6:]:\n"
                           "    print(json.dumps(record))\n";
  FILE* python = ::popen(("python3 '" + script + "' '" + report + "'").c_str(), "r");
  ASSERT_TRUE(python);
  std::vector<std::string> lines;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, python)) {
    lines.emplace_back(buffer);
    lines.back().pop_back();
  }
  ASSERT_EQ(::pclose(python), 0);
  ASSERT_EQ(lines.size(), 7u);
  const std::string asterisks = "[\"" + std::string(42, '*') + "\"]";
  EXPECT_EQ(lines[0], "35");  // 29 rows and the footer
  EXPECT_EQ(lines[1], asterisks);
  EXPECT_EQ(lines[2], R"(["Report for computer", "WORK,STATION \"7\""])");
  EXPECT_EQ(lines[3], R"(["Estimated total size", "1,5 KB"])");
  EXPECT_THAT(lines[4], StartsWith(R"(["Generated with Tarnwick at", ")"));
  EXPECT_EQ(std::count(lines[4].begin(), lines[4].end(), '"'), 4);  // two fields
  EXPECT_EQ(lines[5], R"(["Tarnwick is freeware written by", " The Tarnwick Project 2026", )"
                      R"(" https://tarnwick.example/"])");
  EXPECT_EQ(lines[6], asterisks);
}

}  // namespace
}  // namespace tarnwick::cli
