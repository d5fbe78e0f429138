/*
 * Blurs bitmaps in place by passing their row addresses to the kernel code, and makes strong blurs
 * cheap by working on a shrunken copy. FastBlur runs both halves in turn: ShrinkAndBlur fills a
 * temporary small bitmap, then EnlargeBlurredPart stretches it back over the source. A caller
 * showing only parts can keep the small bitmap and repeat the second half for each part.
 */
#include "vela/blur/BlurFunctions.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Errors.hpp"
#include "vela/foundation/LayeredDrawing.hpp"

namespace vela {

void GaussianBlur(platform::TBitmap& Bitmap, double Radius) {
  if (Bitmap.GetPixelFormat() != platform::TPixelFormat::pf24bit)
    throw platform::EGraphicError(L"GaussianBlur only works for 24-bit bitmaps");
  const int width = Bitmap.GetWidth(), height = Bitmap.GetHeight();
  if (width <= 0 || height <= 0) return;
  std::vector<std::uint8_t*> rows(static_cast<size_t>(height));
  // Asking for each row's address separately leaves row order and padding to the bitmap.
  for (int y = 0; y < height; ++y) rows[static_cast<size_t>(y)] = static_cast<std::uint8_t*>(Bitmap.GetScanLine(y));
  GaussianBlurRows(rows.data(), width, height, Radius);
}

void FastBlur(platform::TBitmap& Bitmap, int Downscale, bool GdipScaling, double Radius) {
  if (Bitmap.GetEmpty()) return;
  platform::TBitmap small;
  ShrinkAndBlur(Bitmap, Downscale, GdipScaling, Radius, small);
  EnlargeBlurredPart(small, Bitmap.GetWidth(), Bitmap.GetHeight(), TRect{0, 0, Bitmap.GetWidth(), Bitmap.GetHeight()},
                     Bitmap.GetCanvas());
}

void ShrinkAndBlur(platform::TBitmap& Bitmap, int Downscale, bool GdipScaling, double Radius, platform::TBitmap& Small) {
  Downscale = std::max(Downscale, 1);
  Small.SetPixelFormat(platform::TPixelFormat::pf24bit);
  // At least 4 pixels a side remain, so the axes can shrink differently: 20 x 100 at Downscale 8
  // becomes 4 x 12.
  Small.SetSize(std::max(Bitmap.GetWidth() / Downscale, 4), std::max(Bitmap.GetHeight() / Downscale, 4));
  const TRect smallRect{0, 0, Small.GetWidth(), Small.GetHeight()};
  if (GdipScaling)
    DrawBitmapGdip(Small.GetCanvas().GetHandle(), smallRect, Bitmap, 255, false, true);
  else
    Small.GetCanvas().StretchDraw(smallRect, Bitmap);
  GaussianBlur(Small, Radius);
}

void EnlargeBlurredPart(platform::TBitmap& Small, int Width, int Height, const TRect& Part, platform::TCanvas& Canvas) {
  if (Small.GetEmpty() || Width <= 0 || Height <= 0) return;
  const int sw = Small.GetWidth(), sh = Small.GetHeight();
  const double scaleX = static_cast<double>(Width) / sw, scaleY = static_cast<double>(Height) / sh;
  // The source pixels under the part, with a margin of two: bilinear sampling near the part's
  // edges then reads the same neighbours as the whole enlargement, and only the image's own
  // edges are mirrored.
  const int x0 = std::max(0, static_cast<int>(std::floor(Part.Left / scaleX)) - 2);
  const int y0 = std::max(0, static_cast<int>(std::floor(Part.Top / scaleY)) - 2);
  const int x1 = std::min(sw, static_cast<int>(std::ceil(Part.Right / scaleX)) + 2);
  const int y1 = std::min(sh, static_cast<int>(std::ceil(Part.Bottom / scaleY)) + 2);
  if (x1 <= x0 || y1 <= y0) return;
  // The whole image takes Width and Height directly, avoiding rounding from multiplying the scale
  // back.
  const bool whole = x0 == 0 && y0 == 0 && x1 == sw && y1 == sh;
  // The margin lands outside the part: with 100 source pixels enlarged to 800, a part from 80 to
  // 160 reads pixels 8 to 22 and draws them from -16, 112 wide.
  DrawBitmapPartGdip(Canvas.GetHandle(), static_cast<float>(whole ? -Part.Left : x0 * scaleX - Part.Left),
                     static_cast<float>(whole ? -Part.Top : y0 * scaleY - Part.Top),
                     static_cast<float>(whole ? Width : (x1 - x0) * scaleX),
                     static_cast<float>(whole ? Height : (y1 - y0) * scaleY), Small, x0, y0, x1 - x0, y1 - y0, 255,
                     false, true);
}

}  // namespace vela
