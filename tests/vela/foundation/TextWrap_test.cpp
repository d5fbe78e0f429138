/*
 * Checks word wrapping without a device context: the text measure is a pair of functions with
 * fixed sizes, so the expected widths and heights can be worked out by hand. BuildWrappedLines is
 * tested for the lines alone, LayoutWrappedText for the rectangles given to them, and
 * ResolveTextFlags for the choice to wrap at all.
 */
#include "vela/foundation/TextWrap.hpp"

#include <gtest/gtest.h>

namespace {

using vela::FXTextFlag;
using vela::FXTextFlags;
using vela::TRect;
using Lines = std::vector<std::wstring>;

// A fixed-pitch font: 10 pixels a character, 20 high; an empty text measures 0 by 0.
const vela::FXTextMeasure kMeasure{
    [](const std::wstring& t) { return static_cast<int>(10 * t.size()); },
    [](const std::wstring& t) { return t.empty() ? 0 : 20; },
};

TEST(WordWrap, LineBuilding) {
  struct Case {
    const char* Name;
    std::wstring Text;
    int Width;
    Lines Expected;
  };
  // At 10 pixels a character, hello world is 110 wide: it fits a width of 110 exactly but breaks
  // at 80. A return moves the whole word around it to a new line and is dropped, which turns
  // two\rthree into twothree.
  const Case cases[] = {
      {"fits", L"hello world", 110, {L"hello world"}},
      {"two words, one a line", L"hello world", 80, {L"hello", L"world"}},
      {"wide word stands alone", L"a verylongword b", 50, {L"a", L"verylongword", L"b"}},
      {"consecutive spaces kept inside a line", L"a  b", 1000, {L"a  b"}},
      {"consecutive spaces at a break", L"a  b", 30, {L"a ", L"b"}},
      {"return inside a word starts a line", L"one two\rthree", 1000, {L"one", L"twothree"}},
      {"return in the first word is only dropped", L"one\r\ntwo three", 1000, {L"one\ntwo three"}},
      {"each further return adds an empty line", L"a \r\rb", 1000, {L"a", L"", L"b"}},
      {"three returns", L"\r\r\rx", 1000, {L"", L"", L"x"}},
      {"empty text", L"", 100, {L""}},
  };
  for (const auto& c : cases) EXPECT_EQ(vela::BuildWrappedLines(c.Text, c.Width, kMeasure.Width), c.Expected) << c.Name;
}

TEST(WordWrap, VerticalPlacement) {
  struct Case {
    const char* Name;
    TRect Rect;
    std::wstring Text;
    FXTextFlags Flags;
    int FirstTop;
  };
  // The free height is halved and rounded to even: 21 - 20 leaves 1, and 0.5 gives 0; 23 - 20
  // leaves 3, and 1.5 gives 2, so the top is 10 + 2. In a width of 10, x y takes two lines, 40
  // high: centred in 100 it starts at 30, at the bottom of 60 at 20.
  const Case cases[] = {
      {"top", {0, 5, 100, 105}, L"x y", {FXTextFlag::WordWrap}, 5},
      {"centre, half a pixel rounds to even", {0, 0, 100, 21}, L"x", {FXTextFlag::VerticalCenter}, 0},
      {"centre, one and a half rounds up", {0, 10, 100, 33}, L"x", {FXTextFlag::VerticalCenter}, 12},
      {"centre of two lines", {0, 0, 10, 100}, L"x y", {FXTextFlag::VerticalCenter}, 30},
      {"bottom", {0, 10, 10, 60}, L"x y", {FXTextFlag::Bottom}, 20},
  };
  for (const auto& c : cases) {
    const auto placed = vela::LayoutWrappedText(c.Rect, c.Text, c.Flags, kMeasure);
    ASSERT_FALSE(placed.empty()) << c.Name;
    EXPECT_EQ(placed.front().Rect.Top, c.FirstTop) << c.Name;
    for (size_t i = 1; i < placed.size(); ++i) EXPECT_EQ(placed[i].Rect.Top, placed[i - 1].Rect.Bottom) << c.Name;
    for (const auto& line : placed) {
      EXPECT_EQ(line.Rect.Left, c.Rect.Left);
      EXPECT_EQ(line.Rect.Right, c.Rect.Right);
    }
  }
}

TEST(WordWrap, EmptyLinesAreAsHighAsAnI) {
  const auto placed = vela::LayoutWrappedText(TRect{0, 0, 100, 100}, L"a \r\rb", {FXTextFlag::WordWrap}, kMeasure);
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[1].Text, L"");
  // kMeasure gives an empty text no height, so the 20 pixels here must come from measuring some
  // other text.
  EXPECT_EQ(placed[1].Rect, (TRect{0, 20, 100, 40}));
  EXPECT_EQ(placed[2].Rect, (TRect{0, 40, 100, 60}));
}

TEST(WordWrap, EmptyTextPlacesNothing) {
  EXPECT_TRUE(vela::LayoutWrappedText(TRect{0, 0, 100, 100}, L"", {FXTextFlag::WordWrap}, kMeasure).empty());
}

TEST(WordWrap, AutoWrapsOnlyTextWiderThanTheRectangle) {
  const FXTextFlags autoFlags{FXTextFlag::Auto};
  // Three characters are 30 wide, exactly the rectangle, and stay unwrapped; a fourth makes 40 and
  // adds WordWrap.
  EXPECT_FALSE(vela::ResolveTextFlags(L"abc", autoFlags, 30, kMeasure.Width).Contains(FXTextFlag::WordWrap));
  EXPECT_TRUE(vela::ResolveTextFlags(L"abcd", autoFlags, 30, kMeasure.Width).Contains(FXTextFlag::WordWrap));
  EXPECT_FALSE(vela::ResolveTextFlags(L"abcd", FXTextFlags{}, 30, kMeasure.Width).Contains(FXTextFlag::WordWrap));
}

}  // namespace
