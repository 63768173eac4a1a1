// The texts of the report: comma text, the extension rule, the date and time, the messages.
#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "report/report.h"
#include "report/report_reader.h"
#include "tarnwick/identity.h"
#include "tests/report/report_test_support.h"

namespace tarnwick {
namespace {

using platform::FakePlatform;
using testing::German;
using testing::UnitedStates;

// Each case pairs the fields with the exact line CommaText must give. A field is quoted when it
// holds a blank, a byte from 0x01 to 0x1f, a comma or a quote, and each quote inside is doubled. A
// NUL or 0x7f leaves a field bare. An empty field is quoted only when it is the line's only field,
// so two empty fields give just "," and no fields give an empty line.
TEST(CommaText, QuotesFieldsWithBlanksControlBytesCommasAndQuotes) {
  // No lead bytes are set on this platform, unlike doubleByte below, so every byte counts as a
  // character of its own.
  auto single = FakePlatform::Windows();
  struct Case {
    std::vector<std::string> fields;
    std::string line;
  };
  const Case cases[] = {
      {{"Windows", "C:\\WINDOWS", "7.83 GB"}, "Windows,C:\\WINDOWS,\"7.83 GB\""},
      {{"Send to"}, "\"Send to\""},
      {{"a,b"}, "\"a,b\""},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {{"\"\""}, "\"\"\"\"\"\""},
      {{"tab\there"}, "\"tab\there\""},
      {{"\x01"}, "\"\x01\""},
      {{"line\r\nbreak"}, "\"line\r\nbreak\""},
      {{"\x1f"
        "x"},
       "\"\x1f"
       "x\""},
      {{"!~\x7f"}, "!~\x7f"},  // 0x21 and above are no reason to quote
      {{std::string("a\0b", 3)}, std::string("a\0b", 3)},
      {{"C:\\Program Files\\Common Files"}, "\"C:\\Program Files\\Common Files\""},
      {{""}, "\"\""},  // a line whose only field is empty
      {{"", ""}, ","},
      {{"a", ""}, "a,"},
      {{"", "b"}, ",b"},
      {{}, ""},
      // A single-byte code page takes every byte for itself.
      {{"\x81\x22"}, "\"\x81\"\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(CommaText(*single, c.fields), c.line);
  }
}

// With 0x81 and 0x82 as lead bytes, the byte after each belongs to its character, so a trail byte
// that reads as a quote, comma or blank neither causes quoting nor is doubled. Trace of
// "\x81\x81\x22": the first 0x81 leads and the second is its trail, so 0x22 stands alone as a
// quote; the field is quoted and that quote doubled.
TEST(CommaText, NeverTakesATrailByteForAQuoteOrComma) {
  auto doubleByte = FakePlatform::Windows();
  doubleByte->leadBytes = {0x81, 0x82};
  struct Case {
    std::string field;
    std::string line;
  };
  const Case cases[] = {
      {"\x81\x22", "\x81\x22"},
      {"\x81\x2c", "\x81\x2c"},
      {"\x82\x20", "\x82\x20"},
      {"x \x81\x22", "\"x \x81\x22\""},      // quoted for the blank; the trail byte is not doubled
      {"\x81\x22\"", "\"\x81\x22\"\"\""},    // a quote after the character is one of its own
      {"ab\x81", "ab\x81"},                  // a lead byte at the end stands alone
      {"\x81\x81\x22", "\"\x81\x81\"\"\""},  // lead, trail, then a quote of its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(CommaText(*doubleByte, {c.field}), c.line);
  }
}

// Only the last name of the path is searched for a dot. Windows takes "\" and "/" as separators,
// POSIX only "/". A trailing dot counts as an empty extension, and a path ending in a separator
// gets ".csv" appended to an empty name.
TEST(ChangeExtension, ReplacesTheLastExtensionOfTheFileNameOnly) {
  auto windows = FakePlatform::Windows();
  auto doubleByte = FakePlatform::Windows();
  doubleByte->leadBytes = {0x81};
  auto posix = FakePlatform::Posix();
  struct Case {
    platform::Platform& platform;
    std::string path;
    std::string report;
  };
  // With 0x81 as a lead byte, the "\" after it in "C:\\a.b\x81\\tool" is a trail byte, so the last
  // separator is the one after "C:". The last dot, in "a.b", then gives "C:\\a.csv". Without lead
  // bytes the name is "tool", which has no dot and so gets ".csv" appended. Likewise "x\x81."
  // keeps its dot as a trail byte and gains ".csv".
  const Case cases[] = {
      {*windows, "C:\\Tools\\Tarnwick.exe", "C:\\Tools\\Tarnwick.csv"},
      {*windows, "C:\\Tools\\tarnwick", "C:\\Tools\\tarnwick.csv"},
      {*windows, "C:\\my.tools\\tarnwick", "C:\\my.tools\\tarnwick.csv"},
      {*windows, "C:/my.tools/tarnwick", "C:/my.tools/tarnwick.csv"},  // typed with "/"
      {*windows, "C:\\Tools\\Tarnwick.tar.exe", "C:\\Tools\\Tarnwick.tar.csv"},
      {*windows, "C:\\Tools\\tarnwick.", "C:\\Tools\\tarnwick.csv"},
      {*windows, "C:tarnwick", "C:tarnwick.csv"},
      {*windows, "C:.x\\", "C:.x\\.csv"},
      {*windows, "", ".csv"},
      // A trail byte that reads "\" or "." is part of its character.
      {*windows, "C:\\a.b\x81\\tool", "C:\\a.b\x81\\tool.csv"},
      {*doubleByte, "C:\\a.b\x81\\tool", "C:\\a.csv"},
      {*doubleByte, "C:\\ab\\x\x81.", "C:\\ab\\x\x81..csv"},
      {*posix, "/opt/tarnwick/bin/tarnwick", "/opt/tarnwick/bin/tarnwick.csv"},
      {*posix, "/opt/tarn.wick/bin/tarnwick", "/opt/tarn.wick/bin/tarnwick.csv"},
      {*posix, "/opt/tarnwick/bin/tarnwick.bin", "/opt/tarnwick/bin/tarnwick.csv"},
      {*posix, "/home/u/odd.dir\\tarnwick", "/home/u/odd.csv"},  // "\" is a name's byte here
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ChangeExtension(c.platform, c.path, ".csv"), c.report);
  }
  // The stem keeps its case and only the extension becomes ".bak".
  EXPECT_EQ(BackupPath(*windows, "C:\\Tools\\Tarnwick.csv"), "C:\\Tools\\Tarnwick.bak");
  EXPECT_EQ(BackupPath(*windows, "C:\\Tools\\tarnwick.csv"), "C:\\Tools\\tarnwick.bak");
  // With an extensionless module path, the report path gets ".csv" appended, as ChangeExtension
  // gave above.
  windows->modulePath = "C:\\Tools\\tarnwick";
  EXPECT_EQ(ReportPath(*windows), "C:\\Tools\\tarnwick.csv");
}

// The date follows shortDatePattern, and the time follows the hour, leading-zero and marker
// settings. An exact midnight drops the time altogether, even with 999 milliseconds. Milliseconds
// are cut, not rounded, so 11:59:59.999 stays 11:59:59 AM. On a twelve-hour clock, hour 0 shows as
// 12 AM and hour 12 as 12 PM.
TEST(DateTimeText, FollowsTheRegionalSettings) {
  auto single = FakePlatform::Windows();
  const RegionalSettings us = UnitedStates();
  const RegionalSettings de = German();
  // Its cases show a two-digit year and lower-case markers.
  const RegionalSettings fallback;  // what the program uses when nothing can be read
  RegionalSettings korean = us;
  korean.shortDatePattern = "yyyy-MM-dd";
  // The marker goes between date and time instead of after the time.
  korean.markerBeforeTime = true;
  korean.amText = "\xec\x98\xa4\xec\xa0\x84";
  korean.pmText = "\xec\x98\xa4\xed\x9b\x84";
  // The "/" in the pattern is replaced by dateSeparator, so "dd/MM/yy" on 15 January 2011 gives
  // "15-01-11".
  RegionalSettings dashes = de;
  dashes.dateSeparator = "-";
  dashes.shortDatePattern = "dd/MM/yy";
  // "dddd" and "MMMM" give full weekday and month names, and "ddd" and "MMM" give abbreviations,
  // as in "Sun 04-Sep-11".
  RegionalSettings names = us;
  names.shortDatePattern = "dddd, MMMM dd, yyyy";
  RegionalSettings shortNames = us;
  shortNames.shortDatePattern = "ddd dd-MMM-yy";
  // Text between single quotes is copied as it stands.
  RegionalSettings quoted = us;
  quoted.shortDatePattern = "d 'de' MMMM 'de' yyyy";
  // Two apostrophes give one apostrophe, and the double-quoted "y/" is copied as text instead of
  // being read as a year letter. The result is "15'1y/11".
  RegionalSettings doubledQuote = us;
  doubledQuote.shortDatePattern = "d''M\"y/\"yy";
  // With empty markers, the time ends at the seconds with no trailing blank.
  RegionalSettings noMarkers = us;
  noMarkers.amText = noMarkers.pmText = "";

  struct Case {
    const RegionalSettings& settings;
    platform::LocalTime time;
    std::string text;
  };
  const Case cases[] = {
      {us, {2011, 1, 15, 15, 42, 7, 0}, "1/15/2011 3:42:07 PM"},
      {us, {2011, 1, 15, 0, 0, 1, 0}, "1/15/2011 12:00:01 AM"},
      {us, {2011, 1, 15, 12, 0, 0, 0}, "1/15/2011 12:00:00 PM"},
      {us, {2011, 1, 15, 11, 59, 59, 999}, "1/15/2011 11:59:59 AM"},
      {us, {2011, 1, 15, 0, 0, 0, 999}, "1/15/2011"},  // midnight: the milliseconds do not count
      {de, {2011, 1, 15, 15, 42, 7, 0}, "15.01.2011 15:42:07"},
      {de, {2011, 1, 5, 9, 5, 3, 0}, "05.01.2011 09:05:03"},
      {de, {2011, 1, 5, 0, 0, 0, 0}, "05.01.2011"},
      {fallback, {2011, 1, 15, 15, 42, 7, 0}, "1/15/11 3:42:07 pm"},
      {fallback, {2009, 12, 31, 9, 0, 0, 0}, "12/31/09 9:00:00 am"},
      {korean, {2011, 1, 15, 15, 42, 7, 0}, "2011-01-15 \xec\x98\xa4\xed\x9b\x84 3:42:07"},
      {dashes, {2011, 1, 15, 15, 42, 7, 0}, "15-01-11 15:42:07"},
      {names, {2011, 1, 15, 0, 0, 0, 0}, "Saturday, January 15, 2011"},
      {shortNames, {2011, 9, 4, 0, 0, 0, 0}, "Sun 04-Sep-11"},
      {quoted, {2011, 1, 15, 0, 0, 0, 0}, "15 de January de 2011"},
      {doubledQuote, {2011, 1, 15, 0, 0, 0, 0}, "15'1y/11"},
      {noMarkers, {2011, 1, 15, 15, 42, 7, 0}, "1/15/2011 3:42:07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DateTimeText(*single, c.time, c.settings), c.text);
  }
}

// With 0x94 as a lead byte, the "d" after it is a trail byte and not a day letter. The result is
// 2011, then the two-byte character, then the month 1. Without lead bytes, the same "d" gives the
// day 15.
TEST(DateTimeText, NeverTakesATrailByteForAPatternLetter) {
  auto doubleByte = FakePlatform::Windows();
  doubleByte->leadBytes = {0x94};
  auto single = FakePlatform::Windows();
  RegionalSettings settings = UnitedStates();
  settings.shortDatePattern =
      "yyyy\x94"
      "dM";
  const platform::LocalTime time{2011, 1, 15, 0, 0, 0, 0};
  EXPECT_EQ(DateTimeText(*doubleByte, time, settings),
            "2011\x94"
            "d1");
  EXPECT_EQ(DateTimeText(*single, time, settings),
            "2011\x94"
            "151");
}

// Known codes carry a fixed text, and any other code, 0 included, reads "I/O error" with its
// number. The code itself is kept.
TEST(IoFailure, CarriesTheFixedMessageOfItsCode) {
  struct Case {
    int code;
    std::string message;
  };
  const Case cases[] = {
      {2, "File not found"},
      {3, "Invalid filename"},
      {4, "Too many open files"},
      {5, "File access denied"},
      {100, "Read beyond end of file"},
      {101, "Disk full"},
      {106, "Invalid numeric input"},
      {32, "I/O error 32"},
      {1117, "I/O error 1117"},
      {0, "I/O error 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const IoFailure failure(c.code);
    EXPECT_EQ(failure.code(), c.code);
    EXPECT_EQ(failure.what(), c.message);
  }
}

// A full stop is added only when the last byte sorts above "." (0x2e). For example, "/" (0x2f)
// gets one, while "-" (0x2d) and "." itself do not. Empty text stays empty.
TEST(WithFullStop, AppendsAFullStopAfterACharacterThatSortsAfterIt) {
  EXPECT_EQ(WithFullStop("File not found"), "File not found.");
  EXPECT_EQ(WithFullStop("I/O error 32"), "I/O error 32.");
  EXPECT_EQ(WithFullStop(""), "");
  EXPECT_EQ(WithFullStop("Done."), "Done.");
  EXPECT_EQ(WithFullStop("range -"), "range -");  // "-" sorts before "."
  EXPECT_EQ(WithFullStop("a/"), "a/.");
  EXPECT_EQ(WithFullStop("caf\xc3\xa9"), "caf\xc3\xa9.");  // bytes above 0x7f sort after "."
}

// The phrase naming the program as freeware and ending in "by", the maker with the year, the
// full web address, each after a comma and a blank.
TEST(CreditLine, NamesTheProgramAsFreewareThenItsMakerAndYearThenItsAddress) {
  const std::string line = CreditLine();
  const std::string maker = std::string(identity::Maker) + " " + identity::Year;
  // The tail is the last two fields. The phrase is what remains before them.
  const std::string tail = ", " + maker + ", " + identity::WebAddress;
  ASSERT_TRUE(line.ends_with(tail)) << line;
  const std::string phrase = line.substr(0, line.size() - tail.size());
  EXPECT_TRUE(phrase.starts_with(identity::ProgramName)) << phrase;
  EXPECT_NE(phrase.find("freeware"), std::string::npos) << phrase;
  EXPECT_TRUE(phrase.ends_with(" by")) << phrase;
  EXPECT_EQ(phrase.find(','), std::string::npos) << "a comma inside would make a fourth field";
  EXPECT_TRUE(std::string_view(identity::WebAddress).starts_with("https://"));
}

// The rows as the report writes them read back: the last pair of each row, whatever its
// locations hold, trail bytes that look like a quote or a comma included.
TEST(ReadReportText, ReadsTheRowsAndTotalTheReportWrote) {
  auto doubleByte = FakePlatform::Windows();
  doubleByte->leadBytes = {0x81};
  std::vector<FolderRow> rows;
  for (const CatalogueEntry& entry : FolderCatalogue)
    rows.push_back({std::string(entry.Caption), false, {}});
  // This row has four sub-items, and the reader takes the last pair. The location holds a comma,
  // quotes and a line break, so it can only come back whole if the quoting is read correctly.
  rows[0].SubItems = {"C:\\old", "1 KB", "C:\\a,b \"c\"\r\nd", "7,83 GB"};
  // Under lead byte 0x81, these trail bytes read as a quote and a comma and must not split the
  // field.
  rows[4].SubItems = {"C:\\\x81\x22\x81\x2c", "0 bytes"};
  // The footer as this version quotes it, and bare as an earlier one wrote it.
  for (const char* computerAndTotal :
       {"Report for computer,\"W,S\r\n\"\"x\"\"\"\r\nEstimated total size,\"9,43 GB\"\r\n",
        "Report for computer,W,S\r\nEstimated total size,9,43 GB\r\n"}) {
    SCOPED_TRACE(computerAndTotal);
    const std::string footer = "******************************************\r\n" +
                               std::string(computerAndTotal) +
                               "Generated with Tarnwick at,1/15/2011\r\ncredit\r\n"
                               "******************************************\r\n";
    // This is the text ReportRowSection writes, followed by a complete footer.
    const std::optional<ReportRead> read =
        ReadReportText(*doubleByte, ReportRowSection(*doubleByte, rows) + footer);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->rows.size(), 29u);
    EXPECT_EQ(read->rows[0].location, "C:\\a,b \"c\"\r\nd");
    EXPECT_EQ(read->rows[0].size, "7,83 GB");
    EXPECT_EQ(read->rows[4].location, "C:\\\x81\x22\x81\x2c");
    // A row with no sub-items reads back without a location.
    EXPECT_EQ(read->rows[1].location, std::nullopt);
    // In the bare footer, the total is everything after the label's comma, so "9,43 GB" survives
    // its own comma.
    EXPECT_EQ(read->totalSize, "9,43 GB");
    // The same report with line feeds alone, as an editor may leave it.
    std::string lineFeeds = ReportRowSection(*doubleByte, rows) + footer;
    // Each pass erases the "\r" of one "\r\n". This includes the one inside the quoted location,
    // which therefore reads back with "\n" alone.
    for (std::size_t at; (at = lineFeeds.find("\r\n")) != std::string::npos;)
      lineFeeds.erase(at, 1);
    const std::optional<ReportRead> fed = ReadReportText(*doubleByte, lineFeeds);
    ASSERT_TRUE(fed);
    EXPECT_EQ(fed->rows[0].location, "C:\\a,b \"c\"\nd");
    EXPECT_EQ(fed->totalSize, "9,43 GB");
  }
}

// Only a whole report is one: a user's notes after it, or a footer cut short, make the file
// something else, which a report must never replace.
TEST(ReadReportText, IsAReportOnlyToItsLastLine) {
  // The text counts as a report only when the closing asterisks are its last line. A byte-order
  // mark at the very start and a missing final line end are allowed. Anything after the last line,
  // even one empty line, makes it something else.
  auto system = FakePlatform::Posix();
  std::vector<FolderRow> rows;
  for (const CatalogueEntry& entry : FolderCatalogue)
    rows.push_back({std::string(entry.Caption), false, {}});
  rows[4].SubItems = {"/tmp", "1.5 KB"};
  const std::string head = ReportRowSection(*system, rows) +
                           "******************************************\r\n"
                           "Report for computer,host\r\nEstimated total size,\"1.5 KB\"\r\n"
                           "Generated with Tarnwick at,1/15/2011\r\ncredit, maker 2011, url\r\n";
  const std::string report = head + "******************************************\r\n";
  const struct {
    const char* name;
    std::string text;
    bool isReport;
  } cases[] = {
      {"the report", report, true},
      {"after a byte-order mark", "\xEF\xBB\xBF" + report, true},
      {"its last line end dropped", report.substr(0, report.size() - 2), true},
      {"notes appended", report + "NOTES\r\n", false},
      {"an empty line appended", report + "\r\n", false},
      {"a second report appended", report + report, false},
      {"the closing asterisks missing", head, false},
      {"the credit line missing too", head.substr(0, head.find("credit")), false},
      {"a byte-order mark in the middle", head + "\xEF\xBB\xBF" + report.substr(head.size()),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ReportRead> read = ReadReportText(*system, c.text);
    EXPECT_EQ(read.has_value(), c.isReport);
    // Rows are checked only when the text was taken as a report.
    if (read) {
      EXPECT_EQ(read->rows[4].location, "/tmp");
    }
  }
}

}  // namespace
}  // namespace tarnwick
