#pragma once
// The arithmetic of an integer animation, apart from its thread: which curve a kind and a
// family select, how long one step lasts, and the value of each step.
#include <cstdint>
#include <functional>

#include "platform/core/TypeInfo.hpp"

namespace lumo {

enum class TAniKind : std::uint8_t { akIn, akOut, akInOut };
enum class TAniFunctionKind : std::uint8_t {
  afkLinear,
  afkQuadratic,
  afkCubic,
  afkQuartic,
  afkQuintic,
  afkBack,
  afkBounce,
  afkExpo,
  afkSine,
  afkCircle
};

PLATFORM_ENUM(TAniKind, L"akIn", L"akOut", L"akInOut")
PLATFORM_ENUM(TAniFunctionKind, L"afkLinear", L"afkQuadratic", L"afkCubic", L"afkQuartic", L"afkQuintic", L"afkBack",
              L"afkBounce", L"afkExpo", L"afkSine", L"afkCircle")

using TAniFunction = std::function<float(float)>;

// The curve for Kind and Family (Linear for every kind of afkLinear). False, leaving
// Function as it was, when either value lies outside its enumeration.
bool SelectAniFunction(TAniKind Kind, TAniFunctionKind Family, TAniFunction& Function);

// Milliseconds between steps: Duration / Step rounded halves to even. Step must not be 0.
std::uint32_t AniInterval(std::uint32_t Duration, std::uint32_t Step);

// Progress of step I (1-based), in double precision, not clamped to 1.
double AniProgress(std::uint32_t I, std::uint32_t Interval, std::uint32_t Duration);

// StartValue + Round(Function(P as single) x DeltaValue), halves to even.
int AniStepValue(const TAniFunction& Function, double Progress, int StartValue, int DeltaValue);

}  // namespace lumo
