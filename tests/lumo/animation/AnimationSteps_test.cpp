/*
 * Checks the arithmetic of an integer animation without running one: the wait between steps, the
 * progress at a step, the curve picked and the value reported. RunValues chains these calls as a
 * run does, so whole sequences can be compared with fixed lists. The other tests pin single calls:
 * rounding, range and unknown kinds.
 */
#include "lumo/animation/AnimationSteps.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "lumo/animation/IntAnimationCollection.hpp"

namespace {

using lumo::TAniFunctionKind;
using lumo::TAniKind;

// The values a run reports, its final repeat included.
std::vector<int> RunValues(TAniKind Kind, TAniFunctionKind Family, int Start, int Delta, std::uint32_t Duration,
                           std::uint32_t Step) {
  lumo::TAniFunction f;
  EXPECT_TRUE(lumo::SelectAniFunction(Kind, Family, f));
  const auto interval = lumo::AniInterval(Duration, Step);
  std::vector<int> values;
  for (std::uint32_t i = 1; i <= Step; ++i)
    values.push_back(lumo::AniStepValue(f, lumo::AniProgress(i, interval, Duration), Start, Delta));
  // The end repeats the last step's value instead of reporting Start + Delta. Step must be at
  // least 1, or back() has no value to read.
  values.push_back(values.back());
  return values;
}

TEST(AnimationSteps, PageSlideValues) {
  EXPECT_EQ(lumo::AniInterval(100, 20), 5u);
  const std::vector<int> expected = {598, 593, 583, 571, 554, 535, 512, 485, 456, 424, 390,
                                     353, 313, 272, 230, 185, 140, 94,  47,  0,   0};
  EXPECT_EQ(RunValues(TAniKind::akIn, TAniFunctionKind::afkSine, 600, -600, 100, 20), expected);
}

TEST(AnimationSteps, ThemeFadeValues) {
  // 0.165 becomes 0.16500000655 in single precision, so 16.5000007 rounds up to 17.
  EXPECT_EQ(lumo::AniInterval(200, 6), 33u);
  // Step five gives 0.825, held in single precision as 0.82499999, so 82.5 falls to 82 and the
  // value is 107. Step six stops at 198/200 = 0.99, hence 124 and not 125.
  const std::vector<int> expected = {42, 58, 75, 91, 107, 124, 124};
  EXPECT_EQ(RunValues(TAniKind::akIn, TAniFunctionKind::afkLinear, 25, 100, 200, 6), expected);
}

TEST(AnimationSteps, IntervalRoundsHalvesToEven) {
  struct Case {
    std::uint32_t Duration, Step, Interval;
  };
  // 12.5 goes to 12 but 7.5 goes to 8; a duration of 1 over 2 steps gives 0.5 and so an interval
  // of 0.
  const Case cases[] = {{100, 6, 17}, {200, 6, 33}, {100, 8, 12}, {60, 8, 8}, {400, 25, 16}, {1, 2, 0}, {3, 2, 2}};
  for (const auto& c : cases) EXPECT_EQ(lumo::AniInterval(c.Duration, c.Step), c.Interval) << c.Duration << '/' << c.Step;
}

TEST(AnimationSteps, ProgressIsNotClamped) {
  EXPECT_DOUBLE_EQ(lumo::AniProgress(6, 33, 200), 0.99);
  EXPECT_DOUBLE_EQ(lumo::AniProgress(6, 17, 100), 1.02);
}

TEST(AnimationSteps, SelectionByKindAndFamily) {
  using C = lumo::TIntAniCollection;
  struct Case {
    TAniKind Kind;
    TAniFunctionKind Family;
    float (*Expected)(float);
  };
  const Case cases[] = {
      {TAniKind::akIn, TAniFunctionKind::afkLinear, C::Linear},
      {TAniKind::akInOut, TAniFunctionKind::afkLinear, C::Linear},
      {TAniKind::akIn, TAniFunctionKind::afkSine, C::Sine_In},
      {TAniKind::akOut, TAniFunctionKind::afkBounce, C::Bounce_Out},
      {TAniKind::akInOut, TAniFunctionKind::afkBack, C::Back_InOut},
      {TAniKind::akOut, TAniFunctionKind::afkCircle, C::Circle_Out},
      {TAniKind::akIn, TAniFunctionKind::afkQuintic, C::Quintic_In},
  };
  for (const auto& c : cases) {
    lumo::TAniFunction f;
    ASSERT_TRUE(lumo::SelectAniFunction(c.Kind, c.Family, f));
    // The functions are compared by their results, away from 0, 0.5 and 1, where many curves meet.
    for (float p : {0.1f, 0.3f, 0.6f, 0.9f}) EXPECT_EQ(f(p), c.Expected(p));
  }
}

TEST(AnimationSteps, OutOfRangeSelectionKeepsTheFunction) {
  lumo::TAniFunction f = lumo::TIntAniCollection::Cubic_In;
  EXPECT_FALSE(lumo::SelectAniFunction(static_cast<TAniKind>(3), TAniFunctionKind::afkLinear, f));
  EXPECT_FALSE(lumo::SelectAniFunction(TAniKind::akIn, static_cast<TAniFunctionKind>(10), f));
  EXPECT_EQ(f(0.5f), 0.125f);
}

}  // namespace
