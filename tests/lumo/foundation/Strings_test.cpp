/*
 * Pins down two string helpers: an exact search that gives a zero-based index or -1, and a split
 * that keeps empty pieces.
 */
#include <gtest/gtest.h>

#include "lumo/foundation/Strings.hpp"

using lumo::IndexOfString;
using lumo::SplitText;

TEST(IndexOfString, IsExactAndCaseSensitive) {
  const std::vector<std::wstring> switches{L"-start", L"-silent"};
  EXPECT_EQ(IndexOfString(L"-start", switches), 0);
  EXPECT_EQ(IndexOfString(L"-silent", switches), 1);
  EXPECT_EQ(IndexOfString(L"-Silent", switches), -1);
  EXPECT_EQ(IndexOfString(L"", switches), -1);
  EXPECT_EQ(IndexOfString(L"-start", {}), -1);
}

// Each delimiter adds a piece: "a\rb\r" has two, so it gives three pieces, the last empty. Empty
// text gives none.
TEST(SplitText, KeepsTheEmptyRestAfterTheLastDelimiter) {
  struct Case { std::wstring text; std::vector<std::wstring> pieces; };
  const Case cases[] = {
      {L"", {}},
      {L"a", {L"a"}},
      {L"a\rb\r", {L"a", L"b", L""}},
      {L"\r", {L"", L""}},
      {L"a\r\rb", {L"a", L"", L"b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitText(c.text, L'\r'), c.pieces);
}
