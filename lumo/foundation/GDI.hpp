#pragma once
// GDI and GDI+ drawing shared by both libraries: bitmaps drawn through GDI+ with an opacity,
// and copies of the rounded part of one surface onto another (the progress bar's corners).
#include <cstdint>
#include <memory>
#include <vector>

#include "lumo/foundation/Types.hpp"
#include "platform/core/Handle.hpp"
#include "platform/graphics/Bitmap.hpp"
#include "platform/graphics/GdiPlus.hpp"

namespace lumo {

// A GDI+ image sharing the bitmap's pixels (32 bits as premultiplied ARGB, 24 bits as RGB);
// the bitmap must outlive it. Null for an empty bitmap.
std::unique_ptr<Gdiplus::Bitmap> WrapGdipBitmap(platform::TBitmap& Bitmap);

// Bitmap scaled into Rect of DC through GDI+, with Opacity (255 opaque). HighQuality picks
// the generic high-quality interpolation over high-quality bilinear. TileEdges (the Fluent
// library's option) mirrors the image beyond its edges while sampling, so enlarged edges do
// not fade.
void DrawBitmapGdip(HDC DC, const TRect& Rect, platform::TBitmap& Bitmap, std::uint8_t Opacity, bool HighQuality,
                    bool TileEdges = false);
// The part (SourceX, SourceY, SourceWidth, SourceHeight) of Bitmap, in its pixels, scaled into
// the rectangle (X, Y, Width, Height) of DC, which may reach beyond the device's edges.
void DrawBitmapPartGdip(HDC DC, float X, float Y, float Width, float Height, platform::TBitmap& Bitmap, int SourceX,
                        int SourceY, int SourceWidth, int SourceHeight, std::uint8_t Opacity, bool HighQuality,
                        bool TileEdges);

// One stretching copy of CopyRoundedRect: from Source on the source surface to Dest.
struct TRoundedStrip {
  TRect Source;
  TRect Dest;
  friend bool operator==(const TRoundedStrip&, const TRoundedStrip&) = default;
};

// The copies that make up a rounded copy of Shape into DstRect (both shrunk by Inset): two
// rows following each corner's arc, then the middle. Repeats of the same copy are left out.
std::vector<TRoundedStrip> RoundedRectStrips(TRoundedRect Shape, TRect DstRect, int Inset);

// Copies the part of Src inside the rounded Shape onto Dst, scaled into DstRect; what lies
// outside the rounded shape is not touched on Dst.
void CopyRoundedRect(platform::TCanvas& Src, const TRoundedRect& Shape, platform::TCanvas& Dst, const TRect& DstRect,
                     int Inset);

// CopyRoundedRect for a geometry copied again and again (an animation's frames): the strips
// are worked out once per geometry. Where the shape is not scaled they merge into a few
// blocks (one per run of rows with the same span), which copy the same pixels.
class TRoundedRectCopy {
 public:
  // Band, when given, limits the copy to that part of DstRect (what changed since the last
  // frame). Unscaled, the copy is one blit clipped to the shape's region.
  void Copy(platform::TCanvas& Src, const TRoundedRect& Shape, platform::TCanvas& Dst, const TRect& DstRect,
            int Inset, const TRect* Band = nullptr);

 private:
  void Prepare(const TRoundedRect& Shape, const TRect& DstRect, int Inset);

  bool FPrepared = false;
  TRoundedRect FShape;
  TRect FDstRect;
  int FInset = 0;
  std::vector<TRoundedStrip> FStrips;
  std::vector<TRoundedStrip> FBlocks;  // the merged strips; empty when the shape is scaled
  platform::UniqueHandle<HRGN, platform::DeleteGdiObject> FRegion;  // the blocks' union on Dst
};

}  // namespace lumo
