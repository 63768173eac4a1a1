// A folder's map as the survey's walk records it: every directory's whole-tree size, each
// directory's largest files and the rest of its files, however the survey came to the directory.
#include <gtest/gtest.h>

#include "core/folder_list.h"
#include "core/folder_map.h"
#include "core/folder_size.h"
#include "platform/fake/fake_platform.h"
#include "tests/support/numbered_name.h"

namespace tarnwick {
namespace {

using platform::FakeNode;
using platform::FakePlatform;

// /r: top 500, and a/ (x 100, y 300, and b/ with twelve files of 10..120) and empty/ (an empty
// file only).
std::unique_ptr<FakePlatform> SmallTree() {
  auto fake = FakePlatform::Posix();
  fake->tree = FakeNode{};
  fake->treeRoot = "/r";
  fake->tree->files["top"] = 500;
  FakeNode& a = fake->tree->children["a"];
  a.files = {{"x", 100}, {"y", 300}};
  FakeNode& b = a.children["b"];
  for (int i = 1; i <= 12; ++i) b.files[testing::NumberedName('f', i)] = 10u * i;
  fake->tree->children["empty"].files["nothing"] = 0;
  return fake;
}

FolderMap MapOf(FakePlatform& fake, const std::string& folder, unsigned threads,
                std::size_t files = 8) {
  FolderMap map;
  WalkOptions options{threads};
  options.map = &map;
  options.mapFiles = files;
  GetFolderSize(fake, folder, true, options);
  return map;
}

struct Shown {
  std::string path;
  std::uint64_t bytes;
  std::uint64_t own;
  std::vector<std::pair<std::string, std::uint64_t>> files;
  friend bool operator==(const Shown&, const Shown&) = default;
};

// Every directory depth first, subdirectories in the map's order.
void Collect(const FolderMap& map, std::uint32_t d, std::vector<Shown>& out) {
  const FolderMap::Directory& dir = map.directory(d);
  Shown shown{map.path(d), dir.bytes, dir.ownBytes, {}};
  for (const FolderMap::File* f = map.filesBegin(dir); f != map.filesEnd(dir); ++f)
    shown.files.emplace_back(map.name(*f), f->bytes);
  out.push_back(shown);
  for (auto c = map.childrenBegin(dir); c != map.childrenEnd(dir); ++c) Collect(map, *c, out);
}

TEST(FolderMap, HoldsWholeTreeSizesAndTheLargestFilesOfEachDirectory) {
  for (unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    auto fake = SmallTree();
    const FolderMap map = MapOf(*fake, "/r", threads, 4);
    std::vector<Shown> all;
    Collect(map, 0, all);
    const std::vector<Shown> expected{
        // The empty directory takes no room and is left out; files of no size are never listed.
        {"/r", 500 + 400 + 780, 500, {{"top", 500}}},
        {"/r/a", 400 + 780, 400, {{"y", 300}, {"x", 100}}},
        {"/r/a/b", 780, 780, {{"f12", 120}, {"f11", 110}, {"f10", 100}, {"f9", 90}}},
    };
    EXPECT_EQ(all, expected);
    EXPECT_EQ(map.directory(2).ownFileCount, 12u);
    EXPECT_EQ(map.listedFileBytes(map.directory(2)), 420u);
    EXPECT_EQ(map.relativePath(2), "a/b");
  }
}

TEST(FolderMap, TheRootOfTheFileSystemIsNotSpelledWithTwoDelimiters) {
  auto fake = SmallTree();
  fake->treeRoot = "/";
  const FolderMap map = MapOf(*fake, "/", 1);
  ASSERT_FALSE(map.empty());
  EXPECT_EQ(map.path(0), "/");
  EXPECT_EQ(map.path(1), "/a");
  EXPECT_EQ(map.path(0, map.files()[map.directory(0).firstFile]), "/top");
}

// A survey lists a directory once: a row inside an earlier row's tree, and a row seen through a
// mount, still get their whole maps, and each map sums to its row's size.
TEST(FolderMap, ASurveysRowsEachGetTheirMapFromTheOneRecord) {
  for (unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    auto fake = SmallTree();
    // /r/m shows /r/a/b, as a bind mount would: the tree of /r holds b twice.
    fake->tree->children["m"].shows = "/r/a/b";
    FolderSizes sizes(*fake);
    for (const std::string folder : {"/r", "/r/a", "/r/m", "/r/a/b"}) {
      SCOPED_TRACE(folder);
      FolderMap map;
      WalkOptions options{threads};
      options.map = &map;
      const std::uint64_t size = sizes.measure(folder, options);
      ASSERT_FALSE(map.empty());
      EXPECT_EQ(map.directory(0).bytes, size);
      std::vector<Shown> all;
      Collect(map, 0, all);
      for (const Shown& shown : all) {
        if (shown.path.ends_with("/b") || shown.path.ends_with("/m")) {
          EXPECT_EQ(shown.bytes, 780u) << shown.path;
          EXPECT_EQ(shown.files.size(), 8u) << shown.path;
        }
      }
    }
  }
}

TEST(FolderMap, ASurveyKeepsAMapForEachMeasuredRowWhenAsked) {
  auto fake = SmallTree();
  fake->shellFolders[5] = "/r/a";  // Personal
  ComputerInfo computer(*fake);
  FolderList list(*fake, computer);
  list.CreateBasicList();
  std::size_t documents = 0;
  for (std::size_t r = 0; r < list.rows().size(); ++r)
    if (list.rows()[r].Caption == "Personal") documents = r;
  list.rows()[documents].Checked = true;
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep);
    SurveyOptions options;
    options.map = keep;
    list.RunSurvey(options);
    EXPECT_EQ(list.map(documents) == nullptr, !keep);
    if (keep) {
      EXPECT_EQ(list.map(documents)->directory(0).bytes, 1180u);
    }
    EXPECT_EQ(list.map(documents + 1), nullptr);
  }
}

}  // namespace
}  // namespace tarnwick
