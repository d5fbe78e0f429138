/*
 * Keeps a pen's colour, width and style and builds the GDI pen from them on demand. The setters
 * and Assign return early when nothing differs, and otherwise store the values and call Changed.
 * GetHandle drops its cached pen when TakeStale reports a change, then creates a new one if none
 * is held.
 */
#include "platform/graphics/Pen.hpp"

#include "platform/core/ClassBuilder.hpp"
#include "platform/core/Errors.hpp"

namespace platform {

PLATFORM_CLASS_INFO(TPen) {
  c.Color(L"Color", &TPen::GetColor, &TPen::SetColor, clBlack);
  c.Property(L"Width", &TPen::GetWidth, &TPen::SetWidth, 1);
  c.Property(L"Style", &TPen::GetStyle, &TPen::SetStyle, TPenStyle::psSolid);
}

void TPen::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TPen*>(Source)) return Assign(*source);
  TGraphicsObject::Assign(Source);
}

void TPen::Assign(const TPen& source) {
  if (&source == this || (FColor == source.FColor && FWidth == source.FWidth && FStyle == source.FStyle)) return;
  FColor = source.FColor;
  FWidth = source.FWidth;
  FStyle = source.FStyle;
  Changed();
}

void TPen::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  Changed();
}

void TPen::SetWidth(int value) {
  // A negative width is ignored and the old one stays; 0 is accepted.
  if (value < 0 || value == FWidth) return;
  FWidth = value;
  Changed();
}

void TPen::SetStyle(TPenStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  Changed();
}

HPEN TPen::GetHandle() {
  if (TakeStale()) FHandle.reset();
  if (!FHandle) {
    // Indexed by the enum's value, so the order must match TPenStyle: psClear is 5 and picks
    // PS_NULL.
    static constexpr int kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    FHandle.reset(::CreatePen(kStyles[static_cast<int>(FStyle)], FWidth, ColorToRGB(FColor)));
    if (!FHandle) throw EGraphicError(L"Cannot create a pen");
  }
  return FHandle.get();
}

}  // namespace platform
