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
  if (&source == this || (color_ == source.color_ && width_ == source.width_ && style_ == source.style_)) return;
  color_ = source.color_;
  width_ = source.width_;
  style_ = source.style_;
  Changed();
}

void TPen::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  Changed();
}

void TPen::SetWidth(int value) {
  if (value < 0 || value == width_) return;
  width_ = value;
  Changed();
}

void TPen::SetStyle(TPenStyle value) {
  if (value == style_) return;
  style_ = value;
  Changed();
}

HPEN TPen::GetHandle() {
  if (TakeStale()) handle_.reset();
  if (!handle_) {
    static constexpr int kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    handle_.reset(::CreatePen(kStyles[static_cast<int>(style_)], width_, ColorToRGB(color_)));
    if (!handle_) throw EGraphicError(L"Cannot create a pen");
  }
  return handle_.get();
}

}  // namespace platform
