/*
 * Turns a TGDIColor into ARGB for a GDI+ brush or pen, starting GDI+ first because its objects
 * need it running.
 */
#include "vela/foundation/GDIColor.hpp"

namespace vela {

std::unique_ptr<Gdiplus::SolidBrush> MakeGDIBrush(const TGDIColor& Color) {
  platform::EnsureGdiPlus();
  return std::make_unique<Gdiplus::SolidBrush>(Gdiplus::Color(Color.ToARGB()));
}

std::unique_ptr<Gdiplus::Pen> MakeGDIPen(const TGDIColor& Color, float Width) {
  platform::EnsureGdiPlus();
  return std::make_unique<Gdiplus::Pen>(Gdiplus::Color(Color.ToARGB()), Width);
}

}  // namespace vela
