#pragma once
// Colour arithmetic of the older library, shared with the Fluent one.
#include "platform/core/Types.hpp"

namespace lumo {

using platform::TColor;

// Mean of the three low bytes as they stand (a system colour index is not translated),
// each scaled to 0..Scale, truncated.
int ColorBrightness(TColor Color, int Scale);

// Adds Delta to each channel of the translated colour, clamping to 0..255.
TColor ChangeColorBrightness(TColor Color, int Delta);

// The accent colour moved into the brightness band 110..155.
TColor AdjustAccentColor(TColor Accent);

}  // namespace lumo
