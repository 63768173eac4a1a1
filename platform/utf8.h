// UTF-8, the code page of POSIX systems, of JSON texts and of every text inside the program on
// Windows. A Windows name need not be valid UTF-16 (a lone surrogate), so on Windows the program
// holds names as WTF-8: UTF-8 that also encodes a lone surrogate as its three bytes, so that the
// name converts back to the exact wide name it was listed as.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick::platform {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Appends the UTF-8 bytes of the code point `c` (a surrogate too: that is WTF-8).
inline void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

inline bool IsSurrogate(char32_t c) { return c >= 0xD800 && c < 0xE000; }

// One code point read from `text` at `at`, which moves past it. A byte that starts no well-formed
// sequence reads as U+FFFD and is passed alone; an encoded surrogate reads as itself.
inline char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  char32_t c = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  bool wellFormed =
      length != 0 && at + length <= text.size() && byte(at + 1) >= low && byte(at + 1) <= high;
  for (std::size_t k = 1; wellFormed && k < length; ++k) {
    wellFormed = (byte(at + k) & 0xC0) == 0x80;
    c = (c << 6) | (byte(at + k) & 0x3F);
  }
  if (!wellFormed) {
    ++at;
    return kReplacementCharacter;
  }
  at += length;
  return c;
}

// UTF-16 (a Windows name, wide as the system gives it) to WTF-8: nothing is lost.
inline std::string Wtf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    AppendUtf8(out, c);
  }
  return out;
}

// WTF-8 back to UTF-16, the exact wide name when the text came from Wtf8FromUtf16. For showing a
// text, `forDisplay` turns a lone surrogate into U+FFFD, so that every font and reader takes it.
// Bytes that are not WTF-8 read as U+FFFD either way.
inline std::u16string Utf16FromWtf8(std::string_view text, bool forDisplay = false) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t c = NextCodePoint(text, at);
    // Two encoded halves of a pair are what Wtf8FromUtf16 never writes; they join all the same.
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
      continue;
    }
    if (forDisplay && IsSurrogate(c)) c = kReplacementCharacter;
    out += static_cast<char16_t>(c);
  }
  return out;
}

// A text as well-formed UTF-8, for what leaves the program (a file, a pipe, a JSON document): a
// lone surrogate and every byte that starts no well-formed sequence become U+FFFD.
inline std::string DisplayUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const char32_t c = NextCodePoint(text, at);
    if (IsSurrogate(c) || c == kReplacementCharacter)
      AppendUtf8(out, kReplacementCharacter);
    else
      out.append(text.substr(start, at - start));
  }
  return out;
}

}  // namespace tarnwick::platform
