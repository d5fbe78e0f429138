#pragma once
// Blurring the framework's bitmaps in place, for the blurred-background material.
#include "platform/graphics/Bitmap.hpp"
#include "vela/BlurKernel.hpp"

namespace vela {

// An exact separable Gaussian blur. Only 24-bit bitmaps: anything else raises
// platform::EGraphicError ("GaussianBlur only works for 24-bit bitmaps") and stays as it is.
// A Radius of 0 or below leaves the bitmap unchanged.
void GaussianBlur(platform::TBitmap& Bitmap, double Radius);

// A strong blur made cheap: the bitmap is shrunk by Downscale (through GDI+ when
// GdipScaling, else the canvas's stretch), blurred by Radius and stretched back over
// itself with mirrored edges. Visibly about Radius x Downscale pixels; any format.
void FastBlur(platform::TBitmap& Bitmap, int Downscale, bool GdipScaling, double Radius);

}  // namespace vela
