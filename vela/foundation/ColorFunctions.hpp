#pragma once
// Colour arithmetic the Fluent controls derive hover, press, disabled and title-bar colours
// with. Every result has a top byte of 0.
#include <cstdint>

#include "lumo/foundation/ColorUtils.hpp"
#include "platform/core/Types.hpp"
#include "platform/ui/TitleBarColors.hpp"

namespace vela {

using platform::TColor;

// Adds Amount to each channel of the translated colour, clamped to 0..255.
using lumo::ChangeColorBrightness;
// WCAG 2.1 contrast, and the nearest shade of a colour that has a given contrast.
using lumo::ColorWithContrast;
using lumo::ContrastRatio;
// The contrasts WCAG 2.1 AA asks for: a control's shape and state against what lies around
// it, and text against its background.
inline constexpr double kControlContrast = 3.0;
inline constexpr double kTextContrast = 4.5;

// (R + G + B) / 3 of the three low bytes as they stand: a system colour index is not
// translated.
int GetColorLuminance(TColor Color);
// The translated colour's channel mean in all three channels.
TColor ColorToGrayscale(TColor Color);
// Dark text on backgrounds with a luminance above 150, light text otherwise.
TColor GetTextColorFromBackground(TColor Color);
// Each channel moves Percent/255 of the way from Color1 to Color2 (both translated).
TColor ColorBlend(TColor Color1, TColor Color2, std::uint8_t Percent);

// The title-bar colour slots that ApplyTitleBarColors (vela/theme/TitleBarColors.hpp) sets.
platform::TTitleBarColors MakeTitleBarColors(TColor Background, TColor Foreground);

}  // namespace vela
