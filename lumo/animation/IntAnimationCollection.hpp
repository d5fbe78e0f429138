#pragma once
// Easing curves: each maps the fraction of time passed (P) to the fraction of the distance
// covered. Stored intermediates are rounded to single precision as they are in the curves'
// original form, so every value matches to the last bit.
namespace lumo {

class TIntAniCollection {
 public:
  static float Linear(float P);
  static float Quadratic_In(float P);
  static float Quadratic_Out(float P);
  static float Quadratic_InOut(float P);
  static float Cubic_In(float P);
  static float Cubic_Out(float P);
  static float Cubic_InOut(float P);
  static float Quartic_In(float P);
  static float Quartic_Out(float P);
  static float Quartic_InOut(float P);
  static float Quintic_In(float P);
  static float Quintic_Out(float P);
  static float Quintic_InOut(float P);
  static float Back_In(float P);
  static float Back_Out(float P);
  static float Back_InOut(float P);
  static float Bounce_In(float P);
  static float Bounce_Out(float P);
  static float Bounce_InOut(float P);
  static float Expo_In(float P);
  static float Expo_Out(float P);
  static float Expo_InOut(float P);
  static float Sine_In(float P);
  static float Sine_Out(float P);
  static float Sine_InOut(float P);
  // Past the end (P above 1, or above 0.5 on the first half of InOut) a circle has no real
  // value; these then stay at their end value instead of giving NaN.
  static float Circle_In(float P);
  static float Circle_Out(float P);
  static float Circle_InOut(float P);
};

}  // namespace lumo
