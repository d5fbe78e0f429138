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

void DrawGraphicGdip(platform::TCanvas& Canvas, const TRect& Rect, platform::TGraphic& Graphic, std::uint8_t Opacity,
                     bool HighQuality) {
  if (auto* bitmap = dynamic_cast<platform::TBitmap*>(&Graphic)) {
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
