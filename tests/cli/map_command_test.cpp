// "map" on a small tree: the tiles it prints take areas in proportion to their sizes, and its
// arguments are checked before anything is measured.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "cli/commands.h"
#include "cli/png_file.h"
#include "platform/fake/fake_platform.h"

namespace tarnwick::cli {
namespace {

using platform::FakeNode;
using platform::FakePlatform;
using ::testing::HasSubstr;

// Each test gets a fresh fake POSIX platform holding a small tree at /m. run() empties both
// streams first, so each check sees only the output of the latest run.
class MapCommandTest : public ::testing::Test {
 protected:
  // The tree holds 10,000 bytes in all: 6000 + 1000 at /m, 2000 in a and 1000 in a/b. A 100x100
  // map therefore gives one pixel to each byte.
  MapCommandTest() {
    // /m: big.iso 6000 and notes.txt 1000; a/ with a.png 2000 and b/ with b.mp3 1000.
    fake->tree = FakeNode{};
    fake->treeRoot = "/m";
    fake->tree->files = {{"big.iso", 6000}, {"notes.txt", 1000}};
    FakeNode& a = fake->tree->children["a"];
    a.files = {{"a.png", 2000}};
    a.children["b"].files = {{"b.mp3", 1000}};
  }

  // Passes the arguments to cli::Run against the fake and returns the exit status. The output is
  // read afterwards from out and err.
  int run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    Context context{*fake, out, err};
    return cli::Run(context, args);
  }

  // Context keeps a reference to this platform, so the fixture owns it for the whole test and each
  // run measures the tree the constructor built.
  std::unique_ptr<FakePlatform> fake = FakePlatform::Posix();
  std::ostringstream out, err;
};

// One tile as read back from the --json output: its path, its size in bytes, its pixel rectangle
// and its depth below the mapped folder (0 for the folder itself).
struct JsonTile {
  std::string path;
  std::uint64_t bytes;
  int x, y, w, h, depth;
};

// Collects every tile object in the text. The regex needs the keys in exactly this order and
// spacing, so an object written any other way is skipped silently and shows up as a wrong tile
// count, not as a parse error. Name and kind must match but are not kept.
std::vector<JsonTile> TilesOf(const std::string& json) {
  // Static, so the pattern is compiled once for all calls.
  static const std::regex tile(
      R"re(\{"path": "([^"]*)", "name": "[^"]*", "kind": "[a-z]+", "bytes": (\d+), "x": (\d+), "y": (\d+), "w": (\d+), "h": (\d+), "depth": (\d+)\})re");
  std::vector<JsonTile> tiles;
  for (auto it = std::sregex_iterator(json.begin(), json.end(), tile); it != std::sregex_iterator();
       ++it) {
    const std::smatch& m = *it;
    tiles.push_back({m[1], std::stoull(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]),
                     std::stoi(m[6]), std::stoi(m[7])});
  }
  return tiles;
}

TEST_F(MapCommandTest, JsonTilesTakeAreasInProportionToTheirSizes) {
  ASSERT_EQ(run({"map", "/m", "--size", "100x100", "--json"}), ExitSuccess) << err.str();
  const std::vector<JsonTile> tiles = TilesOf(out.str());
  // The folder, a, big.iso, notes.txt, and inside a: a.png and b, inside b: b.mp3.
  ASSERT_EQ(tiles.size(), 7u) << out.str();
  EXPECT_THAT(out.str(), HasSubstr("\"folder\": \"/m\""));
  EXPECT_THAT(out.str(), HasSubstr("\"width\": 100"));
  // operator[] on a path that no tile has gives a zeroed tile, so a missing tile fails the checks
  // below instead of crashing.
  std::map<std::string, JsonTile> byPath;
  for (const JsonTile& tile : tiles) {
    SCOPED_TRACE(tile.path);
    // 10,000 pixels for 10,000 bytes: a tile's area is its size, within a pixel's rounding of
    // each edge.
    EXPECT_NEAR(tile.w * tile.h, static_cast<double>(tile.bytes), tile.w + tile.h + 1.0);
    byPath[tile.path] = tile;
  }
  EXPECT_EQ(byPath["/m"].depth, 0);
  // The root tile covers the whole 100x100 canvas exactly, with no rounding slack.
  EXPECT_EQ(byPath["/m"].w * byPath["/m"].h, 10000);
  EXPECT_EQ(byPath["/m/big.iso"].bytes, 6000u);
  EXPECT_EQ(byPath["/m/a"].depth, 1);
  // Depth counts directory levels: /m is 0, a is 1, b is 2, so b.mp3 inside b is 3.
  EXPECT_EQ(byPath["/m/a/b/b.mp3"].depth, 3);
}

// Each case is wrong in its arguments alone. The cases cover no folder, two folders, a size
// without "x", a zero width, trailing text after the height, and a width above whatever bound the
// command sets.
TEST_F(MapCommandTest, ArgumentsAreCheckedBeforeAnythingIsMeasured) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"map"}, ExitUsage, "name one directory"},
      {{"map", "/m", "/m/a"}, ExitUsage, "name one directory"},
      {{"map", "/m", "--size", "100"}, ExitUsage, "--size takes WIDTHxHEIGHT"},
      {{"map", "/m", "--size", "0x10"}, ExitUsage, "--size takes WIDTHxHEIGHT"},
      {{"map", "/m", "--size", "10x10x"}, ExitUsage, "--size takes WIDTHxHEIGHT"},
      {{"map", "/m", "--size", "99999x10"}, ExitUsage, "--size takes WIDTHxHEIGHT"},
      {{"map", "/nowhere"}, ExitNotADirectory, "/nowhere: not a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(run(c.args), c.status);
    EXPECT_THAT(err.str(), HasSubstr(c.message));
  }
  // listings records each directory the fake was asked to list. Empty means every case was refused
  // before any measuring began.
  EXPECT_TRUE(fake->listings.empty());
}

// 10,000 bytes print as 9.77 KB (10000 / 1024 ≈ 9.766). The search for "\na " finds the line that
// begins with the directory a, not an a inside another name.
TEST_F(MapCommandTest, WithoutOptionsPrintsTheFoldersOwnTilesLargestFirst) {
  ASSERT_EQ(run({"map", "/m"}), ExitSuccess) << err.str();
  EXPECT_THAT(out.str(), HasSubstr("/m  (9.77 KB)"));
  const std::string text = out.str();
  // Largest first: big.iso 6000, then a with 3000 in all, then notes.txt 1000.
  EXPECT_LT(text.find("big.iso"), text.find("\na "));
  EXPECT_LT(text.find("\na "), text.find("notes.txt"));
}

// The picture is 3x2 with one pixel changed. Bytes 1 to 3 of a PNG spell "PNG", and the last
// chunk's four-byte type comes just before its four-byte CRC, hence size - 8. A copy cut to 40
// bytes and a copy with byte 45 changed must both be refused.
TEST(PngFile, AValidPictureThatTarnwickKnowsForItsOwn) {
  ui::RgbaPicture picture(3, 2, ui::OpaquePixel({10, 20, 30}));
  picture.setPixel(2, 1, ui::OpaquePixel({255, 0, 128}));
  const std::string png = PngBytes(picture);
  EXPECT_TRUE(IsTarnwickPng(png));
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
  EXPECT_FALSE(IsTarnwickPng(png.substr(0, 40)));
  std::string other = png;
  other[45] = 'X';  // another program's "Software"
  EXPECT_FALSE(IsTarnwickPng(other));
}

}  // namespace
}  // namespace tarnwick::cli
