#pragma once
// PNG pictures as 32-bit bitmaps with their alpha, shared by both libraries.
#include "platform/graphics/Bitmap.hpp"
#include "platform/graphics/PngImage.hpp"

namespace lumo {

// An 8-bit PNG with partial transparency becomes 32 bits with its alpha (multiplied in when
// Premultiply); any other PNG takes the plain conversion; a missing or empty one gives 0 x 0.
void PngToBitmap32(platform::TBitmap& Bitmap, const platform::TPngImage* Png, bool Premultiply);

}  // namespace lumo
