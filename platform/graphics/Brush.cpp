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

void TBrush::Assign(const TBrush& source) {
  if (&source == this || (color_ == source.color_ && style_ == source.style_)) return;
  color_ = source.color_;
  style_ = source.style_;
  Changed();
}

void TBrush::SetColor(TColor value) {
  // Picking a colour (even the same one) for a clear brush makes it paint, as one expects of
  // a fill colour.
  if (value == color_ && style_ != TBrushStyle::bsClear) return;
  color_ = value;
  if (style_ == TBrushStyle::bsClear) style_ = TBrushStyle::bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle value) {
  if (value == style_) return;
  style_ = value;
  Changed();
}

HBRUSH TBrush::GetHandle() {
  if (TakeStale()) handle_.reset();
  if (!handle_) {
    const COLORREF rgb = ColorToRGB(color_);
    switch (style_) {
      case TBrushStyle::bsSolid: handle_.reset(::CreateSolidBrush(rgb)); break;
      case TBrushStyle::bsClear: {
        LOGBRUSH lb{BS_NULL, 0, 0};
        handle_.reset(::CreateBrushIndirect(&lb));
        break;
      }
      default: {
        static constexpr int kHatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS};
        handle_.reset(::CreateHatchBrush(kHatches[static_cast<int>(style_) - 2], rgb));
      }
    }
    if (!handle_) throw EGraphicError(L"Cannot create a brush");
  }
  return handle_.get();
}

}  // namespace platform
