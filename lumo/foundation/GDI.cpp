/*
 * Draws bitmaps through GDI+ and copies rounded shapes between canvases. DrawBitmapGdip passes the
 * whole bitmap to DrawBitmapPartGdip, which wraps the pixels without copying them. For rounded
 * copies, RoundedRectStrips turns the shape into overlapping rectangles, and TRoundedRectCopy
 * keeps them, merged into blocks and a clip region when nothing is scaled. Copy calls Prepare
 * itself whenever the geometry differs from the stored one.
 */
#include "lumo/foundation/GDI.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace lumo {

std::unique_ptr<Gdiplus::Bitmap> WrapGdipBitmap(platform::TBitmap& Bitmap) {
  if (Bitmap.GetEmpty()) return nullptr;
  // GDI+ has to be running before an image is created, and the flush completes batched GDI drawing
  // before the pixels are accessed directly.
  platform::EnsureGdiPlus();
  ::GdiFlush();
  auto* scan0 = static_cast<BYTE*>(Bitmap.GetScanLine(0));
  // Rows are stored bottom-up: from the top row they run toward lower addresses.
  const bool alpha = Bitmap.GetPixelFormat() != platform::TPixelFormat::pf24bit;
  // The negative stride steps from the top row to the one below it: a 32-bit bitmap 10 pixels wide
  // gives -40. Rows of 24 bits may carry padding, so their real length is asked for.
  const INT stride = alpha ? -4 * Bitmap.GetWidth() : -Bitmap.BytesPerRow();
  return std::make_unique<Gdiplus::Bitmap>(Bitmap.GetWidth(), Bitmap.GetHeight(), stride,
                                           alpha ? PixelFormat32bppPARGB : PixelFormat24bppRGB, scan0);
}

void DrawBitmapGdip(HDC DC, const TRect& Rect, platform::TBitmap& Bitmap, std::uint8_t Opacity, bool HighQuality,
                    bool TileEdges) {
  DrawBitmapPartGdip(DC, static_cast<float>(Rect.Left), static_cast<float>(Rect.Top), static_cast<float>(Rect.Width()),
                     static_cast<float>(Rect.Height()), Bitmap, 0, 0, Bitmap.GetWidth(), Bitmap.GetHeight(), Opacity,
                     HighQuality, TileEdges);
}

void DrawBitmapPartGdip(HDC DC, float X, float Y, float Width, float Height, platform::TBitmap& Bitmap, int SourceX,
                        int SourceY, int SourceWidth, int SourceHeight, std::uint8_t Opacity, bool HighQuality,
                        bool TileEdges) {
  // WrapGdipBitmap returns null for an empty bitmap, and the drawing below needs an image.
  if (Bitmap.GetEmpty()) return;
  // The framework holds only device-independent 24- and 32-bit bitmaps.
  assert(Bitmap.BitsPerPixel() == 24 || Bitmap.BitsPerPixel() == 32);
  std::unique_ptr<Gdiplus::Bitmap> image = WrapGdipBitmap(Bitmap);
  Gdiplus::Graphics g(DC);
  // With the half-pixel offset, samples are taken at pixel centres, so a scaled image is not
  // displaced by half a pixel.
  g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  g.SetInterpolationMode(HighQuality ? Gdiplus::InterpolationModeHighQuality
                                     : Gdiplus::InterpolationModeHighQualityBilinear);
  const Gdiplus::RectF dest(X, Y, Width, Height);
  Gdiplus::ImageAttributes attributes;
  // At full opacity the matrix is the identity; GDI+ would still run it over every pixel.
  if (Opacity != 255) {
    // Only alpha is scaled: an Opacity of 128 multiplies it by about 0.5 and leaves the colour
    // channels alone.
    Gdiplus::ColorMatrix matrix{};
    matrix.m[0][0] = matrix.m[1][1] = matrix.m[2][2] = matrix.m[4][4] = 1.0f;
    matrix.m[3][3] = Opacity / 255.0f;
    attributes.SetColorMatrix(&matrix, Gdiplus::ColorMatrixFlagsDefault, Gdiplus::ColorAdjustTypeDefault);
  }
  if (TileEdges) attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY, Gdiplus::Color(255, 0, 0, 0), FALSE);
  g.DrawImage(image.get(), dest, static_cast<float>(SourceX), static_cast<float>(SourceY),
              static_cast<float>(SourceWidth), static_cast<float>(SourceHeight), Gdiplus::UnitPixel,
              TileEdges || Opacity != 255 ? &attributes : nullptr);
}

std::vector<TRoundedStrip> RoundedRectStrips(TRoundedRect Shape, TRect DstRect, int Inset) {
  std::vector<TRoundedStrip> strips;
  if (Inset != 0) {
    Shape.Rect.Inflate(-Inset);
    DstRect.Inflate(-Inset);
  }
  // The roundness is the corner's diameter, so at most the full height can be rounded; h below is
  // the radius.
  if (Shape.Roundness() > Shape.Height()) Shape.SetRoundness(Shape.Height());
  const int r = Shape.Roundness();
  const int h = r / 2;
  const int m = std::max({0, Shape.Height(), Shape.Width(), DstRect.Width()});
  // A shape inset past its size has nothing inside.
  if (m == 0 || Shape.Width() <= 0 || Shape.Height() <= 0) return strips;
  // Finer angle steps for larger shapes, so that no row of an arc is skipped.
  const int s = m <= 90 ? 1 : RoundHalfEven(m / 90.0) + 1;
  const TRect& S = Shape.Rect;
  // Maps a source column proportionally into DstRect. The early return above guarantees a width
  // above zero to divide by; mapY relies on the same for the height.
  auto mapX = [&](int x) {
    return DstRect.Left + RoundHalfEven(static_cast<double>(DstRect.Width()) * (x - S.Left) / S.Width());
  };
  auto mapY = [&](int y) {
    return DstRect.Top + RoundHalfEven(static_cast<double>(DstRect.Height()) * (y - S.Top) / S.Height());
  };
  // Neighbouring angles often round to the same pixels, so comparing with the last strip is enough
  // to drop those repeats.
  auto add = [&](const TRect& source) {
    const TRoundedStrip strip{source, TRect{mapX(source.Left), mapY(source.Top), mapX(source.Right), mapY(source.Bottom)}};
    if (strips.empty() || !(strips.back() == strip)) strips.push_back(strip);
  };
  // k counts steps of 1/s degree. With r = 16, 90 degrees gives cx = 0, cy = 8 and 180 degrees
  // gives cx = -8, cy = 0.
  auto arc = [&](int k, int& cx, int& cy) {
    const double a = static_cast<double>(k) / s * std::numbers::pi / 180;
    cx = RoundHalfEven(std::cos(a) * r / 2);
    cy = RoundHalfEven(std::sin(a) * r / 2);
  };
  int cx = 0, cy = 0;
  // Upper corners: each strip joins the left arc to its mirror image on the right. With r = 16
  // they widen from Left + 7..Right - 7 to Left - 1..Right + 1.
  for (int k = 90 * s; k <= 180 * s; ++k) {
    arc(k, cx, cy);
    add(TRect{S.Left + h + cx - 1, S.Top + h - cy - 1, S.Right - h - cx + 1, S.Top + h - cy + 1});
  }
  // Taken here because the next loop overwrites cx and cy.
  const TPoint middleTopLeft{S.Left + h + cx - 1, S.Top + h - cy - 1};
  // Past 180 degrees the sine is negative, so cy moves the strips down towards the bottom edge.
  // For an odd r, h is truncated while cy may round up in size: r = 15 gives h = 7 and cy = -8,
  // and the minimum keeps the strip from ending below Bottom + 1.
  for (int k = 180 * s; k <= 270 * s; ++k) {
    arc(k, cx, cy);
    add(TRect{S.Left + h + cx - 1, S.Bottom - h - cy - 1, S.Right - h - cx + 1,
              std::min(S.Bottom - h - cy + 1, S.Bottom + 1)});
  }
  // The loop ended at 270 degrees; the middle needs the full width found at 180.
  arc(180 * s, cx, cy);
  add(TRect{middleTopLeft.X, middleTopLeft.Y, S.Right - h - cx + 1, std::min(S.Bottom - h - cy + 1, S.Bottom + 1)});
  return strips;
}

void CopyRoundedRect(platform::TCanvas& Src, const TRoundedRect& Shape, platform::TCanvas& Dst, const TRect& DstRect,
                     int Inset) {
  // A temporary object keeps nothing between calls, so the strips are worked out anew each time.
  TRoundedRectCopy().Copy(Src, Shape, Dst, DstRect, Inset);
}

void TRoundedRectCopy::Prepare(const TRoundedRect& Shape, const TRect& DstRect, int Inset) {
  FPrepared = true;
  // Copy compares its arguments with these stored values to decide whether the strips still apply.
  FShape = Shape;
  FDstRect = DstRect;
  FInset = Inset;
  FStrips = RoundedRectStrips(Shape, DstRect, Inset);
  // A scaled geometry returns early and leaves these empty. Copy tests them together with FRegion,
  // so a region left from an earlier geometry is not used.
  FBlocks.clear();
  const bool unscaled = std::all_of(FStrips.begin(), FStrips.end(), [](const TRoundedStrip& s) {
    return s.Dest.Width() == s.Source.Width() && s.Dest.Height() == s.Source.Height();
  });
  if (!unscaled || FStrips.empty()) return;
  // Without scaling each strip copies its pixels one to one, so copying the union of the
  // strips once gives the same pixels. The strips are centred on one column, so in every
  // row their union is the widest of them; rows with the same span make one block.
  const TPoint offset{FStrips.front().Dest.Left - FStrips.front().Source.Left,
                      FStrips.front().Dest.Top - FStrips.front().Source.Top};
  int top = FStrips.front().Source.Top, bottom = top;
  for (const TRoundedStrip& s : FStrips) {
    top = std::min(top, s.Source.Top);
    bottom = std::max(bottom, s.Source.Bottom);
  }
  // One span per source row, counted from top; a row that no strip reaches stays at 0,0 and is
  // skipped later.
  std::vector<std::pair<int, int>> spans(static_cast<size_t>(std::max(0, bottom - top)), {0, 0});
  for (const TRoundedStrip& s : FStrips) {
    if (s.Source.Width() <= 0) continue;
    for (int y = s.Source.Top; y < s.Source.Bottom; ++y) {
      auto& span = spans[static_cast<size_t>(y - top)];
      if (span.second - span.first < s.Source.Width()) span = {s.Source.Left, s.Source.Right};
    }
  }
  for (int y = top; y < bottom; ++y) {
    const auto& span = spans[static_cast<size_t>(y - top)];
    if (span.second <= span.first) continue;
    // A row with the same span as the block ending just above it extends that block: rows 10, 11
    // and 12 become one block from 10 to 13.
    if (!FBlocks.empty() && FBlocks.back().Source.Bottom == y && FBlocks.back().Source.Left == span.first &&
        FBlocks.back().Source.Right == span.second) {
      ++FBlocks.back().Source.Bottom;
      ++FBlocks.back().Dest.Bottom;
      continue;
    }
    const TRect source{span.first, y, span.second, y + 1};
    TRect dest = source;
    dest.Offset(offset.X, offset.Y);
    FBlocks.push_back(TRoundedStrip{source, dest});
  }
  // ExtCreateRegion expects the header with its rectangles directly behind it in one buffer. The
  // blocks already run from top to bottom without overlapping.
  std::vector<char> data(sizeof(RGNDATAHEADER) + FBlocks.size() * sizeof(RECT));
  auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
  header->dwSize = sizeof(RGNDATAHEADER);
  header->iType = RDH_RECTANGLES;
  header->nCount = static_cast<DWORD>(FBlocks.size());
  auto* rects = reinterpret_cast<RECT*>(data.data() + sizeof(RGNDATAHEADER));
  auto win32 = [](const TRect& r) { return RECT{r.Left, r.Top, r.Right, r.Bottom}; };
  for (size_t i = 0; i < FBlocks.size(); ++i) rects[i] = win32(FBlocks[i].Dest);
  header->rcBound = win32(DstRect);
  // The handle is released with the object or replaced at the next geometry. If no region can be
  // created, Copy falls back to copying block by block.
  FRegion.reset(::ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<RGNDATA*>(data.data())));
}

void TRoundedRectCopy::Copy(platform::TCanvas& Src, const TRoundedRect& Shape, platform::TCanvas& Dst,
                            const TRect& DstRect, int Inset, const TRect* Band) {
  // FPrepared makes the first call prepare even when its geometry equals the fields' initial
  // values.
  if (!FPrepared || !(Shape == FShape) || !(DstRect == FDstRect) || Inset != FInset) Prepare(Shape, DstRect, Inset);
  if (FRegion && !FBlocks.empty()) {
    // One blit through the shape's region: each block a blit of its own would be a call into
    // the window system per row of the corners.
    TRect part = DstRect;
    // The band is cut to DstRect, and a band wholly outside leaves an empty part, which ends the
    // copy below.
    if (Band) part = TRect{std::max(part.Left, Band->Left), std::max(part.Top, Band->Top),
                           std::min(part.Right, Band->Right), std::min(part.Bottom, Band->Bottom)};
    if (part.Width() <= 0 || part.Height() <= 0) return;
    HDC dc = Dst.GetHandle();
    const platform::SavedDC saved(dc);  // the clip below goes with it, on every way out
    // The stored region is shifted only while it is selected and then shifted back, so the next
    // frame finds it in logical units again. Selecting copies the region, and RGN_AND keeps a clip
    // the canvas already had.
    POINT origin{};
    ::GetViewportOrgEx(dc, &origin);  // the region is in device units
    ::OffsetRgn(FRegion.get(), origin.x, origin.y);
    ::ExtSelectClipRgn(dc, FRegion.get(), RGN_AND);
    ::OffsetRgn(FRegion.get(), -origin.x, -origin.y);
    // Going back by the offset finds the matching source: with an offset of 5, columns 20..30 of
    // the target come from 15..25.
    const TPoint offset{FBlocks.front().Dest.Left - FBlocks.front().Source.Left,
                        FBlocks.front().Dest.Top - FBlocks.front().Source.Top};
    TRect source = part;
    source.Offset(-offset.X, -offset.Y);
    Dst.CopyRect(part, Src, source);
    return;
  }
  // Reached when the shape is scaled, where each strip is stretched on its own, or when there is
  // no region.
  const std::vector<TRoundedStrip>& copies = FBlocks.empty() ? FStrips : FBlocks;
  for (const TRoundedStrip& c : copies) Dst.CopyRect(c.Dest, Src, c.Source);
}

}  // namespace lumo
