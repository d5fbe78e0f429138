/*
 * Derives shades from a background and a text colour by plain per-channel arithmetic, without any
 * state. Luminance decides the direction of a shift, and MakeTitleBarColors combines these shifts
 * into a full set of title-bar colours.
 */
#include "vela/foundation/ColorFunctions.hpp"

#include <algorithm>

#include "platform/graphics/Colors.hpp"

namespace vela {

using platform::BlueOf;
using platform::GreenOf;
using platform::RedOf;

int GetColorLuminance(TColor Color) {
  return static_cast<int>((static_cast<double>(RedOf(Color)) + GreenOf(Color) + BlueOf(Color)) / 3);
}

TColor ColorToGrayscale(TColor Color) {
  const TColor rgb = platform::ColorToRGB(Color);
  const int g = (RedOf(rgb) + GreenOf(rgb) + BlueOf(rgb)) / 3;
  return platform::RGBColor(g, g, g);
}

// A mean of exactly 150 still gets light text.
TColor GetTextColorFromBackground(TColor Color) { return GetColorLuminance(Color) > 150 ? 0x202020 : 0xF3F3F3; }

TColor ColorBlend(TColor Color1, TColor Color2, std::uint8_t Percent) {
  const TColor a = platform::ColorToRGB(Color1), b = platform::ColorToRGB(Color2);
  // Integer division truncates toward zero, so darkening and lightening by the same
  // percentage are not mirror images.
  auto mix = [Percent](int c1, int c2) { return std::clamp(c1 + ((c2 - c1) * Percent) / 255, 0, 255); };
  return platform::RGBColor(mix(RedOf(a), RedOf(b)), mix(GreenOf(a), GreenOf(b)), mix(BlueOf(a), BlueOf(b)));
}

// With background 0xF3F3F3 (mean 243) and text 0x1B1B1A (mean 26), pressShift is -30, textShift 30
// and halfShift 15. The hover background is 258 clamped to 255, the pressed one 213.
platform::TTitleBarColors MakeTitleBarColors(TColor Background, TColor Foreground) {
  const int pressShift = GetColorLuminance(Background) < 100 ? 30 : -30;
  const int textShift = GetColorLuminance(Foreground) < 100 ? 30 : -30;
  // The hover background follows the text's shift, not the background's.
  const int halfShift = textShift / 2;
  platform::TTitleBarColors c;
  c.BackgroundColor = Background;
  c.InactiveBackgroundColor = Background;
  c.ButtonBackgroundColor = Background;
  c.ButtonHoverBackgroundColor = ChangeColorBrightness(Background, halfShift);
  c.ButtonInactiveBackgroundColor = Background;
  c.ButtonPressedBackgroundColor = ChangeColorBrightness(Background, pressShift);
  c.ForegroundColor = Foreground;
  c.ButtonForegroundColor = Foreground;
  c.ButtonHoverForegroundColor = ChangeColorBrightness(Foreground, halfShift);
  c.InactiveForegroundColor = ChangeColorBrightness(Foreground, textShift);
  c.ButtonInactiveForegroundColor = ChangeColorBrightness(Foreground, textShift);
  c.ButtonPressedForegroundColor = ChangeColorBrightness(Foreground, textShift);
  return c;
}

}  // namespace vela
