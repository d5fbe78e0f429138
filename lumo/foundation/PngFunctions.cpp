/*
 * Converts PNG pictures to 32-bit bitmaps and makes the class name TPNGObject known to the picture
 * reader. The conversion writes pixels itself just for 8-bit pictures with partial transparency
 * and leaves other pictures to the image's own AssignTo.
 */
#include "lumo/foundation/PngFunctions.hpp"

#include <memory>

#include "platform/streaming/PictureData.hpp"

namespace lumo {

namespace {

// Registered from start-up to shutdown, as a unit's initialisation and finalisation would.
struct TPNGObjectRegistration {
  TPNGObjectRegistration() {
    platform::RegisterPictureClassName("TPNGObject", []() -> std::unique_ptr<platform::TGraphic> {
      return std::make_unique<TPNGObject>();
    });
  }
  ~TPNGObjectRegistration() { platform::UnregisterPictureClassName("TPNGObject"); }
};
// Its constructor and destructor do the work: the name is known from the initialisation of this
// object until its destruction at exit.
const TPNGObjectRegistration kRegistration;

}  // namespace

void PngToBitmap32(platform::TBitmap& Bitmap, const platform::TPngImage* Png, bool Premultiply) {
  if (!Png || Png->GetEmpty()) {
    Bitmap.SetSize(0, 0);
    return;
  }
  if (Png->GetTransparencyMode() != platform::TPNGTransparencyMode::ptmPartial || Png->GetBitDepth() != 8) {
    Png->AssignTo(Bitmap);
    return;
  }
  // Emptied first, so that the alpha and pixel formats are set while the bitmap holds no pixels;
  // the real size follows once they are in place.
  Bitmap.SetSize(0, 0);
  Bitmap.SetAlphaFormat(Premultiply ? platform::TAlphaFormat::afPremultiplied : platform::TAlphaFormat::afDefined);
  Bitmap.SetPixelFormat(platform::TPixelFormat::pf32bit);
  Bitmap.SetSize(Png->GetWidth(), Png->GetHeight());
  ::GdiFlush();
  const std::uint8_t type = Png->GetColorType();
  for (int y = 0; y < Png->GetHeight(); ++y) {
    const std::uint8_t* colors = Png->GetScanline(y);
    const std::uint8_t* alphas = Png->GetAlphaScanline(y);
    auto* out = static_cast<std::uint8_t*>(Bitmap.GetScanLine(y));
    for (int x = 0; x < Png->GetWidth(); ++x, out += 4) {
      std::uint8_t b, g, r, a;
      if (type == platform::COLOR_RGBALPHA) {
        b = colors[3 * x];
        g = colors[3 * x + 1];
        r = colors[3 * x + 2];
        a = alphas ? alphas[x] : 255;
      } else if (type == platform::COLOR_PALETTE) {
        // The scanline holds palette indexes here, and the alpha belongs to the palette entry
        // instead of the alpha scanline. An index beyond the palette gives black.
        const int index = colors[x];
        const auto& palette = Png->GetPalette();
        const platform::TColor c = index < static_cast<int>(palette.size()) ? palette[static_cast<size_t>(index)] : 0;
        r = static_cast<std::uint8_t>(platform::RedOf(c));
        g = static_cast<std::uint8_t>(platform::GreenOf(c));
        b = static_cast<std::uint8_t>(platform::BlueOf(c));
        a = Png->PaletteAlpha(index);
      } else {
        // One grey byte per pixel fills all three channels; without an alpha scanline the pixel is
        // opaque.
        r = g = b = colors[x];
        a = alphas ? alphas[x] : 255;
      }
      if (Premultiply) {
        // The product is worked out as int, so it cannot overflow a byte before the division,
        // which truncates: alpha 128 and blue 200 give 25600 / 255 = 100.
        b = static_cast<std::uint8_t>(a * b / 255);
        g = static_cast<std::uint8_t>(a * g / 255);
        r = static_cast<std::uint8_t>(a * r / 255);
      }
      out[0] = b;
      out[1] = g;
      out[2] = r;
      out[3] = a;
    }
  }
}

}  // namespace lumo
