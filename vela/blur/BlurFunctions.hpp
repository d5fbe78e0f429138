#pragma once
// Blurring the framework's bitmaps in place, for the blurred-background material.
#include "platform/graphics/Bitmap.hpp"
#include "vela/blur/BlurKernel.hpp"
#include "vela/foundation/Types.hpp"

namespace vela {

// An exact separable Gaussian blur. Only 24-bit bitmaps: anything else raises
// platform::EGraphicError ("GaussianBlur only works for 24-bit bitmaps") and stays as it is.
// A Radius of 0 or below leaves the bitmap unchanged.
void GaussianBlur(platform::TBitmap& Bitmap, double Radius);

// A strong blur made cheap: the bitmap is shrunk by Downscale (through GDI+ when
// GdipScaling, else the canvas's stretch), blurred by Radius and stretched back over
// itself with mirrored edges. Visibly about Radius x Downscale pixels; any format.
void FastBlur(platform::TBitmap& Bitmap, int Downscale, bool GdipScaling, double Radius);

// FastBlur in two halves, for images of which only parts are ever shown: Small receives
// Bitmap shrunk by Downscale and blurred (24 bits), and EnlargeBlurredPart draws the part
// Part of its enlargement to Width x Height onto Canvas at (0, 0), with the pixels the
// whole enlargement has there (within rounding), at a cost that follows Part's size.
void ShrinkAndBlur(platform::TBitmap& Bitmap, int Downscale, bool GdipScaling, double Radius, platform::TBitmap& Small);
void EnlargeBlurredPart(platform::TBitmap& Small, int Width, int Height, const TRect& Part, platform::TCanvas& Canvas);

}  // namespace vela
