/*
 * Blurs bitmaps in place. One function hands a pointer for each row to the shared kernel,
 * GaussianBlurRows; the cheaper one draws the bitmap into a small 24-bit copy, blurs that and
 * stretches it back over the original, which may therefore have another format.
 */
#include "vela/BlurFunctions.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Errors.hpp"
#include "vela/VarHelpers.hpp"

namespace vela {

void GaussianBlur(platform::TBitmap& Bitmap, double Radius) {
  if (Bitmap.GetPixelFormat() != platform::TPixelFormat::pf24bit)
    throw platform::EGraphicError(L"GaussianBlur only works for 24-bit bitmaps");
  const int width = Bitmap.GetWidth(), height = Bitmap.GetHeight();
  if (width <= 0 || height <= 0) return;
  std::vector<std::uint8_t*> rows(static_cast<size_t>(height));
  // The kernel gets an address for each row, so it needs to know neither the stride nor the
  // storage order.
  for (int y = 0; y < height; ++y) rows[static_cast<size_t>(y)] = static_cast<std::uint8_t*>(Bitmap.GetScanLine(y));
  GaussianBlurRows(rows.data(), width, height, Radius);
}

void FastBlur(platform::TBitmap& Bitmap, int Downscale, bool GdipScaling, double Radius) {
  if (Bitmap.GetEmpty()) return;
  Downscale = std::max(Downscale, 1);
  platform::TBitmap small;
  small.SetPixelFormat(platform::TPixelFormat::pf24bit);
  // The minimum of 4 keeps the copy from vanishing: 100 x 10 at Downscale 20 gives 5 x 4, not 5 x
  // 0.
  small.SetSize(std::max(Bitmap.GetWidth() / Downscale, 4), std::max(Bitmap.GetHeight() / Downscale, 4));
  const TRect smallRect{0, 0, small.GetWidth(), small.GetHeight()};
  if (GdipScaling)
    DrawBitmapGdip(small.GetCanvas().GetHandle(), smallRect, Bitmap, 255, false, true);
  else
    small.GetCanvas().StretchDraw(smallRect, Bitmap);
  GaussianBlur(small, Radius);
  DrawBitmapGdip(Bitmap.GetCanvas().GetHandle(), TRect{0, 0, Bitmap.GetWidth(), Bitmap.GetHeight()}, small, 255,
                 false, true);
}

}  // namespace vela
