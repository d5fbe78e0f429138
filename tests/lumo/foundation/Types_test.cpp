/*
 * Checks the arithmetic of the rounded rectangle type and the rounding helper, mostly at ties,
 * where rounding rules differ.
 */
#include "lumo/foundation/Types.hpp"

#include <gtest/gtest.h>

namespace {

using lumo::MakeRoundedRect;
using lumo::TRect;

// The mean of 7 and 8 is 7.5 and becomes 7; -7.5 becomes -7, where rounding down would give -8.
TEST(RoundedRect, MakeAveragesTheTwoRadiiTowardZero) {
  EXPECT_EQ(MakeRoundedRect(TRect{0, 0, 10, 10}, 7, 8).RoundBR, 7);
  EXPECT_EQ(MakeRoundedRect(TRect{0, 0, 10, 10}, -7, -8).RoundTL, -7);
  const auto r = MakeRoundedRect(TRect{1, 2, 11, 22}, 5);
  EXPECT_EQ(r.Width(), 10);
  EXPECT_EQ(r.Height(), 20);
  // The single radius goes to all four corners: 4 * 5 = 20.
  EXPECT_EQ(r.RoundTL + r.RoundTR + r.RoundBL + r.RoundBR, 20);
}

// Corners 1, 1, 0, 0 average 0.5 and give 0, while 3, 3, 0, 0 average 1.5 and give 2.
TEST(RoundedRect, RoundnessRoundsTheMeanHalfToEven) {
  struct Case {
    int TL, TR, BL, BR, Expected;
  };
  const Case cases[] = {{4, 4, 4, 4, 4}, {1, 1, 0, 0, 0}, {3, 3, 0, 0, 2}, {1, 1, 1, 2, 1}, {5, 5, 5, 6, 5}, {2, 2, 2, 0, 2}};
  for (const auto& c : cases) {
    lumo::TRoundedRect r{TRect{}, c.TL, c.TR, c.BL, c.BR};
    EXPECT_EQ(r.Roundness(), c.Expected) << c.TL << ' ' << c.TR << ' ' << c.BL << ' ' << c.BR;
  }
}

TEST(RoundedRect, OffsetMovesOnlyTheRectangle) {
  auto r = MakeRoundedRect(TRect{0, 0, 10, 10}, 4);
  r.Offset(3, -2);
  EXPECT_EQ(r.Rect, (TRect{3, -2, 13, 8}));
  EXPECT_EQ(r.Roundness(), 4);
}

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
  const std::pair<double, int> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {16.5000007, 17}, {2.49, 2}};
  for (auto [v, e] : cases) EXPECT_EQ(lumo::RoundHalfEven(v), e) << v;
}

}  // namespace
