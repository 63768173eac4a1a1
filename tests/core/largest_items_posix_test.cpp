// A folder's largest items on this system's disk, against sizes written out by hand: what counts
// as a directory's size and a file's, and what the measure options change.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "core/folder_size.h"
#include "core/link_register.h"
#include "tests/core/temp_tree.h"

namespace tarnwick {
namespace {

using testing::TempTree;

// T/a/one 1000, T/a/b/big 3000, T/a/b/c/small 200, T/top 2500, T/z/empty 0, T/hard (a second
// name of a/one), T/link (a link to "a", one byte long), and T/dense, 8192 bytes written, the
// only file that takes space on disk.
class LargestItemsOnDisk : public ::testing::Test {
 protected:
  LargestItemsOnDisk() {
    for (const char* directory : {"a", "a/b", "a/b/c", "z"}) tree.directory(directory);
    tree.file("a/one", 1000);
    tree.file("a/b/big", 3000);
    tree.file("a/b/c/small", 200);
    tree.file("top", 2500);
    tree.file("z/empty", 0);
    tree.hardLink("a/one", "hard");
    tree.symlink("a", "link");
    std::ofstream(tree.at("dense")) << std::string(8192, 'x');
  }

  LargestItems largestOf(const std::string& folder, WalkOptions options) {
    LargestItems largest;
    options.largest = &largest;
    GetFolderSize(*platform, folder, true, options);
    return largest;
  }

  std::vector<LargestItem> under(std::vector<LargestItem> items) const {
    for (LargestItem& item : items) item.path = tree.path() + "/" + item.path;
    return items;
  }

  std::shared_ptr<platform::Platform> platform = platform::makeSystemPlatform();
  TempTree tree;
};

TEST_F(LargestItemsOnDisk, DirectoriesByWholeTreeAndFilesByOwnSizeLargestFirst) {
  for (unsigned threads : {1u, 8u}) {
    SCOPED_TRACE(threads);
    WalkOptions options{threads};
    const LargestItems largest = largestOf(tree.path(), options);
    EXPECT_TRUE(largest.measured);
    EXPECT_EQ(largest.folder, tree.path());
    EXPECT_EQ(largest.bytes, 1000u + 3000 + 200 + 2500 + 1000 + 1 + 8192);
    // Nested directories too; z holds nothing and is left out.
    EXPECT_EQ(largest.directories, under({{"a", 4200}, {"a/b", 3200}, {"a/b/c", 200}}));
    // Every name of a file is a file, a link one of its own length; the empty file is left out.
    EXPECT_EQ(largest.files, under({{"dense", 8192},
                                    {"a/b/big", 3000},
                                    {"top", 2500},
                                    {"a/one", 1000},
                                    {"hard", 1000},
                                    {"a/b/c/small", 200},
                                    {"link", 1}}));

    options.largestCount = 2;
    const LargestItems two = largestOf(tree.path() + "/", options);
    EXPECT_EQ(two.folder, tree.path() + "/");
    EXPECT_EQ(two.directories, under({{"a", 4200}, {"a/b", 3200}}));
    EXPECT_EQ(two.files, under({{"dense", 8192}, {"a/b/big", 3000}}));
  }
}

TEST_F(LargestItemsOnDisk, DiskUsageRanksBySpaceTakenAndLinksOnceCountANameOnce) {
  WalkOptions options;
  options.largestAllocated = true;
  const LargestItems allocated = largestOf(tree.path(), options);
  // The sparse files take nothing on disk.
  ASSERT_EQ(allocated.files.size(), 1u);
  EXPECT_EQ(allocated.files[0].path, tree.at("dense"));
  EXPECT_GE(allocated.files[0].bytes, 8192u);
  EXPECT_EQ(allocated.bytes, allocated.files[0].bytes);
  EXPECT_TRUE(allocated.directories.empty());

  // Counting each file once in the command: a/one counts in the first folder, so neither of its
  // names counts again in the second, and a folder met again counts no file.
  WalkOptions once;
  once.links = std::make_shared<LinkRegister>();
  const LargestItems a = largestOf(tree.at("a"), once);
  EXPECT_EQ(a.files, under({{"a/b/big", 3000}, {"a/one", 1000}, {"a/b/c/small", 200}}));
  const LargestItems whole = largestOf(tree.path(), once);
  EXPECT_EQ(whole.files, under({{"dense", 8192}, {"top", 2500}, {"link", 1}}));
  EXPECT_TRUE(whole.directories.empty());
  EXPECT_EQ(whole.bytes, 8192u + 2500 + 1);
}

// A survey's folders, announced first and then measured, inner before outer and outer before
// inner: each gives what it gives alone.
TEST_F(LargestItemsOnDisk, NestedFoldersOfASurveyInEitherOrder) {
  for (bool outerFirst : {true, false}) {
    SCOPED_TRACE(outerFirst);
    std::vector<std::string> folders{tree.path(), tree.at("a/b")};
    if (!outerFirst) std::swap(folders[0], folders[1]);
    WalkOptions options;
    options.largestCount = 3;
    FolderSizes sizes(*platform);
    for (const std::string& folder : folders) sizes.expect(folder, options);
    std::map<std::string, LargestItems> measured;
    for (const std::string& folder : folders) {
      options.largest = &measured[folder];
      sizes.measure(folder, options);
    }
    const LargestItems& outer = measured[tree.path()];
    EXPECT_EQ(outer.directories, under({{"a", 4200}, {"a/b", 3200}, {"a/b/c", 200}}));
    EXPECT_EQ(outer.files, under({{"dense", 8192}, {"a/b/big", 3000}, {"top", 2500}}));
    const LargestItems& inner = measured[tree.at("a/b")];
    EXPECT_EQ(inner.directories, under({{"a/b/c", 200}}));
    EXPECT_EQ(inner.files, under({{"a/b/big", 3000}, {"a/b/c/small", 200}}));
  }
}

}  // namespace
}  // namespace tarnwick
