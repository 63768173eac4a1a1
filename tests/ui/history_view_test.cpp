// The History window's view as read from a store of a few surveys: the heading, the surveys'
// list, "What grew" over each period, and a store that cannot be read.
#include "ui/history_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "history/open_store.h"
#include "platform/fake/fake_platform.h"
#include "tests/support/temp_folder.h"

namespace tarnwick::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

constexpr history::UtcSeconds Day = 86400;
constexpr history::UtcSeconds December1 = 1796083200;  // 2026-12-01 00:00:00 UTC

class HistoryViewTest : public ::testing::Test {
 protected:
  HistoryViewTest() {
    fake->environment["TARNWICK_HISTORY"] = store;
    settings.shortDatePattern = "yyyy-MM-dd";
    settings.dateSeparator = "-";
    settings.twentyFourHour = true;
    settings.hoursLeadingZero = true;
  }
  ~HistoryViewTest() override { std::filesystem::remove_all(folder); }

  // A survey of Temp (and Fonts) at `time` by `computer`, with Temp's directories.
  void record(history::UtcSeconds time, std::uint64_t bytes,
              std::vector<history::RecordedDirectory> directories,
              const std::string& computer = "DESK-7", history::Measure measure = {}) {
    history::OpenedStore opened =
        history::OpenSurveyStoreAt(*fake, store, history::StoreUse::Record);
    ASSERT_TRUE(opened.store) << opened.status.error;
    history::RecordedSurvey survey;
    survey.time = time;
    survey.computer = computer;
    survey.measure = measure;
    survey.folders.push_back({"Temp", "/srv/temp", bytes, 3, 2, 0, 0, std::move(directories)});
    survey.folders.push_back({"Fonts", "/srv/fonts", 100, 1, 0, 0, 0, {}});
    ASSERT_TRUE(opened.store->record(survey).ok());
  }
  HistoryView read(const std::string& caption = "Temp") {
    return ReadHistoryView({*fake, "DESK-7"}, caption, settings, December1 + 30 * Day);
  }

  std::string folder = testing::MakeTemporaryFolder("tarnwick-historyview-");
  std::string store = folder + "/history.sqlite3";
  std::shared_ptr<platform::FakePlatform> fake = platform::FakePlatform::Posix();
  RegionalSettings settings;
};

TEST_F(HistoryViewTest, ShowsTheFoldersSurveysAndWhatGrewOverEachPeriod) {
  record(December1, 1000000, {{"cache", 600000}, {"logs", 300000}});
  record(December1 + 10 * Day, 1500000, {{"cache", 1000000}, {"logs", 300000}});
  record(December1 + 28 * Day, 1400000, {{"cache", 700000}, {"logs", 350000}, {"new", 50000}});
  // Neither another computer's survey nor one measured another way.
  record(December1 + 29 * Day, 9000000, {}, "LAPTOP");
  record(December1 + 29 * Day, 9000000, {}, "DESK-7", {true, false});

  const HistoryView view = read();
  EXPECT_EQ(view.caption, "History: Temp");
  EXPECT_FALSE(view.failed);
  EXPECT_EQ(view.heading, "/srv/temp  (1.34 MB; 3 surveys)");
  ASSERT_EQ(view.values.size(), 3u);
  EXPECT_EQ(view.values.front().time, December1);
  EXPECT_THAT(view.surveys, ElementsAre(SurveyLine{"2026-12-29", "1.34 MB", "-97.66 KB"},
                                        SurveyLine{"2026-12-11", "1.43 MB", "+488.28 KB"},
                                        SurveyLine{"2026-12-01", "976.56 KB", ""}));

  // Against the survey before: what changed most first, the folder itself at the top.
  const GrowthView& last = view.growth[0];
  EXPECT_EQ(last.heading, "From 2026-12-11 to 2026-12-29");
  EXPECT_THAT(last.lines, ElementsAre(GrowthLine{"Temp", "1.43 MB", "1.34 MB", "-97.66 KB"},
                                      GrowthLine{"cache", "976.56 KB", "683.59 KB", "-292.97 KB"},
                                      GrowthLine{"logs", "292.97 KB", "341.8 KB", "+48.83 KB"},
                                      GrowthLine{"new", "under 1.46 KB", "48.83 KB", "+48.83 KB"}));
  // The past 4 weeks reach back before the 11th: the latest survey before them is the 1st's.
  EXPECT_EQ(view.growth[2].heading, "From 2026-12-01 to 2026-12-29");
  // The past 7 days hold one survey: it is compared with the one before the period.
  EXPECT_EQ(view.growth[1].heading, "From 2026-12-11 to 2026-12-29");

  EXPECT_THAT(RecordedCaptions({*fake, "DESK-7"}), UnorderedElementsAre("Temp", "Fonts"));
  EXPECT_THAT(RecordedCaptions({*fake, "NOBODY"}), ::testing::IsEmpty());
}

TEST_F(HistoryViewTest, AFolderOfOneSurveyHasNothingToCompare) {
  record(December1, 5000, {{"a", 4000}});
  const HistoryView view = read();
  EXPECT_EQ(view.heading, "/srv/temp  (4.88 KB; 1 survey)");
  for (const GrowthView& growth : view.growth) {
    EXPECT_THAT(growth.heading, HasSubstr("nothing to compare"));
    EXPECT_TRUE(growth.lines.empty());
  }
}

// What cannot be read is said in the heading, naming the file, and the file is left as it was.
TEST_F(HistoryViewTest, AStoreThatCannotBeReadIsSaidInTheHeading) {
  const struct {
    const char* name;
    std::string contents;  // of the file at the store's path; none: no file
    std::string history;   // TARNWICK_HISTORY, when not the store's path
    const char* said;
  } cases[] = {
      {"nothing recorded yet", "", "", "No survey of this folder is recorded."},
      {"recording off", "", "off", "The history store is off"},
      {"a text file", "my notes\n", "", "history.sqlite3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(store);
    if (!c.contents.empty()) std::ofstream(store, std::ios::binary) << c.contents;
    fake->environment["TARNWICK_HISTORY"] = c.history.empty() ? store : c.history;
    const HistoryView view = read();
    EXPECT_TRUE(view.failed);
    EXPECT_THAT(view.heading, HasSubstr(c.said));
    EXPECT_TRUE(view.surveys.empty());
    EXPECT_TRUE(view.values.empty());
    if (!c.contents.empty()) {
      std::ifstream in(store, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.contents);
    }
    EXPECT_THAT(RecordedCaptions({*fake, "DESK-7"}), ::testing::IsEmpty());
  }
}

}  // namespace
}  // namespace tarnwick::ui

namespace tarnwick::ui {
namespace {

// What the window's lists show of a view: the surveys in their columns' order, and "What grew"
// for the period chosen, nothing where no period is chosen or the store could not be read.
TEST(HistoryViewLines, ListTheSurveysAndWhatGrewOverThePeriodChosen) {
  HistoryView view;
  view.surveys = {{"12/29/26", "1.34 MB", "-97.66 KB"}, {"12/1/26", "976.56 KB", ""}};
  view.growth[0] = {"From 12/1/26 to 12/29/26", {{"Temp", "976.56 KB", "1.34 MB", "+390.63 KB"}}};
  view.growth[4] = {"Nothing to compare over the past year", {}};
  EXPECT_EQ(SurveyLines(view),
            (ListLines{{"12/29/26", "1.34 MB", "-97.66 KB"}, {"12/1/26", "976.56 KB", ""}}));

  HistoryView failed = view;
  failed.failed = true;
  const struct {
    const char* name;
    const HistoryView& view;
    int period;
    std::string heading;
    ListLines lines;
  } cases[] = {
      {"the survey before",
       view,
       0,
       "From 12/1/26 to 12/29/26",
       {{"Temp", "976.56 KB", "1.34 MB", "+390.63 KB"}}},
      {"a period with nothing to compare", view, 4, "Nothing to compare over the past year", {}},
      {"no period chosen", view, -1, "", {}},
      {"past the last period", view, static_cast<int>(GrowthPeriods.size()), "", {}},
      {"a store that could not be read", failed, 0, "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const GrowthShown shown = ShownGrowth(c.view, c.period);
    EXPECT_EQ(shown.heading, c.heading);
    EXPECT_EQ(shown.lines, c.lines);
  }
}

}  // namespace
}  // namespace tarnwick::ui
