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

// The relative luminance of the translated colour (sRGB, as WCAG 2.1 defines it), 0 to 1.
double RelativeLuminance(TColor Color);
// The WCAG 2.1 contrast ratio of two colours, 1 to 21.
double ContrastRatio(TColor A, TColor B);
// Color moved in brightness steps of 5 (ChangeColorBrightness) until it has at least Ratio
// against Against: darker against a background on which black reads better than white,
// lighter against one on which white does. Unchanged when it has that contrast already; the
// last step (black or white) when no shade has it.
TColor ColorWithContrast(TColor Color, TColor Against, double Ratio);

}  // namespace lumo
