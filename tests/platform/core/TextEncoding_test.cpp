// UTF-8 and UTF-16 conversions, the same wherever wchar_t is 16 or 32 bits wide.
#include "platform/core/TextEncoding.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// A wide string of code points: UTF-16 where wchar_t has 16 bits, the code points themselves otherwise.
std::wstring Wide(const std::u32string& codePoints) {
  std::wstring out;
  for (char32_t c : codePoints) {
    if (sizeof(wchar_t) == 2 && c >= 0x10000) {
      out += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<wchar_t>(c);
    }
  }
  return out;
}

TEST(TextEncoding, WellFormedTextRoundTrips) {
  struct Case {
    const char* name;
    std::u32string text;
    std::string utf8;
  };
  const std::vector<Case> cases = {
      {"empty", U"", ""},
      {"ascii with a NUL inside", std::u32string(U"a\0b", 3), std::string("a\0b", 3)},
      {"two-byte", U"\u00E9t\u00E9", "\xC3\xA9t\xC3\xA9"},
      {"three-byte", U"\u20AC\uFFFD", "\xE2\x82\xAC\xEF\xBF\xBD"},
      {"outside the basic plane", U"\U0001F600\U0010FFFF", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUtf8(Wide(c.text)), c.utf8) << c.name;
    EXPECT_EQ(FromUtf8(c.utf8), Wide(c.text)) << c.name;
  }
}

TEST(TextEncoding, IllFormedTextBecomesReplacementCharacters) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u32string text;
  };
  // One U+FFFD for each longest beginning of a well-formed sequence, or for each stray byte.
  const std::vector<Case> cases = {
      {"stray continuation byte", "a\x80z", U"a\uFFFDz"},
      {"truncated at the end", "a\xE2\x82", U"a\uFFFD"},
      {"truncated before ascii", "\xE2\x82z", U"\uFFFDz"},
      {"overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"invalid lead byte", "\xFF", U"\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(FromUtf8(c.utf8), Wide(c.text)) << c.name;

  // A surrogate without its partner has no UTF-8 form.
  EXPECT_EQ(ToUtf8(std::wstring{L'a', static_cast<wchar_t>(0xD83D), L'b'}), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(ToUtf8(std::wstring{static_cast<wchar_t>(0xDE00)}), "\xEF\xBF\xBD");
}

TEST(TextEncoding, StoredUtf16UnitsJoinIntoCharacters) {
  std::wstring text = L"x";
  for (char16_t unit : {u'\xD83D', u'\xDE00', u'y', u'\xDE00'}) AppendUtf16Unit(text, unit);
  // The pair is one character; the low surrogate after "y" stays on its own.
  EXPECT_EQ(text, Wide(U"x\U0001F600y") + static_cast<wchar_t>(0xDE00));
}

}  // namespace
}  // namespace platform
