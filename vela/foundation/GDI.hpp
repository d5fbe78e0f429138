#pragma once
// Anti-aliased shapes with per-pixel alpha through GDI+. Directly (Layered false) they are
// drawn on the canvas's device context; layered they are drawn into a transparent layer
// just large enough for the shape and its pen, which is then blended onto the canvas by
// its premultiplied alpha, so semi-transparent edges compose over what is there.
#include <cstdint>

#include "platform/graphics/Bitmap.hpp"
#include "platform/graphics/GdiPlus.hpp"
#include "vela/foundation/Types.hpp"

namespace vela {

// Bitmap becomes Width x Height, 32 bits, premultiplied, every byte zero.
void PrepareLayerBitmap(platform::TBitmap& Bitmap, int Width, int Height);

void GDIFillRect(platform::TCanvas& Canvas, const TRect& Rect, TColor Color, std::uint8_t Alpha, bool Layered);
// Brush and Pen stay the caller's; either may be null.
void GDIRoundRect(platform::TCanvas& Canvas, const TRoundedRect& RoundedRect, Gdiplus::Brush* Brush, Gdiplus::Pen* Pen,
                  bool Layered);
void GDILine(platform::TCanvas& Canvas, const TLine& Line, Gdiplus::Pen* Pen, bool Layered);

}  // namespace vela
