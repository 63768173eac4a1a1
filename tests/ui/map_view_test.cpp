// The map window's logic: colours by kind and by change, the labels, and where clicks, keys and
// the breadcrumb lead.
#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "tests/ui/map_tree.h"
#include "ui/map_view.h"

namespace tarnwick::ui {
namespace {

TEST(MapColours, FilesAreGroupedByExtension) {
  const struct {
    const char* name;
    FileGroup group;
  } cases[] = {
      {"report.PDF", FileGroup::Documents},   {"notes.txt", FileGroup::Documents},
      {"photo.jpeg", FileGroup::Pictures},    {"song.flac", FileGroup::VideoAndAudio},
      {"film.MKV", FileGroup::VideoAndAudio}, {"backup.tar.gz", FileGroup::Archives},
      {"disk.iso", FileGroup::Archives},      {"setup.exe", FileGroup::Programs},
      {"libz.so.1.3", FileGroup::Programs},   {"libc.so", FileGroup::Programs},
      {"Makefile", FileGroup::Other},         {".bashrc", FileGroup::Other},
      {"trailing.", FileGroup::Other},        {"version.1.2", FileGroup::Other},
      {"data.unknownext", FileGroup::Other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GroupOfName(c.name), c.group);
  }
}

TEST(MapColours, ChangeSinceTheEarlierSurvey) {
  const struct {
    std::optional<std::uint64_t> earlier;
    std::uint64_t now;
    SizeChange change;
  } cases[] = {
      {std::nullopt, 100, SizeChange::New},
      {100, 100, SizeChange::Unchanged},
      {100, 101, SizeChange::Unchanged},
      {100, 99, SizeChange::Unchanged},
      {100, 150, SizeChange::Growing},
      {100, 40, SizeChange::Shrinking},
      {0, 0, SizeChange::Unchanged},
      {0, 10, SizeChange::Growing},
      {~std::uint64_t{0}, 1, SizeChange::Shrinking},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.earlier.value_or(999)) + " -> " + std::to_string(c.now));
    EXPECT_EQ(ChangeOf(c.earlier, c.now), c.change);
  }
}

// /f: a/ (grown from 100 to 1000), b/ (shrunk from 4000 to 1000), c/ (new), d/ (the same).
FolderMap FourDirectories() {
  FolderMap::Builder builder("/f", '/');
  builder.add(0, "", 0, 0);
  for (const char* name : {"a", "b", "c", "d"}) {
    builder.add(0, name, 1000, 1);
    builder.addFile("x.png", 1000);
  }
  return std::move(builder).finish();
}

TEST(MapColours, ByChangeWarmForGrowthCoolForShrinkingAndFilesAsTheirDirectory) {
  const FolderMap map = FourDirectories();
  const EarlierSizes earlier{{{"", 4100}, {"a", 100}, {"b", 4000}, {"d", 1000}}};
  const MapColours colours(map, MapColouring::ByChange, &earlier);
  const MapLayout layout = LayOutMap(map, 0, {400, 400});
  std::map<std::string, Rgb> byDirectory;
  for (const MapTile& tile : layout.tiles) {
    if (tile.kind == TileKind::File) {
      // A file shows its directory's change: sizes are known of directories only.
      MapTile directory = tile;
      directory.kind = TileKind::Directory;
      EXPECT_EQ(colours.of(tile), colours.of(directory));
    } else if (tile.directory != 0) {
      byDirectory[std::string(map.name(map.directory(tile.directory)))] = colours.of(tile);
    }
  }
  ASSERT_EQ(byDirectory.size(), 4u);
  EXPECT_GT(byDirectory["a"].red, byDirectory["a"].blue + 100);
  EXPECT_GT(byDirectory["b"].blue, byDirectory["b"].red + 100);
  const std::vector<LegendEntry> legend = MapLegend(MapColouring::ByChange);
  ASSERT_EQ(legend.size(), 4u);
  EXPECT_EQ(legend[2].text, "New");
  EXPECT_EQ(byDirectory["c"], legend[2].colour);
  EXPECT_EQ(legend[3].text, "Unchanged");
  EXPECT_EQ(byDirectory["d"], legend[3].colour);
  // Without an earlier survey the colours are by kind whatever is asked.
  EXPECT_EQ(MapColours(map, MapColouring::ByChange, nullptr).colouring(), MapColouring::ByKind);
}

TEST(MapView, LabelsSitInsideTheirTilesAndNeverOverlap) {
  auto map = std::make_shared<const FolderMap>(testing::RandomMap(5));
  MapView view(map, std::nullopt, '.');
  view.resize({900, 700});
  const auto measure = [](const std::string& text) {
    return Size{static_cast<int>(text.size()) * 7, 13};
  };
  const std::vector<MapLabel> labels = view.labels(measure);
  ASSERT_GT(labels.size(), 5u);
  // A second paint of the same picture places nothing again: it only checks the font's line.
  int measured = 0;
  EXPECT_EQ(view.labels([&](const std::string& text) {
    ++measured;
    return measure(text);
  }),
            labels);
  EXPECT_EQ(measured, 1);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE(labels[i].text);
    EXPECT_EQ(labels[i].rect.size(), measure(labels[i].text));
    const int tile = view.tileAt({(labels[i].rect.left + labels[i].rect.right) / 2,
                                  (labels[i].rect.top + labels[i].rect.bottom) / 2});
    ASSERT_GE(tile, 0);
    for (std::size_t j = 0; j < i; ++j) {
      const Rect& a = labels[i].rect;
      const Rect& b = labels[j].rect;
      EXPECT_FALSE(std::max(a.left, b.left) < std::min(a.right, b.right) &&
                   std::max(a.top, b.top) < std::min(a.bottom, b.bottom))
          << labels[j].text;
    }
  }
}

class MapViewNavigation : public ::testing::Test {
 protected:
  MapViewNavigation()
      : view(std::make_shared<const FolderMap>(FourDirectories()), std::nullopt, ',') {
    view.resize({400, 400});
  }

  Point centreOf(int tile) {
    const Rect r = view.layout().tiles[static_cast<std::size_t>(tile)].rect.pixels();
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  int tileOf(const std::string& name) {
    const MapLayout& layout = view.layout();
    for (std::size_t t = 1; t < layout.tiles.size(); ++t)
      if (layout.tiles[t].depth == 1 && TileName(map, layout.tiles[t]) == name)
        return static_cast<int>(t);
    return -1;
  }

  MapView view;
  const FolderMap& map = view.map();
};

TEST_F(MapViewNavigation, AClickGoesIntoADirectoryAndBackOrTheBreadcrumbGoesUp) {
  const std::vector<MapView::Crumb> top{{"/f", 0}};
  EXPECT_EQ(view.breadcrumb(), top);
  EXPECT_FALSE(view.goUp());
  const int b = tileOf("b");
  ASSERT_GT(b, 0);
  EXPECT_EQ(view.tileText(b), "/f/b  (1000 bytes)");
  ASSERT_TRUE(view.click(centreOf(b)));
  const std::uint32_t inB = view.directory();
  const std::vector<MapView::Crumb> down{{"/f", 0}, {"b", inB}};
  EXPECT_EQ(view.breadcrumb(), down);
  // Inside b its file fills the picture; a click on a file selects it and goes nowhere.
  const int file = view.tileAt({200, 200});
  EXPECT_EQ(view.tileText(file), "/f/b/x.png  (1000 bytes)");
  EXPECT_TRUE(view.click({200, 200}));
  EXPECT_EQ(view.directory(), inB);
  EXPECT_EQ(view.selected(), file);
  EXPECT_EQ(view.folderAt({200, 200}), "/f/b");
  // Back up: the directory left is the one the keys hold.
  EXPECT_TRUE(view.key(MapKey::Back, {}));
  EXPECT_EQ(view.breadcrumb(), top);
  EXPECT_EQ(view.selected(), tileOf("b"));
  view.goTo(inB);
  view.goTo(view.breadcrumb().front().directory);
  EXPECT_EQ(view.breadcrumb(), top);
  EXPECT_EQ(view.tileAt({400, 0}), -1);
  EXPECT_EQ(view.tileText(-1), "");
}

// A click waits for the double-click time before it goes in; a double-click opens the folder
// instead, and neither its release nor a later map lets the waiting click go in after all.
TEST_F(MapViewNavigation, AClickWaitsSoThatADoubleClickOpensInsteadOfGoingIn) {
  const Point b = centreOf(tileOf("b"));
  EXPECT_FALSE(view.waited()) << "nothing waits before a click";
  ASSERT_TRUE(view.released(b));
  EXPECT_TRUE(view.waited());
  const std::uint32_t inB = view.directory();
  EXPECT_NE(inB, 0u);
  EXPECT_FALSE(view.waited()) << "a click goes in once";

  ASSERT_TRUE(view.key(MapKey::Back, {}));
  ASSERT_TRUE(view.released(b));
  EXPECT_EQ(view.doubleClicked(b), "/f/b");
  EXPECT_FALSE(view.released(b)) << "the release that ends the double-click";
  EXPECT_FALSE(view.waited());
  EXPECT_EQ(view.directory(), 0u);
  EXPECT_TRUE(view.released(b)) << "the next click waits again";

  // Off the map a double-click opens nothing, and still ends with a release of its own.
  EXPECT_EQ(view.doubleClicked({400, 0}), std::nullopt);
  EXPECT_FALSE(view.released({400, 0}));
  EXPECT_FALSE(view.waited());

  ASSERT_TRUE(view.released(b));
  view.replaceMap(std::make_shared<const FolderMap>(FourDirectories()), std::nullopt);
  EXPECT_FALSE(view.waited()) << "a click on the map before is not one on the later map";
  EXPECT_EQ(view.directory(), 0u);
}

TEST_F(MapViewNavigation, ArrowKeysMoveToTheNeighbourThatWayAndEnterOpensItsFolder) {
  std::vector<std::string> opened;
  const auto open = [&opened](const std::string& folder) { opened.push_back(folder); };
  EXPECT_FALSE(view.key(MapKey::Enter, open));  // nothing selected yet
  ASSERT_TRUE(view.key(MapKey::Right, open));   // the first key selects the largest tile
  // Four equal directories lie two by two: every arrow from a corner has one way to go and one
  // way that stays.
  for (int step = 0; step < 4; ++step) {
    const int from = view.selected();
    const Point at = centreOf(from);
    const MapKey way = at.x < 200 ? MapKey::Right : MapKey::Left;
    const MapKey blocked = at.x < 200 ? MapKey::Left : MapKey::Right;
    EXPECT_FALSE(view.key(blocked, open));
    EXPECT_EQ(view.selected(), from);
    ASSERT_TRUE(view.key(way, open));
    EXPECT_NE(view.selected(), from);
    EXPECT_EQ(centreOf(view.selected()).y, at.y);
    ASSERT_TRUE(view.key(at.y < 200 ? MapKey::Down : MapKey::Up, open));
  }
  const int selected = view.selected();
  view.key(MapKey::Enter, open);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0],
            "/f/" + TileName(map, view.layout().tiles[static_cast<std::size_t>(selected)]));
  // A resize lays the map out again and forgets the selection.
  view.resize({300, 300});
  EXPECT_EQ(view.selected(), -1);
}

// /f with b/, and a/ with a/in/ where asked for.
std::shared_ptr<const FolderMap> NestedMap(bool withA, bool withIn) {
  FolderMap::Builder builder("/f", '/');
  builder.add(0, "", 0, 0);
  if (withA) {
    const std::uint32_t a = builder.add(0, "a", 100, 1);
    if (withIn) builder.add(a, "in", 100, 1);
  }
  builder.add(0, "b", 50, 1);
  return std::make_shared<const FolderMap>(std::move(builder).finish());
}

std::vector<std::string> Way(const MapView& view) {
  std::vector<std::string> way;
  for (const MapView::Crumb& crumb : view.breadcrumb()) way.push_back(crumb.text);
  return way;
}

// Into /f/a/in, by the directories' names.
void GoIntoIn(MapView& view) {
  for (const char* name : {"a", "in"})
    for (std::uint32_t d = 1; d < view.map().directories().size(); ++d)
      if (view.map().name(view.map().directory(d)) == name &&
          view.map().directory(d).parent == view.directory())
        view.goTo(d);
}

// A later run's map: the view stays where the user stood while that directory is still there,
// else as deep as the way down still goes; colours by kind chosen by the user stay so.
TEST(MapView, ALaterMapKeepsThePlaceAndTheChosenColours) {
  const EarlierSizes earlier{{{"", 100}}};
  MapView view(NestedMap(true, true), earlier, '.');
  view.resize({200, 100});
  EXPECT_EQ(view.colouring(), MapColouring::ByChange);
  view.setColouring(MapColouring::ByKind);
  const struct {
    bool withA, withIn;
    std::vector<std::string> way;
  } cases[] = {
      {true, true, {"/f", "a", "in"}},
      {true, false, {"/f", "a"}},
      {false, false, {"/f"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way.size());
    view.replaceMap(NestedMap(true, true), earlier);
    GoIntoIn(view);
    ASSERT_EQ(Way(view), (std::vector<std::string>{"/f", "a", "in"}));
    view.replaceMap(NestedMap(c.withA, c.withIn), earlier);
    EXPECT_EQ(Way(view), c.way);
    EXPECT_EQ(view.picture().width(), 200) << "laid out anew";
    EXPECT_EQ(view.colouring(), MapColouring::ByKind);
  }
  // Without an earlier survey there is nothing to colour by change; the first one shows it.
  view.replaceMap(NestedMap(true, true), std::nullopt);
  EXPECT_FALSE(view.offersChange());
  view.replaceMap(NestedMap(true, true), earlier);
  EXPECT_EQ(view.colouring(), MapColouring::ByChange);
}

TEST(MapView, OpensAFolderOnlyWhileItIsStillADirectory) {
  auto fake = platform::FakePlatform::Posix();
  fake->directories = {"/f/b"};
  Launcher launcher(*fake);
  launcher.Action = "Explore";
  OpenMapFolder("/f/b", *fake, launcher);
  OpenMapFolder("/f/gone", *fake, launcher);
  ASSERT_EQ(fake->shellRequests.size(), 1u);
  EXPECT_EQ(fake->shellRequests[0].file, "/f/b");
  EXPECT_EQ(fake->shellRequests[0].verb, "Explore");
}

}  // namespace
}  // namespace tarnwick::ui
