#pragma once
// Pictures drawn with an opacity, through GDI+ or through the graphic's own drawing, and
// placed by draw mode; shared by both libraries.
#include <cstdint>
#include <vector>

#include "lumo/foundation/DrawModes.hpp"
#include "platform/graphics/Bitmap.hpp"

namespace lumo {

// The rectangles Graphic takes in Area by Mode, the area shrunk by Inset first; a missing
// or empty graphic leaves Rects as it was.
void GetDrawModeRects(const TRect& Area, const platform::TGraphic* Graphic, TDrawMode Mode, int Inset,
                      std::vector<TRect>& Rects);

// A PNG becomes 32 bits with premultiplied alpha; any other graphic takes the plain conversion.
void GraphicToBitmap(platform::TBitmap& Bitmap, const platform::TGraphic& Graphic);
// Graphic scaled into Rect through GDI+ (a bitmap directly, anything else converted first).
void DrawGraphicGdip(platform::TCanvas& Canvas, const TRect& Rect, platform::TGraphic& Graphic, std::uint8_t Opacity,
                     bool HighQuality);
// Graphic (may be null) scaled into Rect with its own drawing, so an animated GIF keeps
// animating; blended when Opacity is below 255.
void DrawGraphicPlain(platform::TCanvas& Canvas, const TRect& Rect, platform::TGraphic* Graphic, std::uint8_t Opacity);

}  // namespace lumo
