// The program's texts on Windows: WTF-8 carries every wide name exactly, and what leaves the
// program is well-formed UTF-8 with U+FFFD for what is not.
#include "platform/utf8.h"

#include <gtest/gtest.h>

namespace tarnwick::platform {
namespace {

TEST(Wtf8, EveryWideNameComesBackExactly) {
  const std::u16string names[] = {
      u"plain.txt",
      u"\u65e5\u672c\u8a9e\u30d5\u30a9\u30eb\u30c0",
      u"\U0001F4C1 folder",                                    // a surrogate pair
      std::u16string(u"a") + char16_t(0xD800) + u"b",          // a lone high surrogate
      std::u16string(u"a") + char16_t(0xDC00),                 // a lone low one at the end
      std::u16string(1, char16_t(0xDBFF)) + char16_t(0xD800),  // two high ones
      std::u16string(1, char16_t(0xDC00)) + char16_t(0xD800),  // a pair the wrong way round
      u"",
  };
  for (const std::u16string& name : names) {
    SCOPED_TRACE(testing::PrintToString(Wtf8FromUtf16(name)));
    EXPECT_EQ(Utf16FromWtf8(Wtf8FromUtf16(name)), name);
  }
}

TEST(Wtf8, ShownTextsAreWellFormed) {
  struct Case {
    const char* what;
    std::string text;
    std::string shown;    // DisplayUtf8
    std::u16string wide;  // Utf16FromWtf8 for display
  };
  const Case cases[] = {
      {"UTF-8 as it is", "caf\u00e9 \U0001F4C1", "caf\u00e9 \U0001F4C1", u"caf\u00e9 \U0001F4C1"},
      {"a lone surrogate", "a\xED\xA0\x80z", "a\uFFFDz", u"a\uFFFDz"},
      {"a byte of another code page", "Ren\xE9.", "Ren\uFFFD.", u"Ren\uFFFD."},
      {"a sequence cut short", "ab\xE6\x97", "ab\uFFFD\uFFFD", u"ab\uFFFD\uFFFD"},
      {"an overlong slash", "\xC0\xAF", "\uFFFD\uFFFD", u"\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DisplayUtf8(c.text), c.shown);
    EXPECT_EQ(Utf16FromWtf8(c.text, true), c.wide);
  }
}

}  // namespace
}  // namespace tarnwick::platform
