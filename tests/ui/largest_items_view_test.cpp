/*
 * Checks how a surveyed folder's largest subfolders and files become a view: which rows offer one,
 * its caption and heading, entry names relative to the surveyed folder, sizes and shares in the
 * regional decimal separator, and where an entry opens. The Surveyed fixture points a fake
 * system's shell folder at an in-memory tree, ticks one row of the basic folder list and surveys
 * it. The free functions are then called on that list and row. Trees are built from FakeNode,
 * whose children and files maps give folders and file sizes in bytes.
 */
#include "ui/largest_items_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "core/size_text.h"
#include "core/system_folders.h"
#include "platform/fake/fake_platform.h"

namespace tarnwick::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// "Desktop", a shell folder: its location comes straight from the fake.
constexpr std::size_t Row = 5;
// Key in the fake's shellFolders that holds the row's location; the constructor writes it, and a
// later write changes the folder the next survey measures.
constexpr int RowCsidl = 0;

// A folder list over a fake system whose Desktop row lies at `folder` in the fake's tree; only
// that row is ticked.
class Surveyed {
 public:
  Surveyed(std::shared_ptr<platform::FakePlatform> system, const std::string& folder)
      : fake(std::move(system)) {
    fake->shellFolders[RowCsidl] = folder;
    list.CreateBasicList();
    // Only this row is ticked, and OffersLargestItems turns down unticked rows, so without it
    // nothing would be offered.
    list.rows()[Row].Checked = true;
  }
  // By default each section keeps LargestItemsKept items; a smaller count trims both sections, and
  // 0 keeps none, after which the row is not offered at all.
  void survey(std::size_t largest = LargestItemsKept) {
    SurveyOptions options;
    options.largest = largest;
    list.RunSurvey(options);
  }
  LargestItemsView view() { return ViewOfLargestItems(list, Row, fake->pathStyle()); }

  // Declared before computerInfo and list, which are built from *fake in declaration order; if it
  // came after them they would dereference an empty pointer.
  std::shared_ptr<platform::FakePlatform> fake;
  ComputerInfo computerInfo{*fake};
  FolderList list{*fake, computerInfo};
};

// /t/desk: 10100 bytes in two folders, one nested in the other, and four files at three depths.
platform::FakeNode DeskTree() {
  // Sizes: cache 5100 (5000 nested plus 100), docs 3000, top 2000, total 10100. Every share
  // checked below is of that total, e.g. 5100/10100 = 50.495%, shown as 50.5%.
  platform::FakeNode desk;
  desk.children["cache"].children["thumbnails"].files["big.png"] = 5000;
  desk.children["cache"].files["small"] = 100;
  desk.children["docs"].files["a.txt"] = 3000;
  desk.files["top"] = 2000;
  platform::FakeNode root;
  root.children["desk"] = desk;
  return root;
}

// Installs `tree` as the fake's file system with its top at `root`, so the child "desk" lies at
// /t/desk when root is /t.
std::shared_ptr<platform::FakePlatform> PosixWith(platform::FakeNode tree, std::string root) {
  auto fake = platform::FakePlatform::Posix();
  fake->tree = std::move(tree);
  fake->treeRoot = std::move(root);
  return fake;
}

// Keeps only the names, in the section's order, for tests that check which entries appear and how
// they sort.
std::vector<std::string> Names(const LargestSection& section) {
  std::vector<std::string> names;
  for (const LargestEntry& entry : section.entries) names.push_back(entry.name);
  return names;
}

TEST(LargestItemsView, ListsFoldersAndFilesLargestFirstNamedBeneathTheFolder) {
  Surveyed desk(PosixWith(DeskTree(), "/t"), "/t/desk");
  desk.survey();
  ASSERT_TRUE(OffersLargestItems(desk.list, Row));
  const LargestItemsView view = desk.view();
  EXPECT_EQ(view.caption, "Largest items: Desktop");
  EXPECT_EQ(view.heading, "/t/desk  (" + SizeToText(10100) + ")");
  EXPECT_EQ(view.directories.heading, "Largest folders");
  EXPECT_EQ(view.files.heading, "Largest files");
  using E = LargestEntry;
  // Folders come largest first, each with its size text, its share of 10100 and its full path;
  // nested folders appear as entries of their own, named relative to the surveyed folder.
  EXPECT_THAT(view.directories.entries,
              ElementsAre(E{false, "cache", SizeToText(5100), "50.5%", "/t/desk/cache"},
                          E{false, "cache/thumbnails", SizeToText(5000), "49.5%",
                            "/t/desk/cache/thumbnails"},
                          E{false, "docs", SizeToText(3000), "29.7%", "/t/desk/docs"}));
  // 100 bytes is 0.99% of 10100, rounded to tenths as 1.0%; 2000 is 19.80%, shown 19.8%.
  EXPECT_THAT(view.files.entries,
              ElementsAre(E{true, "cache/thumbnails/big.png", SizeToText(5000), "49.5%",
                            "/t/desk/cache/thumbnails/big.png"},
                          E{true, "docs/a.txt", SizeToText(3000), "29.7%", "/t/desk/docs/a.txt"},
                          E{true, "top", SizeToText(2000), "19.8%", "/t/desk/top"},
                          E{true, "cache/small", "100 bytes", "1.0%", "/t/desk/cache/small"}));
}

TEST(LargestItemsView, SizesAndSharesFollowTheRegionalDecimalSeparator) {
  Surveyed desk(PosixWith(DeskTree(), "/t"), "/t/desk");
  RegionalSettings settings;
  settings.decimalSeparator = ',';
  desk.list.setRegionalSettings(settings);
  desk.survey();
  const LargestItemsView view = desk.view();
  EXPECT_EQ(view.heading, "/t/desk  (" + SizeToText(10100, ',') + ")");
  ASSERT_FALSE(view.directories.entries.empty());
  EXPECT_EQ(view.directories.entries[0].size, SizeToText(5100, ','));
  // The same 5100/10100 shows as 50,5% once the separator is a comma, and the size texts take the
  // comma too.
  EXPECT_EQ(view.directories.entries[0].share, "50,5%");
}

TEST(LargestItemsView, KeepsOnlyAsManyAsTheSurveyAskedFor) {
  Surveyed desk(PosixWith(DeskTree(), "/t"), "/t/desk");
  desk.survey(2);
  const LargestItemsView view = desk.view();
  // With two kept, each section holds its two largest: cache (5100) and cache/thumbnails (5000),
  // big.png (5000) and a.txt (3000).
  EXPECT_THAT(Names(view.directories), ElementsAre("cache", "cache/thumbnails"));
  EXPECT_THAT(Names(view.files), ElementsAre("cache/thumbnails/big.png", "docs/a.txt"));
}

// Names beneath a root folder lose only the root, and a file lying directly in the root opens
// the root itself, not a drive-relative "C:".
TEST(LargestItemsView, NamesAndTargetsBeneathARootFolder) {
  platform::FakeNode root;
  root.children["docs"].children["old"].files["a.txt"] = 300;
  root.files["top.bin"] = 700;
  // Each case builds a root folder in its own path style. Beneath a root, names carry no leading
  // delimiter, and a file lying directly in the root opens the root with its delimiter.
  const struct {
    const char* name;
    std::function<std::shared_ptr<platform::FakePlatform>()> system;
    std::string folder;
    std::string nested;          // the directory two levels down, as named
    std::string rootFileTarget;  // where "top.bin" opens
  } cases[] = {
      {"POSIX root", [&] { return PosixWith(root, "/"); }, "/", "docs/old", "/"},
      {"Windows drive root",
       [&] {
         auto fake = platform::FakePlatform::Windows();
         fake->tree = root;
         fake->treeRoot = "C:";
         return fake;
       },
       "C:\\", "docs\\old", "C:\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Surveyed drive(c.system(), c.folder);
    drive.survey();
    ASSERT_TRUE(OffersLargestItems(drive.list, Row));
    const LargestItemsView view = drive.view();
    EXPECT_THAT(Names(view.directories), ElementsAre("docs", c.nested));
    const char delimiter = drive.fake->pathStyle().delimiter;
    EXPECT_THAT(Names(view.files), ElementsAre("top.bin", c.nested + delimiter + "a.txt"));
    ASSERT_EQ(view.files.entries.size(), 2u);
    EXPECT_EQ(LargestEntryTarget(view.files.entries[0], drive.fake->pathStyle()), c.rootFileTarget);
    // top.bin is 700 of the root's 1000 bytes.
    EXPECT_EQ(view.files.entries[0].share, "70.0%");
  }
}

TEST(LargestItemsView, EmptySectionsSayWhyTheyAreEmpty) {
  platform::FakeNode tree;
  tree.children["flat"].files["only"] = 10;
  tree.children["flat"].children["hollow"];  // a folder of no size is no item
  tree.children["bare"];
  Surveyed flat(PosixWith(tree, "/t"), "/t/flat");
  flat.survey();
  LargestItemsView view = flat.view();
  EXPECT_THAT(view.directories.entries, IsEmpty());
  EXPECT_EQ(view.directories.emptyText, "No folder in this folder takes any space.");
  ASSERT_THAT(Names(view.files), ElementsAre("only"));
  // A lone file is all of its folder's size, shown as 100% with no tenths.
  EXPECT_EQ(view.files.entries[0].share, "100%");

  Surveyed bare(PosixWith(tree, "/t"), "/t/bare");
  bare.survey();
  ASSERT_TRUE(OffersLargestItems(bare.list, Row)) << "an empty folder is measured all the same";
  view = bare.view();
  EXPECT_THAT(view.directories.entries, IsEmpty());
  EXPECT_THAT(view.files.entries, IsEmpty());
  EXPECT_EQ(view.files.emptyText, "No file in this folder takes any space.");
  // An empty folder still gets its heading, with a zero size.
  EXPECT_EQ(view.heading, "/t/bare  (0 bytes)");
}

TEST(LargestItemsView, OfferedOnlyForATickedRowMeasuredByARunThatKeptItsItems) {
  Surveyed desk(PosixWith(DeskTree(), "/t"), "/t/desk");
  EXPECT_FALSE(OffersLargestItems(desk.list, Row)) << "before any survey";
  // survey(0) measures the folder but keeps no items, which is not enough for the view to be
  // offered.
  desk.survey(0);
  EXPECT_FALSE(OffersLargestItems(desk.list, Row)) << "a survey that kept no items";
  desk.survey();
  EXPECT_TRUE(OffersLargestItems(desk.list, Row));
  EXPECT_FALSE(OffersLargestItems(desk.list, Row + 1)) << "an unticked row";
  EXPECT_FALSE(OffersLargestItems(desk.list, desk.list.rows().size())) << "past the rows";
  desk.list.rows()[Row].Checked = false;
  EXPECT_FALSE(OffersLargestItems(desk.list, Row)) << "unticked since the survey";
  desk.list.rows()[Row].Checked = true;
  // Pointing the row at a path absent from the tree leaves the next survey unable to measure it.
  desk.fake->shellFolders[RowCsidl] = "/t/none";
  desk.survey();
  EXPECT_FALSE(OffersLargestItems(desk.list, Row)) << "the folder is gone";
}

TEST(LargestItemsView, ShareIsRoundedToTenthsAndNeverShowsAPartAsTheWhole) {
  // Shares round half up to tenths: 1/16 is 6.25%, shown 6.3%; 1/2000 is 0.05%, shown 0.1%; 1/2001
  // falls just under and shows as <0.1%. A part below the whole never shows 100%: 9999/10000 would
  // round to 100.0 but shows 99.9%, as does Max-1 of Max, so the sum must hold values near the top
  // of uint64. Only a part at or above the whole shows 100%, and a whole of 0 gives an empty text.
  constexpr std::uint64_t Max = std::numeric_limits<std::uint64_t>::max();
  const struct {
    std::uint64_t part, whole;
    char separator;
    const char* share;
  } cases[] = {
      {1, 3, '.', "33.3%"},         {2, 3, '.', "66.7%"},
      {1, 16, '.', "6.3%"},  // 6.25 rounds up
      {1, 2000, '.', "0.1%"},       {1, 2001, '.', "<0.1%"},
      {1, 3, ',', "33,3%"},         {1, 2001, ',', "<0,1%"},
      {9999, 10000, '.', "99.9%"},  {7, 7, '.', "100%"},
      {8, 7, '.', "100%"},          {Max / 2, Max, '.', "50.0%"},
      {Max - 1, Max, '.', "99.9%"}, {5, 0, '.', ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.part) + " of " + std::to_string(c.whole));
    EXPECT_EQ(ShareText(c.part, c.whole, c.separator), c.share);
  }
}

TEST(LargestItemsView, AFileOpensItsFolderAndAFolderItself) {
  auto posix = platform::FakePlatform::Posix();
  auto windows = platform::FakePlatform::Windows();
  // A file opens the folder that holds it, with a trailing delimiter only where that folder is a
  // root such as / or C:\. A file on a network share opens \\host\share with none. A folder opens
  // itself.
  const struct {
    platform::PathStyle style;
    LargestEntry entry;
    const char* target;
  } cases[] = {
      {posix->pathStyle(), {true, "a/b.txt", "", "", "/t/a/b.txt"}, "/t/a"},
      {posix->pathStyle(), {true, "b.txt", "", "", "/b.txt"}, "/"},
      {posix->pathStyle(), {false, "a", "", "", "/t/a"}, "/t/a"},
      {windows->pathStyle(), {true, "a\\b.txt", "", "", "C:\\t\\a\\b.txt"}, "C:\\t\\a"},
      {windows->pathStyle(), {true, "b.txt", "", "", "C:\\b.txt"}, "C:\\"},
      {windows->pathStyle(), {true, "b.txt", "", "", "\\\\host\\share\\b.txt"}, "\\\\host\\share"},
      {windows->pathStyle(), {false, "a", "", "", "C:\\t\\a"}, "C:\\t\\a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry.path);
    EXPECT_EQ(LargestEntryTarget(c.entry, c.style), c.target);
  }
}

TEST(LargestItemsView, OpensTheTargetOnlyWhileItIsStillAFolder) {
  Surveyed desk(PosixWith(DeskTree(), "/t"), "/t/desk");
  desk.survey();
  const LargestItemsView view = desk.view();
  // The entries, as in the first test: folders cache, cache/thumbnails, docs; files big.png,
  // a.txt, top, small.
  ASSERT_EQ(view.files.entries.size(), 4u);
  ASSERT_EQ(view.directories.entries.size(), 3u);
  Launcher launcher(*desk.fake);
  launcher.Action = "Explore";
  auto launched = [&](const LargestEntry& entry) {
    // Cleared before each open, so that only that call's requests are counted.
    desk.fake->shellRequests.clear();
    OpenLargestEntry(entry, *desk.fake, launcher);
    std::vector<std::string> files;
    for (const auto& request : desk.fake->shellRequests) {
      EXPECT_EQ(request.verb, "Explore");
      files.push_back(request.file);
    }
    return files;
  };
  // A folder and a file inside it open the same folder; top, lying directly in desk, opens
  // /t/desk.
  EXPECT_THAT(launched(view.directories.entries[1]), ElementsAre("/t/desk/cache/thumbnails"));
  EXPECT_THAT(launched(view.files.entries[0]), ElementsAre("/t/desk/cache/thumbnails"));
  EXPECT_THAT(launched(view.files.entries[2]), ElementsAre("/t/desk"));

  // Removed since the survey, or replaced by a file of the same name.
  platform::FakeNode& deskNode = desk.fake->tree->children["desk"];
  // thumbnails becomes a file of the same name and docs is removed. Entries whose target is no
  // longer a folder then launch nothing, though the view still holds them.
  deskNode.children["cache"].children.erase("thumbnails");
  deskNode.children["cache"].files["thumbnails"] = 1;
  deskNode.children.erase("docs");
  EXPECT_THAT(launched(view.directories.entries[1]), IsEmpty());
  EXPECT_THAT(launched(view.files.entries[0]), IsEmpty());
  EXPECT_THAT(launched(view.directories.entries[2]), IsEmpty());
  EXPECT_THAT(launched(view.files.entries[1]), IsEmpty());
}

// A list's row: its columns' texts, the change blank where the store held no earlier size, and
// the entry a double-click on a row opens (none off the list's rows).
TEST(LargestItemsView, ARowShowsItsEntryAndOpensIt) {
  LargestSection section;
  section.entries = {{false, "cache", "4.88 KB", "50.5%", "/t/cache"},
                     {false, "docs", "2.93 KB", "29.7%", "/t/docs"}};
  section.showsChange = true;
  // One change for two entries: the second row's change column comes out blank.
  section.changes = {"+1.5 KB"};
  EXPECT_EQ(LargestRowTextsOf(section, 0),
            (LargestRowTexts{"cache", "4.88 KB", "50.5%", "+1.5 KB"}));
  EXPECT_EQ(LargestRowTextsOf(section, 1), (LargestRowTexts{"docs", "2.93 KB", "29.7%", ""}));

  // Rows outside 0 to entries.size()-1, whether negative or past the end, yield no entry, so a
  // double-click there opens nothing.
  const struct {
    int row;
    std::optional<std::string> opened;
  } cases[] = {{-1, std::nullopt}, {0, "/t/cache"}, {1, "/t/docs"}, {2, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    const std::optional<LargestEntry> entry = LargestEntryAt(section.entries, c.row);
    EXPECT_EQ(entry ? std::optional(entry->path) : std::nullopt, c.opened);
  }
}

}  // namespace
}  // namespace tarnwick::ui
