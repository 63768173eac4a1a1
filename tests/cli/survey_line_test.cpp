/*
 * Tests SurveyLine, which writes a SurveyRecord as one JSON line, and ReadSurveyLine, which
 * returns either the record or a text saying why a line was refused. Each line must stay under
 * LineLimit and hold no newline. To fit, the writer drops locations first, then counts, and then
 * shortens the computer name, listing what it dropped in a "cut" array. Each folder's bytes must
 * come back whatever was cut. UtcTimeText, which writes a time point as UTC text, is tested at the
 * end.
 */
#include "cli/survey_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/json.h"
#include "cli/json_reader.h"
#include "core/folder_catalogue.h"

namespace tarnwick::cli {
namespace {

using ::testing::HasSubstr;

// The largest value a std::uint64_t holds, so counts print at their widest (20 digits).
constexpr std::uint64_t kLargest = 18446744073709551615ull;

// Every folder of the catalogue found, each at a path of `pathLength` bytes, with counts of a
// large profile, or all as large as they come.
SurveyRecord AllFolders(std::string computer, std::size_t pathLength, bool largest = false) {
  // Gives one folder for each catalogue entry, in catalogue order. Paths are padded with 'x' up to
  // pathLength and never shortened, so the writer has something to cut.
  SurveyRecord survey{std::move(computer), "2026-12-13T07:25:05Z", "1.0", true, true, {}};
  for (const CatalogueEntry& entry : FolderCatalogue) {
    std::string path = "C:\\" + std::string(entry.Caption);
    path.resize(std::max(path.size(), pathLength), 'x');
    if (largest)
      survey.folders.push_back(
          {std::string(entry.Caption), kLargest, path, kLargest, kLargest, kLargest});
    else
      survey.folders.push_back({std::string(entry.Caption), 123456789012, path, 987654, 65432, 0});
  }
  return survey;
}

// Reads the items of the "cut" member. A line that does not parse, or has no "cut", gives the
// empty list, the same as nothing cut.
std::vector<std::string> Cut(const std::string& line) {
  std::vector<std::string> cut;
  const std::optional<JsonValue> value = ParseJson(line);
  if (const JsonValue* member = value ? value->member("cut") : nullptr)
    for (const JsonValue& item : member->items) cut.push_back(item.text);
  return cut;
}

// The cases climb from nothing cut to all three cuts. The expected list always keeps the same
// order: locations, then counts, then computer.
TEST(SurveyLine, FitsWhateverTheComputerAndPathsAreAndReadsBack) {
  const struct {
    std::string computer;
    std::size_t pathLength;
    bool largest;
    std::vector<std::string> cut;
  } cases[] = {
      {"WORKSTATION7", 0, false, {}},
      {"pc\"\\\x01\x1f", 0, false, {}},
      {"WORKSTATION7", 30, false, {"locations"}},
      {"WORKSTATION7", 260, false, {"locations"}},
      {"WORKSTATION7", 32767, false, {"locations"}},
      {"WORKSTATION7", 260, true, {"locations", "counts"}},
      {"r\xC3\xA9seau-\xE2\x82\xAC", 260, false, {"locations"}},
      {"bad\x80\xFFutf8", 260, false, {"locations"}},
      {"", 260, false, {"locations"}},
      {std::string(64, 'n'), 260, true, {"locations", "counts"}},
      // Names no system gives: escaped six bytes to one, or longer than the line itself.
      {std::string(100, '\x01'), 260, true, {"locations", "counts"}},
      {std::string(255, '\x01'), 260, true, {"locations", "counts", "computer"}},
      {std::string(5000, '"'), 260, false, {"locations", "counts", "computer"}},
      {std::string(3000, 'a') + "\xE2\x82\xAC", 0, true, {"locations", "counts", "computer"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.computer.substr(0, 20)) + " paths of " +
                 std::to_string(c.pathLength) + (c.largest ? ", largest counts" : ""));
    const SurveyRecord survey = AllFolders(c.computer, c.pathLength, c.largest);
    const std::string line = SurveyLine(survey);
    EXPECT_LT(line.size(), LineLimit);  // the end of line makes it at most LineLimit
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // The line must still be valid JSON after any cut, or ReadSurveyLine could not read it back.
    ASSERT_TRUE(ParseJson(line)) << line;
    EXPECT_EQ(Cut(line), c.cut);
    auto read = ReadSurveyLine(line);
    ASSERT_TRUE(std::holds_alternative<SurveyRecord>(read)) << std::get<std::string>(read);
    const SurveyRecord& back = std::get<SurveyRecord>(read);
    // Every folder's bytes survive whatever else goes.
    ASSERT_EQ(back.folders.size(), FolderCatalogue.size());
    for (std::size_t i = 0; i < back.folders.size(); ++i) {
      EXPECT_EQ(back.folders[i].caption, FolderCatalogue[i].Caption);
      EXPECT_EQ(back.folders[i].bytes, survey.folders[i].bytes);
    }
    EXPECT_EQ(back.time, survey.time);
    EXPECT_TRUE(back.diskUsage && back.countLinksOnce);
    // Names holding byte 0x80 or 0xFF need not come back byte for byte, so only names without them
    // are compared whole. find_first_of treats the text as a set of single bytes.
    const bool nameWhole = c.computer.find_first_of("\x80\xFF") == std::string::npos;
    if (c.cut.size() < 3 && nameWhole) {
      EXPECT_EQ(back.computer, c.computer);
    }
    // Only the third cut shortens the name itself.
    if (c.cut.size() == 3) {
      // A shortened name is a start of the name, cut between whole characters.
      EXPECT_FALSE(back.computer.empty());
      EXPECT_TRUE(c.computer.starts_with(back.computer));
      // The shortened name must not end in a broken character that JSON writing would have to
      // replace.
      EXPECT_EQ(JsonString(back.computer).find("\xEF\xBF\xBD"), std::string::npos);
    }
  }
}

// Two rows get locations of 3000 and 1500 bytes. Dropping just those two fits the line, which
// shows the longest locations are dropped first and no others.
TEST(SurveyLine, TheLongestLocationsGoFirstAndOnlyAsManyAsNeeded) {
  SurveyRecord survey = AllFolders("PC", 0);
  survey.folders[3].location = std::string(3000, 'L');
  survey.folders[7].location = std::string(1500, 'M');
  const auto read = std::get<SurveyRecord>(ReadSurveyLine(SurveyLine(survey)));
  for (std::size_t i = 0; i < read.folders.size(); ++i) {
    SCOPED_TRACE(read.folders[i].caption);
    EXPECT_EQ(read.folders[i].location.has_value(), i != 3 && i != 7);
    // The optional file count is still there, so counts were never cut.
    EXPECT_TRUE(read.folders[i].files);  // the counts stay while dropping locations suffices
  }
}

// Two short rows fit without any cut, so the line has no "cut" key. The false flags, a location
// holding quotes, and the counts must all come back as written.
TEST(SurveyLine, KeepsEverythingOfAnOrdinarySurvey) {
  SurveyRecord survey{"WORKSTATION7", "2026-01-31T23:59:59Z", "1.0", false, false, {}};
  survey.folders.push_back({"Temp", 5321, "/tmp", 12, 3, 0});
  survey.folders.push_back({"Personal", 0, "/home/u/My \"Documents\"", 0, 1, 7});
  const std::string line = SurveyLine(survey);
  EXPECT_EQ(line.find("\"cut\""), std::string::npos);
  const auto read = std::get<SurveyRecord>(ReadSurveyLine(line));
  EXPECT_EQ(read.computer, "WORKSTATION7");
  EXPECT_EQ(read.version, "1.0");
  EXPECT_FALSE(read.diskUsage || read.countLinksOnce);
  ASSERT_EQ(read.folders.size(), 2u);
  EXPECT_EQ(read.folders[1].location, "/home/u/My \"Documents\"");
  EXPECT_EQ(read.folders[1].directories, 1u);
  EXPECT_EQ(read.folders[1].onlineOnlyBytes, 7u);
}

// Each line breaks one rule, and the reason must name it. good holds the members c, t, v and m but
// no format number and no folders, so each case adds or changes just what it tests. Folder names
// match by exact case, so "temp" is refused. A location that is not a text is caught at the fifth
// array item.
TEST(ReadSurveyLine, SaysWhyALineIsNotASurvey) {
  const std::string good = R"("c":"PC","t":"2026-12-13T07:25:05Z","v":"1.0","m":[])";
  const struct {
    std::string line, reason;
  } cases[] = {
      {"", "not well-formed JSON"},
      {R"({"tarnwick":1,"c":"PC")", "not well-formed JSON"},  // cut by an agent
      {R"({"level":"info","msg":"done"})", "not a survey line"},
      {R"({"tarnwick":2,)" + good + R"(,"f":{}})", "format 2"},
      {R"({"tarnwick":1,"t":"2026-12-13T07:25:05Z","v":"1.0","m":[],"f":{}})", "computer"},
      {R"({"tarnwick":1,"c":"PC","t":"13.12.2026","v":"1.0","m":[],"f":{}})", "time"},
      {R"({"tarnwick":1,)" + good + "}", "no folders"},
      {R"({"tarnwick":1,"c":"PC","t":"2026-12-13T07:25:05Z","v":"1.0","m":["fast"],"f":{}})",
       "unknown measure"},
      {R"({"tarnwick":1,)" + good + R"(,"f":{"Attic":[1]}})", "unknown folder \"Attic\""},
      {R"({"tarnwick":1,)" + good + R"(,"f":{"temp":[1]}})", "unknown folder \"temp\""},
      {R"({"tarnwick":1,)" + good + R"(,"f":{"Temp":[1,2]}})", "folder \"Temp\""},
      {R"({"tarnwick":1,)" + good + R"(,"f":{"Temp":[-1]}})", "bytes are not a count"},
      {R"({"tarnwick":1,)" + good + R"(,"f":{"Temp":[1,2,3,4,5]}})", "location is not a text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto read = ReadSurveyLine(c.line);
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_THAT(std::get<std::string>(read), HasSubstr(c.reason));
  }
}

// The epoch gives all zeros. A time 999 ms before midnight on a leap day is written at its last
// whole second, which shows fractions are dropped rather than rounded into the next day.
TEST(UtcTimeText, WritesTheMomentInUtcToTheSecond) {
  using namespace std::chrono;
  EXPECT_EQ(UtcTimeText(system_clock::time_point{}), "1970-01-01T00:00:00Z");
  const auto leapDay = sys_days{year{2028} / February / 29} + hours{23} + minutes{59} +
                       seconds{59} + milliseconds{999};
  EXPECT_EQ(UtcTimeText(leapDay), "2028-02-29T23:59:59Z");
}

}  // namespace
}  // namespace tarnwick::cli
