/*
 * Computes the easing curves as stateless functions of P. The polynomial Out forms mirror the In
 * form as 1 - In(1 - P), and each InOut form joins two half-size pieces at P = 0.5. Work is done
 * in double and rounded through Single at chosen points; moving or dropping one of these roundings
 * can change the last bit of a result.
 */
#include "lumo/animation/IntAnimationCollection.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumo {

namespace {

// A value stored in a single-precision variable between steps.
inline float Single(double X) { return static_cast<float>(X); }

// Integer power formed at higher precision, stored as single.
inline float Pow(float X, int N) {
  // The product stays in double until the end; rounding after each factor would give other last
  // bits.
  double r = 1;
  for (int i = 0; i < N; ++i) r *= X;
  return Single(r);
}

const float kBackS = 1.70158f;
// Back_InOut's own overshoot constant, itself rounded to single before use.
const float kBackT = Single(static_cast<double>(kBackS) * 1.525);

inline double SafeSqrt(double X) { return std::sqrt(std::max(X, 0.0)); }

}  // namespace

float TIntAniCollection::Linear(float P) { return P; }

float TIntAniCollection::Quadratic_In(float P) { return Pow(P, 2); }
float TIntAniCollection::Quadratic_Out(float P) { return Single(1.0 - Pow(Single(1.0 - P), 2)); }
// Both branches give 0.5 at P = 0.5, so the curve has no jump where they meet.
float TIntAniCollection::Quadratic_InOut(float P) {
  if (P < 0.5f) return Single(2.0 * Pow(P, 2));
  return Single(1.0 - 2.0 * Pow(Single(P - 1.0), 2));
}

float TIntAniCollection::Cubic_In(float P) { return Pow(P, 3); }
float TIntAniCollection::Cubic_Out(float P) { return Single(1.0 - Pow(Single(1.0 - P), 3)); }
// An odd power keeps the sign of P - 1, so the second half adds to 1 where the even powers
// subtract: P = 0.75 gives 4 x -0.015625 + 1 = 0.9375.
float TIntAniCollection::Cubic_InOut(float P) {
  if (P < 0.5f) return Single(4.0 * Pow(P, 3));
  return Single(4.0 * Pow(Single(P - 1.0), 3) + 1.0);
}

float TIntAniCollection::Quartic_In(float P) { return Pow(P, 4); }
float TIntAniCollection::Quartic_Out(float P) { return Single(1.0 - Pow(Single(1.0 - P), 4)); }
float TIntAniCollection::Quartic_InOut(float P) {
  if (P < 0.5f) return Single(8.0 * Pow(P, 4));
  return Single(1.0 - 8.0 * Pow(Single(P - 1.0), 4));
}

float TIntAniCollection::Quintic_In(float P) { return Pow(P, 5); }
float TIntAniCollection::Quintic_Out(float P) { return Single(1.0 - Pow(Single(1.0 - P), 5)); }
float TIntAniCollection::Quintic_InOut(float P) {
  if (P < 0.5f) return Single(16.0 * Pow(P, 5));
  return Single(16.0 * Pow(Single(P - 1.0), 5) + 1.0);
}

// Runs below 0 before it rises: P = 0.5 gives about -0.088, so an animated value first moves
// backwards.
float TIntAniCollection::Back_In(float P) {
  const double s = kBackS;
  return Single(Pow(P, 2) * ((s + 1) * P - s));
}
// The mirror of Back_In, running above 1 before it settles: P = 0.5 gives about 1.088.
float TIntAniCollection::Back_Out(float P) {
  const double s = kBackS;
  const float a = Single(P - 1.0);
  return Single(Pow(a, 2) * ((s + 1) * a + s) + 1);
}
float TIntAniCollection::Back_InOut(float P) {
  const double t = kBackT;
  if (P < 0.5f) {
    const float a = Single(2.0 * P);
    return Single(0.5 * Pow(a, 2) * ((t + 1) * a - t));
  }
  const float a = Single(2.0 * P - 2.0);
  return Single(0.5 * Pow(a, 2) * ((t + 1) * a + t) + 1);
}

// Four parabolas that meet at the value 1. Since 2.75 squared is 7.5625, the first reaches 1 at P
// = 1 / 2.75; the later ones dip to 0.75, 0.9375 and 0.984375.
float TIntAniCollection::Bounce_Out(float P) {
  const double n = 7.5625, d = 2.75;
  if (P < 1 / d) return Single(n * Pow(P, 2));
  if (P < 2 / d) return Single(n * Pow(Single(P - 1.5 / d), 2) + 0.75);
  if (P < 2.5 / d) return Single(n * Pow(Single(P - 2.25 / d), 2) + 0.9375);
  return Single(n * Pow(Single(P - 2.625 / d), 2) + 0.984375);
}
float TIntAniCollection::Bounce_In(float P) { return Single(1.0 - Bounce_Out(Single(1.0 - P))); }
float TIntAniCollection::Bounce_InOut(float P) {
  if (P < 0.5f) return Single(0.5 * (1.0 - Bounce_Out(Single(1.0 - 2.0 * P))));
  return Single(0.5 * (1.0 + Bounce_Out(Single(2.0 * P - 1.0))));
}

// Starts at 2^-10, about 0.001, rather than at 0, and reaches 1 at P = 1.
float TIntAniCollection::Expo_In(float P) { return Single(std::exp2(10.0 * Single(P - 1.0))); }
// Ends at 1 - 2^-10, so a distance of 1000 comes to 999 at P = 1.
float TIntAniCollection::Expo_Out(float P) { return Single(1.0 - std::exp2(-10.0 * P)); }
float TIntAniCollection::Expo_InOut(float P) {
  const float a = Single(2.0 * P - 1.0);
  if (P < 0.5f) return Single(0.5 * std::exp2(10.0 * a));
  return Single(0.5 * (2.0 - std::exp2(-10.0 * a)));
}

float TIntAniCollection::Sine_In(float P) { return Single(1.0 - std::cos(std::numbers::pi * P / 2)); }
float TIntAniCollection::Sine_Out(float P) { return Single(std::sin(std::numbers::pi * P / 2)); }
float TIntAniCollection::Sine_InOut(float P) { return Single(0.5 * (1.0 - std::cos(std::numbers::pi * P))); }

float TIntAniCollection::Circle_In(float P) { return Single(1.0 - SafeSqrt(1.0 - Pow(P, 2))); }
float TIntAniCollection::Circle_Out(float P) { return Single(SafeSqrt(1.0 - Pow(Single(P - 1.0), 2))); }
float TIntAniCollection::Circle_InOut(float P) {
  if (P < 0.5f) return Single(0.5 * (1.0 - SafeSqrt(1.0 - Pow(Single(2.0 * P), 2))));
  return Single(0.5 * (SafeSqrt(1.0 - Pow(Single(2.0 * P - 2.0), 2)) + 1.0));
}

}  // namespace lumo
