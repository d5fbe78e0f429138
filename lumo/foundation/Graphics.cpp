#include "lumo/foundation/Graphics.hpp"

#include "lumo/foundation/GDI.hpp"
#include "lumo/foundation/PngFunctions.hpp"

namespace lumo {

void GetDrawModeRects(const TRect& Area, const platform::TGraphic* Graphic, TDrawMode Mode, int Inset,
                      std::vector<TRect>& Rects) {
  if (!Graphic) return;
  GetDrawModeRects(Area, Graphic->GetWidth(), Graphic->GetHeight(), Mode, Inset, Rects);
}

void GraphicToBitmap(platform::TBitmap& Bitmap, const platform::TGraphic& Graphic) {
  if (auto* png = dynamic_cast<const platform::TPngImage*>(&Graphic))
    PngToBitmap32(Bitmap, png, true);
  else
    Graphic.AssignTo(Bitmap);
}

namespace {

// The bitmap that GraphicToBitmap would make, when the graphic holds it already. A PNG's
// own bitmap is its pixels with the alpha multiplied in, as the conversion makes them, but
// for palette pictures with partial transparency, whose conversion goes through the palette.
platform::TBitmap* DrawableAsIs(platform::TGraphic& Graphic) {
  if (auto* bitmap = dynamic_cast<platform::TBitmap*>(&Graphic)) return bitmap;
  auto* png = dynamic_cast<platform::TPngImage*>(&Graphic);
  if (!png || (png->GetColorType() == platform::COLOR_PALETTE &&
               png->GetTransparencyMode() == platform::TPNGTransparencyMode::ptmPartial && png->GetBitDepth() == 8))
    return nullptr;
  return &png->GetBitmap();
}

}  // namespace

void DrawGraphicGdip(platform::TCanvas& Canvas, const TRect& Rect, platform::TGraphic& Graphic, std::uint8_t Opacity,
                     bool HighQuality) {
  // A copy of a large picture made for every paint would be the peak of the first one.
  if (platform::TBitmap* bitmap = DrawableAsIs(Graphic)) {
    DrawBitmapGdip(Canvas.GetHandle(), Rect, *bitmap, Opacity, HighQuality);
  } else {
    platform::TBitmap converted;
    GraphicToBitmap(converted, Graphic);
    DrawBitmapGdip(Canvas.GetHandle(), Rect, converted, Opacity, HighQuality);
  }
  Canvas.Changed();
}

void DrawGraphicPlain(platform::TCanvas& Canvas, const TRect& Rect, platform::TGraphic* Graphic, std::uint8_t Opacity) {
  if (!Graphic) return;
  Canvas.Changing();
  if (Opacity == 255) {
    Canvas.StretchDraw(Rect, *Graphic);
  } else if (auto* bitmap = dynamic_cast<platform::TBitmap*>(Graphic)) {
    bitmap->DrawTransparent(Canvas, Rect, Opacity);
  } else {
    platform::TBitmap converted;
    GraphicToBitmap(converted, *Graphic);
    converted.DrawTransparent(Canvas, Rect, Opacity);
  }
  Canvas.Changed();
}

}  // namespace lumo
