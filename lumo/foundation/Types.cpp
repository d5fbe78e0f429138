/*
 * Builds rounded rectangles with equal corners and rounds the mean of unequal ones.
 */
#include "lumo/foundation/Types.hpp"

#include <cmath>

namespace lumo {

std::int32_t RoundHalfEven(double Value) {
  // Worked out by hand so that it does not depend on the floating-point rounding mode.
  const double down = std::floor(Value);
  const double diff = Value - down;
  double r = down;
  // At exactly one half the parity of the lower neighbour decides: 2.5 stays at 2, 3.5 goes to 4,
  // and -2.5 has -3 below it and goes to -2.
  if (diff > 0.5 || (diff == 0.5 && std::fmod(down, 2.0) != 0.0)) r = down + 1.0;
  return static_cast<std::int32_t>(r);
}

std::int32_t TRoundedRect::Roundness() const {
  // Adding as double keeps four large sizes from overflowing 32 bits.
  const double sum = static_cast<double>(RoundTL) + RoundTR + RoundBL + RoundBR;
  return RoundHalfEven(sum / 4);
}

void TRoundedRect::SetRoundness(std::int32_t Value) { RoundTL = RoundTR = RoundBL = RoundBR = Value; }

TRoundedRect MakeRoundedRect(const TRect& Rect, std::int32_t Round) {
  TRoundedRect r;
  r.Rect = Rect;
  r.SetRoundness(Round);
  return r;
}

TRoundedRect MakeRoundedRect(const TRect& Rect, std::int32_t RoundX, std::int32_t RoundY) {
  return MakeRoundedRect(Rect, (RoundX + RoundY) / 2);
}

}  // namespace lumo
