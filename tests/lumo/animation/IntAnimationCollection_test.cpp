/*
 * Pins the easing curves as plain functions of progress, with no runner involved. A table gives
 * each curve's value at the quarter points, and one loop checks them all. The other tests cover
 * what those points miss: exact end values, the peaks of the back curves, and progress beyond 1.
 */
#include "lumo/animation/IntAnimationCollection.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using C = lumo::TIntAniCollection;

struct Curve {
  const char* Name;
  float (*Function)(float);
  std::array<float, 5> At;  // P = 0, 0.25, 0.5, 0.75, 1
};

// The rows are tied together. An Out curve is its In curve mirrored, 1 - In(1 - P):
// Quadratic_Out(0.25) = 1 - 0.5625 = 0.4375. An InOut curve at 0.25 is half the In curve at 0.5,
// as 0.125 is half of 0.25. Back_InOut is the exception: it dips to -0.0997 where half of Back_In
// would give -0.0438.
const Curve kCurves[] = {
    {"Linear", C::Linear, {0, 0.25, 0.5, 0.75, 1}},
    {"Quadratic_In", C::Quadratic_In, {0, 0.0625, 0.25, 0.5625, 1}},
    {"Quadratic_Out", C::Quadratic_Out, {0, 0.4375, 0.75, 0.9375, 1}},
    {"Quadratic_InOut", C::Quadratic_InOut, {0, 0.125, 0.5, 0.875, 1}},
    {"Cubic_In", C::Cubic_In, {0, 0.015625, 0.125, 0.421875, 1}},
    {"Cubic_Out", C::Cubic_Out, {0, 0.578125, 0.875, 0.984375, 1}},
    {"Cubic_InOut", C::Cubic_InOut, {0, 0.0625, 0.5, 0.9375, 1}},
    {"Quartic_In", C::Quartic_In, {0, 0.00390625, 0.0625, 0.31640625, 1}},
    {"Quartic_Out", C::Quartic_Out, {0, 0.68359375, 0.9375, 0.99609375, 1}},
    {"Quartic_InOut", C::Quartic_InOut, {0, 0.03125, 0.5, 0.96875, 1}},
    {"Quintic_In", C::Quintic_In, {0, 0.0009765625, 0.03125, 0.237304688, 1}},
    {"Quintic_Out", C::Quintic_Out, {0, 0.762695312, 0.96875, 0.999023438, 1}},
    {"Quintic_InOut", C::Quintic_InOut, {0, 0.015625, 0.5, 0.984375, 1}},
    {"Back_In", C::Back_In, {0, -0.0641365625, -0.0876975, 0.182590312, 1}},
    {"Back_Out", C::Back_Out, {0, 0.817409688, 1.0876975, 1.06413656, 1}},
    {"Back_InOut", C::Back_InOut, {0, -0.0996818437, 0.5, 1.09968184, 1}},
    {"Bounce_In", C::Bounce_In, {0, 0.02734375, 0.234375, 0.52734375, 1}},
    {"Bounce_Out", C::Bounce_Out, {0, 0.47265625, 0.765625, 0.97265625, 1}},
    {"Bounce_InOut", C::Bounce_InOut, {0, 0.1171875, 0.5, 0.8828125, 1}},
    {"Expo_In", C::Expo_In, {0.0009765625, 0.00552427173, 0.03125, 0.176776695, 1}},
    {"Expo_Out", C::Expo_Out, {0, 0.823223305, 0.96875, 0.994475728, 0.9990234375}},
    {"Expo_InOut", C::Expo_InOut, {0.00048828125, 0.015625, 0.5, 0.984375, 0.99951171875}},
    {"Sine_In", C::Sine_In, {0, 0.0761204675, 0.292893219, 0.617316568, 1}},
    {"Sine_Out", C::Sine_Out, {0, 0.382683432, 0.707106781, 0.923879533, 1}},
    {"Sine_InOut", C::Sine_InOut, {0, 0.146446609, 0.5, 0.853553391, 1}},
    {"Circle_In", C::Circle_In, {0, 0.0317541634, 0.133974596, 0.338562172, 1}},
    {"Circle_Out", C::Circle_Out, {0, 0.661437828, 0.866025404, 0.968245837, 1}},
    {"Circle_InOut", C::Circle_InOut, {0, 0.0669872981, 0.5, 0.933012702, 1}},
};

TEST(Easing, EveryCurveAtTheQuarterPoints) {
  // These points must stay in the order of the At values, which are looked up by the same index.
  // The tolerance is little more than one single-precision step near 1.
  const float ps[] = {0, 0.25f, 0.5f, 0.75f, 1};
  for (const auto& c : kCurves)
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(c.Function(ps[i]), c.At[i], 1.5e-7) << c.Name << " at " << ps[i];
}

TEST(Easing, ExponentialEndsAreNotSnapped) {
  // 2 to the power -10, so an exponential run starts slightly above 0 and, mirrored, ends slightly
  // below 1.
  EXPECT_EQ(C::Expo_In(0), 0.0009765625f);
  EXPECT_EQ(C::Expo_Out(1), 0.9990234375f);
  EXPECT_EQ(C::Expo_InOut(0), 0.00048828125f);
  EXPECT_EQ(C::Expo_InOut(1), 0.99951171875f);
  EXPECT_EQ(C::Expo_InOut(0.75f), 0.984375f);
  EXPECT_EQ(C::Quartic_InOut(0.25f), 0.03125f);
}

TEST(Easing, BounceOutThirdArcAndCeiling) {
  // 0.73 lies just past 2/2.75 = 0.7273, where the third arc begins.
  EXPECT_FLOAT_EQ(C::Bounce_Out(0.73f), 0.99630625f);
  for (int i = 0; i <= 1000; ++i) EXPECT_LE(C::Bounce_Out(i / 1000.0f), 1.0f) << i;
}

TEST(Easing, BackOvershootsByATenth) {
  float low = 1, lowAt = 0, high = 0, highAt = 0;
  for (int i = 0; i <= 1000; ++i) {
    const float p = i / 1000.0f;
    if (C::Back_In(p) < low) low = C::Back_In(p), lowAt = p;
    if (C::Back_Out(p) > high) high = C::Back_Out(p), highAt = p;
  }
  EXPECT_NEAR(low, -0.1000, 5e-5);
  // The curve is almost flat around its lowest point, so the place is checked more loosely than
  // the depth.
  EXPECT_NEAR(lowAt, 0.42, 0.01);
  EXPECT_NEAR(high, 1.1000, 5e-5);
  EXPECT_NEAR(highAt, 0.58, 0.01);
}

TEST(Easing, CirclesStayRealPastTheirEnd) {
  // Progress can pass 1 when the interval is rounded up: 6 steps of 17 ms in 100 ms give 1.02.
  // There 1 - P * P is negative and its square root would not be a number. Circle_Out measures
  // from 1, so it takes a progress above 2 to get that far.
  EXPECT_EQ(C::Circle_In(1.02f), 1.0f);
  EXPECT_FALSE(std::isnan(C::Circle_Out(2.5f)));
  EXPECT_FALSE(std::isnan(C::Circle_InOut(1.2f)));
}

}  // namespace
