#pragma once
// Drawing bitmaps and pictures with a constant opacity, PNG to 32-bit conversion, and the
// layered forms of the GDI+ shapes that the controls call.
#include <cstdint>
#include <memory>

#include "lumo/foundation/GDI.hpp"
#include "lumo/foundation/Graphics.hpp"
#include "lumo/foundation/PngFunctions.hpp"
#include "platform/graphics/Bitmap.hpp"
#include "platform/graphics/GdiPlus.hpp"
#include "platform/graphics/PngImage.hpp"
#include "vela/foundation/Types.hpp"

namespace vela {

void FillRectLayered(platform::TCanvas& Canvas, const TRect& Rect, TColor Color, std::uint8_t Alpha);
void RoundRectLayered(platform::TCanvas& Canvas, const TRoundedRect& RoundedRect, Gdiplus::Brush* Brush,
                      Gdiplus::Pen* Pen);
void LineLayered(platform::TCanvas& Canvas, const TLine& Line, Gdiplus::Pen* Pen);

// The bitmap and picture drawing and the PNG conversion are the older library's.
using lumo::DrawBitmapGdip;
using lumo::DrawBitmapPartGdip;
using lumo::DrawGraphicGdip;
using lumo::DrawGraphicPlain;
using lumo::GraphicToBitmap;
using lumo::PngToBitmap32;
using lumo::WrapGdipBitmap;

}  // namespace vela
