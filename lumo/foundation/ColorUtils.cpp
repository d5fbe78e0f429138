/*
 * Measures brightness as the mean of the channels and changes it by shifting all three by one
 * amount.
 */
#include "lumo/foundation/ColorUtils.hpp"

#include <algorithm>

#include "platform/graphics/Colors.hpp"

namespace lumo {

int ColorBrightness(TColor Color, int Scale) {
  const double r = platform::RedOf(Color) / 255.0 * Scale;
  const double g = platform::GreenOf(Color) / 255.0 * Scale;
  const double b = platform::BlueOf(Color) / 255.0 * Scale;
  return static_cast<int>((r + g + b) / 3);
}

TColor ChangeColorBrightness(TColor Color, int Delta) {
  // A system colour index has to become real channels before they can be shifted.
  const TColor rgb = platform::ColorToRGB(Color);
  auto shift = [Delta](int c) { return std::clamp(c + Delta, 0, 255); };
  return platform::RGBColor(shift(platform::RedOf(rgb)), shift(platform::GreenOf(rgb)),
                            shift(platform::BlueOf(rgb)));
}

TColor AdjustAccentColor(TColor Accent) {
  // Black measures 0 and is raised by 110 to 110 per channel; white measures 255 and is lowered by
  // 100 to 155.
  const int b = ColorBrightness(Accent, 255);
  if (b < 110) return ChangeColorBrightness(Accent, 110 - b);
  if (b > 155) return ChangeColorBrightness(Accent, 155 - b);
  return Accent;
}

}  // namespace lumo
