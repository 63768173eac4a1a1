// Long paths of the largest items window cut in their middle, whole characters only.
#include "ui/middle_cut.h"

#include <gtest/gtest.h>

namespace tarnwick::ui {
namespace {

// One unit per character, as a fixed-width font measures.
int Characters(std::string_view text) {
  int count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

TEST(MiddleCut, KeepsTheStartAndTheEndOfWhatIsTooWide) {
  struct Case {
    const char* what;
    std::string text;
    int width;
    std::string shown;
  };
  const Case cases[] = {
      {"fits", "a\\b\\c.txt", 9, "a\\b\\c.txt"},
      {"one too many", "abcdefghij", 9, "abcd\u2026ghij"},
      {"nested folders told apart by their ends", "one\\two\\three\\four\\five\\file-1.txt", 20,
       "one\\two\\t\u2026file-1.txt"},
      {"Japanese, cut between characters", "\u65e5\u672c\u8a9e\u30d5\u30a9\u30eb\u30c0", 4,
       "\u65e5\u2026\u30eb\u30c0"},
      {"only the mark fits", "abcdef", 1, "\u2026"},
      {"nothing fits", "abcdef", 0, "\u2026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string shown = CutInTheMiddle(c.text, c.width, Characters);
    EXPECT_EQ(shown, c.shown);
    if (c.width > 0) {
      EXPECT_LE(Characters(shown), c.width);
    }
  }
}

}  // namespace
}  // namespace tarnwick::ui
