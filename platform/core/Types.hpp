#pragma once
// The framework's value types shared by every layer: colour values, points and rectangles.
// Header-only and free of Windows headers, so platform-free modules can use them too.
#include <cstdint>

namespace platform {

// 0x00BBGGRR (red in the low byte). A top byte of 0xFF marks a system colour index in the
// low byte, which must be translated to RGB before its channels mean anything.
using TColor = std::uint32_t;

constexpr bool IsSystemColor(TColor Color) { return (Color >> 24) == 0xFF; }
constexpr TColor RGBColor(int R, int G, int B) {
  return static_cast<TColor>((R & 0xFF) | ((G & 0xFF) << 8) | ((B & 0xFF) << 16));
}
constexpr int RedOf(TColor Color) { return static_cast<int>(Color & 0xFF); }
constexpr int GreenOf(TColor Color) { return static_cast<int>((Color >> 8) & 0xFF); }
constexpr int BlueOf(TColor Color) { return static_cast<int>((Color >> 16) & 0xFF); }

struct TPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

// Left and Top are inside, Right and Bottom just outside, as the platform counts them.
struct TRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;

  constexpr std::int32_t Width() const { return Right - Left; }
  constexpr std::int32_t Height() const { return Bottom - Top; }
  constexpr void Offset(std::int32_t DX, std::int32_t DY) {
    Left += DX;
    Right += DX;
    Top += DY;
    Bottom += DY;
  }
  // Grows by D on every side (a negative D shrinks).
  constexpr void Inflate(std::int32_t D) {
    Left -= D;
    Top -= D;
    Right += D;
    Bottom += D;
  }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

}  // namespace platform
