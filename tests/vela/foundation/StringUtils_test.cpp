/*
 * Checks how a text is cut at separators and how ranges of characters, counted from 1, are removed
 * or copied.
 */
#include "vela/foundation/StringUtils.hpp"

#include <gtest/gtest.h>

namespace {

using Parts = std::vector<std::wstring>;

Parts Split(const std::wstring& Text, const Parts& Separators) {
  // The old entry must be gone afterwards: SplitAtSeparators replaces the list and does not append
  // to it.
  Parts p{L"stale"};
  vela::SplitAtSeparators(Text, Separators, p);
  return p;
}

TEST(SplitAtSeparators, Cases) {
  struct Case {
    std::wstring Text;
    Parts Separators;
    Parts Expected;
  };
  const Case cases[] = {
      {L"a  b", {L" "}, {L"a", L"", L"b"}},
      {L"abc", {L" "}, {L"abc"}},
      {L"", {L" "}, {L""}},
      {L"a ", {L" "}, {L"a", L""}},
      {L"a,b;c", {L";", L","}, {L"a", L"b", L"c"}},
      // At the same position the separator listed first wins.
      {L"a--b", {L"-", L"--"}, {L"a", L"", L"b"}},
      {L"a--b", {L"--", L"-"}, {L"a", L"b"}},
      {L"a b", {L"", L" "}, {L"a", L"b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Split(c.Text, c.Separators), c.Expected) << c.Text.size();
}

TEST(RemoveRange, DropsTheInclusiveRange) {
  EXPECT_EQ(vela::RemoveRange(L"abcdef", 2, 4), L"aef");
  EXPECT_EQ(vela::RemoveRange(L"abcdef", 1, 1), L"bcdef");
  // An end past the text is cut back to its length, so 5 to 10 removes only e and f.
  EXPECT_EQ(vela::RemoveRange(L"abcdef", 5, 10), L"abcd");
  EXPECT_EQ(vela::RemoveRange(L"abc", 4, 5), L"abc");
}

TEST(CopyRange, InclusiveAndExclusive) {
  EXPECT_EQ(vela::CopyRange(L"abcdef", 2, 4, false), L"bcd");
  // The exclusive form drops the characters at both ends: 2 to 4 spans bcd and leaves c.
  EXPECT_EQ(vela::CopyRange(L"abcdef", 2, 4, true), L"c");
  EXPECT_EQ(vela::CopyRange(L"abcdef", -3, 2, false), L"ab");
  EXPECT_EQ(vela::CopyRange(L"(x)", 1, 3, true), L"x");
  EXPECT_EQ(vela::CopyRange(L"abc", 3, 2, false), L"");
  EXPECT_EQ(vela::CopyRange(L"abc", 2, 9, false), L"bc");
}

}  // namespace
