/*
 * Holds the pure arithmetic a runner needs for one animation: a curve is selected once, the
 * interval is computed once, and each step then turns its number into a progress and the progress
 * into an integer. Nothing here keeps state between calls.
 */
#include "lumo/animation/AnimationSteps.hpp"

#include <cmath>

#include "lumo/animation/IntAnimationCollection.hpp"

namespace lumo {

bool SelectAniFunction(TAniKind Kind, TAniFunctionKind Family, TAniFunction& Function) {
  using C = TIntAniCollection;
  using Curve = float (*)(float);
  // Rows follow the order of TAniFunctionKind and columns that of TAniKind, because both values
  // are used directly as indexes.
  static const Curve kCurves[][3] = {
      {C::Linear, C::Linear, C::Linear},
      {C::Quadratic_In, C::Quadratic_Out, C::Quadratic_InOut},
      {C::Cubic_In, C::Cubic_Out, C::Cubic_InOut},
      {C::Quartic_In, C::Quartic_Out, C::Quartic_InOut},
      {C::Quintic_In, C::Quintic_Out, C::Quintic_InOut},
      {C::Back_In, C::Back_Out, C::Back_InOut},
      {C::Bounce_In, C::Bounce_Out, C::Bounce_InOut},
      {C::Expo_In, C::Expo_Out, C::Expo_InOut},
      {C::Sine_In, C::Sine_Out, C::Sine_InOut},
      {C::Circle_In, C::Circle_Out, C::Circle_InOut},
  };
  const auto kind = static_cast<unsigned>(Kind);
  const auto family = static_cast<unsigned>(Family);
  if (kind >= 3 || family >= std::size(kCurves)) return false;
  Function = kCurves[family][kind];
  return true;
}

std::uint32_t AniInterval(std::uint32_t Duration, std::uint32_t Step) {
  const std::uint32_t q = Duration / Step, r = Duration % Step;
  // Compare 2r with Step without overflow: round up above half, and at half to even.
  const std::uint64_t twice = 2ull * r;
  if (twice > Step || (twice == Step && (q & 1u))) return q + 1;
  return q;
}

// The product is formed in double, so it cannot wrap at 32 bits. With 400 ms in 30 steps the
// interval is 13, and the last step gives 390 / 400 = 0.975.
double AniProgress(std::uint32_t I, std::uint32_t Interval, std::uint32_t Duration) {
  return (static_cast<double>(I) * Interval) / Duration;
}

int AniStepValue(const TAniFunction& Function, double Progress, int StartValue, int DeltaValue) {
  const float eased = Function(static_cast<float>(Progress));
  const long double scaled = static_cast<long double>(eased) * DeltaValue;
  // A curve without a real value must not turn into an arbitrary integer.
  if (!std::isfinite(scaled)) return StartValue;
  const long double down = std::floor(scaled);
  const long double diff = scaled - down;
  long double r = down;
  // For -2.5, down is -3 and fmod gives -1, hence the test against 0; the result is -2.
  if (diff > 0.5L || (diff == 0.5L && std::fmod(down, 2.0L) != 0.0L)) r = down + 1;
  return StartValue + static_cast<int>(r);
}

}  // namespace lumo
