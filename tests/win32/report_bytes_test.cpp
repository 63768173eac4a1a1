// The report's bytes on Windows: texts that all fit the ANSI code page are written in it, byte for
// byte as Tarnwick has always written them; other characters give UTF-8 behind a byte-order mark.
// The reader takes both.
#include <gtest/gtest.h>

#include "platform/win32/win32_platform.h"
#include "report/report.h"
#include "report/report_reader.h"
#include "tests/win32/win32_support.h"

namespace tarnwick {
namespace {

class FixedClock : public platform::Win32Platform {
 public:
  platform::LocalTime localTime() override { return {2011, 1, 15, 15, 42, 7, 12}; }
};

// What the build before UTF-8 texts wrote for the rows of ReportOf("C:\\users\\René\\Documents »
// Café") in code page 1252, up to its credit line.
const std::string kAnsiReportToTheCredit =
    "\"Common Files\",\"C:\\Program Files\\Common Files\",\"312.5 MB\"\r\n"
    "Windows,C:\\WINDOWS,\"7.83 GB\"\r\n"
    "Personal,\"C:\\users\\Ren\xE9"
    "\\Documents \xBB"
    " Caf\xE9"
    "\",\"1.2 GB\"\r\n"
    "Fonts\r\n"
    "******************************************\r\n"
    "Report for computer,WORKSTATION7\r\n"
    "Estimated total size,8.78 GB\r\n"
    "Generated with Tarnwick at,1/15/11 3:42:07 pm\r\n";

class Win32ReportBytes : public ::testing::Test {
 protected:
  // The report's bytes for four rows, Personal's location as given.
  std::string ReportOf(const std::string& personal) {
    std::vector<FolderRow> rows = {
        {"Common Files", true, {"C:\\Program Files\\Common Files", "312.5 MB"}},
        {"Windows", true, {"C:\\WINDOWS", "7.83 GB"}},
        {"Personal", true, {personal, "1.2 GB"}},
        {"Fonts", false, {}},
    };
    RegionalSettings settings;
    ReportSubject subject{rows,
                          9430000000ull,
                          settings,
                          [] { return std::string("WORKSTATION7"); },
                          [](const std::string&) {},
                          {}};
    ExportReportTo(platform, report, subject);
    return testing::FileContents(report);
  }

  FixedClock platform;
  testing::ScratchFolder scratch;
  std::string report = scratch.utf8() + "\\Tarnwick.csv";
};

TEST_F(Win32ReportBytes, TextsOfTheAnsiCodePageAreWrittenAsBefore) {
  if (GetACP() != 1252) GTEST_SKIP() << "the bytes kept are those of code page 1252";
  const std::string personal = "C:\\users\\Ren\u00e9\\Documents \u00bb Caf\u00e9";
  const std::string written = ReportOf(personal);
  EXPECT_EQ(written,
            kAnsiReportToTheCredit + CreditLine() + "\r\n" + std::string(42, '*') + "\r\n");

  const std::optional<ReportRead> read = ReadReportText(platform, written);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->rows[2].location, personal);
}

TEST_F(Win32ReportBytes, OtherCharactersGiveUtf8BehindAByteOrderMark) {
  struct Case {
    const char* what;
    std::string location;
    std::string shown;  // as the report holds it
  };
  const Case cases[] = {
      {"Japanese", "C:\\users\\\u65e5\u672c\u8a9e\\Documents", ""},
      {"an emoji", "C:\\users\\ren\\\U0001F4C1-Folder", ""},
      // A name that is not valid UTF-16 holds a lone surrogate; a spreadsheet gets U+FFFD.
      {"a lone surrogate", "C:\\users\\bad\xED\xA0\x80name", "C:\\users\\bad\uFFFDname"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string written = ReportOf(c.location);
    const std::string shown = c.shown.empty() ? c.location : c.shown;
    ASSERT_TRUE(written.starts_with("\xEF\xBB\xBF\"Common Files\"")) << written;
    EXPECT_NE(written.find("\r\nPersonal," + shown + ",\"1.2 GB\"\r\n"), std::string::npos)
        << written;
    const std::optional<ReportRead> read = ReadReportText(platform, written);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rows[2].location, shown);
    EXPECT_EQ(read->totalSize, "8.78 GB");
  }
}

}  // namespace
}  // namespace tarnwick
