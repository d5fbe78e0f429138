#pragma once
// Drawing bitmaps and pictures with a constant opacity, PNG to 32-bit conversion, and the
// layered forms of the GDI+ shapes that the controls call.
#include <cstdint>
#include <memory>

#include "platform/graphics/Bitmap.hpp"
#include "platform/graphics/GdiPlus.hpp"
#include "platform/graphics/PngImage.hpp"
#include "vela/Types.hpp"

namespace vela {

void FillRectLayered(platform::TCanvas& Canvas, const TRect& Rect, TColor Color, std::uint8_t Alpha);
void RoundRectLayered(platform::TCanvas& Canvas, const TRoundedRect& RoundedRect, Gdiplus::Brush* Brush,
                      Gdiplus::Pen* Pen);
void LineLayered(platform::TCanvas& Canvas, const TLine& Line, Gdiplus::Pen* Pen);

// A GDI+ image sharing the bitmap's pixels (32 bits as premultiplied ARGB, 24 bits as RGB);
// the bitmap must outlive it. Null for an empty bitmap.
std::unique_ptr<Gdiplus::Bitmap> WrapGdipBitmap(platform::TBitmap& Bitmap);

// Bitmap scaled into Rect of DC through GDI+, with Opacity (255 opaque). TileEdges mirrors
// the image beyond its edges while sampling, so enlarged edges do not fade.
void DrawBitmapGdip(HDC DC, const TRect& Rect, platform::TBitmap& Bitmap, std::uint8_t Opacity, bool HighQuality,
                    bool TileEdges);
// The part (SourceX, SourceY, SourceWidth, SourceHeight) of Bitmap, in its pixels, scaled into
// the rectangle (X, Y, Width, Height) of DC, which may reach beyond the device's edges.
void DrawBitmapPartGdip(HDC DC, float X, float Y, float Width, float Height, platform::TBitmap& Bitmap, int SourceX,
                        int SourceY, int SourceWidth, int SourceHeight, std::uint8_t Opacity, bool HighQuality,
                        bool TileEdges);
void DrawGraphicGdip(platform::TCanvas& Canvas, const TRect& Rect, platform::TGraphic& Graphic, std::uint8_t Opacity,
                     bool HighQuality);
// An 8-bit PNG with partial transparency becomes 32 bits with its alpha (multiplied in when
// Premultiply); any other PNG takes the plain conversion; a missing or empty one gives 0 x 0.
void PngToBitmap32(platform::TBitmap& Bitmap, const platform::TPngImage* Png, bool Premultiply);
void GraphicToBitmap(platform::TBitmap& Bitmap, const platform::TGraphic& Graphic);
// Graphic (may be null) scaled into Rect with the canvas's own drawing, blended when
// Opacity is below 255.
void DrawGraphicPlain(platform::TCanvas& Canvas, const TRect& Rect, platform::TGraphic* Graphic, std::uint8_t Opacity);

}  // namespace vela
