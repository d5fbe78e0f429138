#pragma once
// PNG pictures as 32-bit bitmaps with their alpha, shared by both libraries, and the older
// library's second class name for PNG pictures.
#include "platform/graphics/Bitmap.hpp"
#include "platform/graphics/PngImage.hpp"

namespace lumo {

// The library's own name for PNG pictures: stored pictures that name TPNGObject load as PNG
// images (the name is registered with the picture reader while the program runs).
class TPNGObject : public platform::TPngImage {};

// An 8-bit PNG with partial transparency becomes 32 bits with its alpha (multiplied in when
// Premultiply); any other PNG takes the plain conversion; a missing or empty one gives 0 x 0.
void PngToBitmap32(platform::TBitmap& Bitmap, const platform::TPngImage* Png, bool Premultiply);

}  // namespace lumo
