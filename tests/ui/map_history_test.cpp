// The map's colours by change from what the history store recorded: which earlier survey is
// taken, and what a directory the store did not record is coloured as.
#include "ui/map_history.h"

#include <gtest/gtest.h>

#include "history/recording.h"
#include "tests/history/store_fixture.h"
#include "ui/map_view.h"

namespace tarnwick::ui {
namespace {

using testing::SurveyAt;

constexpr history::UtcSeconds Then = 1'700'000'000;

class EarlierSizesTest : public testing::StoreTest {};

TEST_F(EarlierSizesTest, TheLatestSurveyBeforeOfTheSameFolderAtTheSamePlace) {
  history::SurveyStore& store = open();
  history::RecordedSurvey first = SurveyAt(Then - 600, 8000);
  history::RecordedSurvey second = SurveyAt(Then - 60, 4000);
  ASSERT_TRUE(store.record(first).ok());
  ASSERT_TRUE(store.record(second).ok());
  const history::FolderKey temp{"PC1", "Temp", {}};

  const std::optional<EarlierSizes> earlier = EarlierSizesOf(store, temp, Then, "/tmp");
  ASSERT_TRUE(earlier);
  EXPECT_EQ(earlier->bytes, (std::unordered_map<std::string, std::uint64_t>{
                                {"", 4000}, {"cache", 2000}, {"cache/big", 1000}}));
  EXPECT_EQ(earlier->recordedFrom, 4u) << "a thousandth of the folder";

  const struct {
    const char* name;
    history::FolderKey key;
    history::UtcSeconds before;
    std::string location;
    std::optional<std::uint64_t> folderBytes;
  } cases[] = {
      {"the survey of this very second is not earlier", temp, Then - 60, "/tmp", 8000},
      {"before every survey", temp, Then - 600, "/tmp", std::nullopt},
      {"the folder is elsewhere now", temp, Then, "/var/tmp", std::nullopt},
      {"another computer", {"PC2", "Temp", {}}, Then, "/tmp", std::nullopt},
      {"measured another way", {"PC1", "Temp", {true, false}}, Then, "/tmp", std::nullopt},
      {"no such folder", {"PC1", "Music", {}}, Then, "/tmp", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<EarlierSizes> found = EarlierSizesOf(store, c.key, c.before, c.location);
    ASSERT_EQ(found.has_value(), c.folderBytes.has_value());
    if (found) {
      EXPECT_EQ(found->bytes.at(""), *c.folderBytes);
    }
  }
}

// A survey that kept as many directories as it may left out smaller ones above the thousandth:
// only those below the least it kept may have been there unrecorded.
TEST_F(EarlierSizesTest, AFullRecordTellsFromItsSmallestDirectory) {
  history::SurveyStore& store = open();
  history::RecordedSurvey survey = SurveyAt(Then - 60, 1'000'000);
  survey.folders[0].largeDirectories.clear();
  for (std::size_t d = 0; d < history::RecordedDirectoryCount; ++d)
    survey.folders[0].largeDirectories.push_back(
        {std::string("d").append(std::to_string(d)), 9000 - d * 10});
  ASSERT_TRUE(store.record(survey).ok());
  const std::optional<EarlierSizes> earlier =
      EarlierSizesOf(store, {"PC1", "Temp", {}}, Then, "/tmp");
  ASSERT_TRUE(earlier);
  EXPECT_EQ(earlier->bytes.size(), history::RecordedDirectoryCount + 1);
  EXPECT_EQ(earlier->recordedFrom, 9000 - 99 * 10 + 1u);
}

}  // namespace

// /f (3010, was 3000): a/ (1000, grown from 500) with a/small/ (5), n/ (2000) and s/ (10), none of
// the three recorded.
TEST(MapColours, ADirectoryTheStoreDidNotRecordGrewOrIsColouredAsTheOneAbove) {
  FolderMap::Builder builder("/f", '/');
  builder.add(0, "", 0, 0);
  const std::uint32_t a = builder.add(0, "a", 995, 1);
  builder.add(a, "small", 5, 1);
  builder.add(0, "n", 2000, 1);
  builder.add(0, "s", 10, 1);
  const FolderMap map = std::move(builder).finish();
  const auto colourOf = [&map](const MapColours& colours, std::string_view name) {
    MapTile tile;
    for (std::uint32_t d = 0; d < map.directories().size(); ++d)
      if (map.name(map.directory(d)) == name) tile.directory = d;
    return colours.of(tile);
  };
  const EarlierSizes earlier{{{"", 3000}, {"a", 500}}, 50};
  const MapColours colours(map, MapColouring::ByChange, &earlier);
  const std::vector<LegendEntry> legend = MapLegend(MapColouring::ByChange);
  const Rgb growing = legend[0].colour;
  const Rgb unchanged = legend[3].colour;
  EXPECT_EQ(colourOf(colours, "n"), growing) << "past the least recorded: it grew, fully";
  EXPECT_EQ(colourOf(colours, "a"), growing);
  EXPECT_EQ(colourOf(colours, "small"), growing) << "as a";
  EXPECT_EQ(colourOf(colours, ""), unchanged);
  EXPECT_EQ(colourOf(colours, "s"), unchanged) << "as the folder";

  // Where every directory was recorded, one missing is new.
  const EarlierSizes complete{{{"", 3000}, {"a", 500}}, 0};
  const MapColours all(map, MapColouring::ByChange, &complete);
  EXPECT_EQ(colourOf(all, "s"), legend[2].colour);
  EXPECT_EQ(legend[2].text, "New");
}

}  // namespace tarnwick::ui
