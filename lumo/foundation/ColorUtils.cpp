/*
 * Shifts colours by brightness and measures how well they contrast. The accent adjustment goes by
 * the plain channel mean, the contrast search by luminance, measured again after each shift. Both
 * shift through the same clamped channel addition, and no state is kept between calls.
 */
#include "lumo/foundation/ColorUtils.hpp"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Colors.hpp"

namespace lumo {

int ColorBrightness(TColor Color, int Scale) {
  const double r = platform::RedOf(Color) / 255.0 * Scale;
  const double g = platform::GreenOf(Color) / 255.0 * Scale;
  const double b = platform::BlueOf(Color) / 255.0 * Scale;
  return static_cast<int>((r + g + b) / 3);
}

TColor ChangeColorBrightness(TColor Color, int Delta) {
  const TColor rgb = platform::ColorToRGB(Color);
  auto shift = [Delta](int c) { return std::clamp(c + Delta, 0, 255); };
  return platform::RGBColor(shift(platform::RedOf(rgb)), shift(platform::GreenOf(rgb)),
                            shift(platform::BlueOf(rgb)));
}

TColor AdjustAccentColor(TColor Accent) {
  const int b = ColorBrightness(Accent, 255);
  // The gap to the nearer edge is added to each channel: black (0) becomes grey 110, white (255)
  // grey 155.
  if (b < 110) return ChangeColorBrightness(Accent, 110 - b);
  if (b > 155) return ChangeColorBrightness(Accent, 155 - b);
  return Accent;
}

double RelativeLuminance(TColor Color) {
  const TColor rgb = platform::ColorToRGB(Color);
  auto linear = [](int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(platform::RedOf(rgb)) + 0.7152 * linear(platform::GreenOf(rgb)) +
         0.0722 * linear(platform::BlueOf(rgb));
}

double ContrastRatio(TColor A, TColor B) {
  const double a = RelativeLuminance(A), b = RelativeLuminance(B);
  // The lighter colour goes on top, so argument order doesn't matter; white and black give 1.05 /
  // 0.05 = 21.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TColor ColorWithContrast(TColor Color, TColor Against, double Ratio) {
  // Decided once from Against, so the steps never turn back; a tie goes darker.
  const bool darker = ContrastRatio(Against, 0x000000) >= ContrastRatio(Against, 0xFFFFFF);
  TColor shade = platform::ColorToRGB(Color);
  // 51 steps of 5 reach black or white from any colour.
  for (int step = 0; step < 51 && ContrastRatio(shade, Against) < Ratio; ++step)
    shade = ChangeColorBrightness(shade, darker ? -5 : 5);
  return shade;
}

}  // namespace lumo
