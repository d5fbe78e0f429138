/*
 * Keeps a colour and a style, and builds the matching GDI brush only when GetHandle asks for it.
 * The setters just store the value and call Changed; GetHandle drops the cached brush once
 * TakeStale reports true and makes a new one from the current fields.
 */
#include "platform/graphics/Brush.hpp"

#include "platform/core/ClassBuilder.hpp"
#include "platform/core/Errors.hpp"

namespace platform {

PLATFORM_CLASS_INFO(TBrush) {
  c.Color(L"Color", &TBrush::GetColor, &TBrush::SetColor, clWhite);
  c.Property(L"Style", &TBrush::GetStyle, &TBrush::SetStyle, TBrushStyle::bsSolid);
}

void TBrush::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TBrush*>(Source)) return Assign(*source);
  TGraphicsObject::Assign(Source);
}

// Equal values return before Changed, so no notification goes out. The fields are copied directly,
// so a clear source stays clear here, where SetColor would turn the brush solid.
void TBrush::Assign(const TBrush& source) {
  if (&source == this || (FColor == source.FColor && FStyle == source.FStyle)) return;
  FColor = source.FColor;
  FStyle = source.FStyle;
  Changed();
}

void TBrush::SetColor(TColor value) {
  // Picking a colour (even the same one) for a clear brush makes it paint, as one expects of
  // a fill colour.
  if (value == FColor && FStyle != TBrushStyle::bsClear) return;
  FColor = value;
  if (FStyle == TBrushStyle::bsClear) FStyle = TBrushStyle::bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  Changed();
}

HBRUSH TBrush::GetHandle() {
  if (TakeStale()) FHandle.reset();
  if (!FHandle) {
    const COLORREF rgb = ColorToRGB(FColor);
    switch (FStyle) {
      case TBrushStyle::bsSolid: FHandle.reset(::CreateSolidBrush(rgb)); break;
      case TBrushStyle::bsClear: {
        LOGBRUSH lb{BS_NULL, 0, 0};
        FHandle.reset(::CreateBrushIndirect(&lb));
        break;
      }
      default: {
        static constexpr int kHatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};
        // The hatch styles come after bsSolid (0) and bsClear (1), so bsFDiagonal (4) takes entry
        // 2, HS_FDIAGONAL. The table must keep the order of TBrushStyle.
        FHandle.reset(::CreateHatchBrush(kHatches[static_cast<int>(FStyle) - 2], rgb));
      }
    }
    if (!FHandle) throw EGraphicError(L"Cannot create a brush");
  }
  return FHandle.get();
}

}  // namespace platform
