/*
 * Tests ParseArguments against one declared command, whose --csv option takes a value and whose
 * --all flag takes none, and tests FormatTable's column padding. The parsing cases check where
 * options may stand, both ways of giving a value, the "--" end of options, and the exact error
 * text for each refused argument list.
 */
#include "cli/arguments.h"

#include <gtest/gtest.h>

#include "cli/table.h"

namespace tarnwick::cli {
namespace {

// The cases need only these two options, so that an undeclared one such as --json, or a value
// given to --all, is refused.
const std::vector<CommandSyntax> commands{
    {"report", "[FOLDER...]", "", "", {{"--csv", "FILE", ""}, {"--all", "", ""}}},
};

// Only the first '=' splits an option from its value, so "--csv=a=b.csv" gives "a=b.csv"; after
// "--", even "--all" and "-" are operands.
TEST(ParseArguments, TakesOptionsAnywhereInBothValueForms) {
  const struct {
    std::vector<std::string> args;
    std::string csv;
    std::vector<std::string> operands;
  } cases[] = {
      {{"report", "--csv", "out.csv", "Temp"}, "out.csv", {"Temp"}},
      {{"report", "Temp", "--csv=a=b.csv"}, "a=b.csv", {"Temp"}},
      {{"report", "--csv", "--all"}, "--all", {}},  // a value is taken as it comes
      {{"report", "--csv=-", "--", "--all", "-"}, "-", {"--all", "-"}},
      {{"report", "--all", "--csv", "x", "--all"}, "x", {}},  // a flag twice is the flag
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    ParseResult result = ParseArguments(commands, c.args);
    ASSERT_EQ(result.error, "");
    EXPECT_EQ(result.arguments.value("--csv"), c.csv);
    EXPECT_EQ(result.arguments.operands, c.operands);
  }
}

TEST(ParseArguments, RejectsWhatTheCommandDoesNotDeclare) {
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{}, "no command given"},
      {{"export"}, "unknown command \"export\""},
      {{"report", "--json"}, "unknown option \"--json\" for report"},
      {{"report", "--csv"}, "option --csv needs a value (FILE)"},
      {{"report", "--all=yes"}, "option --all takes no value"},
      // Refused before the command runs, rather than failing after a whole survey.
      {{"report", "--csv", "", "Temp"}, "option --csv needs a value (FILE), not the empty text"},
      {{"report", "--csv=", "Temp"}, "option --csv needs a value (FILE), not the empty text"},
      {{"report", "--csv", "a", "--csv=b"},
       "option --csv is given twice (\"a\" and \"b\"); give it once"},
      {{"report", "--csv", "a", "--csv", "a"},
       "option --csv is given twice (\"a\" and \"a\"); give it once"},
      {{"help", "export"}, "unknown command \"export\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(ParseArguments(commands, c.args).error, c.error);
  }
}

// The accented caption is five bytes but four characters. Widths count characters, so "Common
// Files" (12) plus two blanks makes the first column 14 wide, and a row whose later cells are
// empty ends after its caption.
TEST(FormatTable, PadsColumnsByCharactersAndLeavesNoTrailingBlanks) {
  EXPECT_EQ(
      FormatTable({"Folder", "Location", "Size"}, {{"Temp", "/tmp", "1 KB"},
                                                   {"Caf\xC3\xA9", "", ""},
                                                   {"Common Files", "/usr/share", "12.5 MB"}}),
      "Folder        Location    Size\n"
      "Temp          /tmp        1 KB\n"
      "Caf\xC3\xA9\n"
      "Common Files  /usr/share  12.5 MB\n");
}

}  // namespace
}  // namespace tarnwick::cli
