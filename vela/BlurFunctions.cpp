#include "vela/BlurFunctions.hpp"

#include <cstdint>
#include <vector>

#include "platform/Errors.hpp"

namespace vela {

void GaussianBlur(platform::TBitmap& Bitmap, double Radius) {
  if (Bitmap.GetPixelFormat() != platform::TPixelFormat::pf24bit)
    throw platform::EGraphicError(L"GaussianBlur only works for 24-bit bitmaps");
  const int width = Bitmap.GetWidth(), height = Bitmap.GetHeight();
  if (width <= 0 || height <= 0) return;
  std::vector<std::uint8_t*> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) rows[static_cast<size_t>(y)] = static_cast<std::uint8_t*>(Bitmap.GetScanLine(y));
  GaussianBlurRows(rows.data(), width, height, Radius);
}

}  // namespace vela
