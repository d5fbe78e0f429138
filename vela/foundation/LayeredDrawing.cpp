/*
 * Forwards rectangles, rounded rectangles and lines to the GDI+ shape functions with Layered fixed
 * to true, so callers get the blended form without passing the flag.
 */
#include "vela/foundation/LayeredDrawing.hpp"

#include "vela/foundation/GDI.hpp"

namespace vela {

void FillRectLayered(platform::TCanvas& Canvas, const TRect& Rect, TColor Color, std::uint8_t Alpha) {
  GDIFillRect(Canvas, Rect, Color, Alpha, true);
}

void RoundRectLayered(platform::TCanvas& Canvas, const TRoundedRect& RoundedRect, Gdiplus::Brush* Brush,
                      Gdiplus::Pen* Pen) {
  GDIRoundRect(Canvas, RoundedRect, Brush, Pen, true);
}

void LineLayered(platform::TCanvas& Canvas, const TLine& Line, Gdiplus::Pen* Pen) { GDILine(Canvas, Line, Pen, true); }

}  // namespace vela
