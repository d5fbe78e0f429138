#pragma once
// GDI+ brushes and pens of a TGDIColor. The caller owns what these return.
#include <memory>

#include "platform/graphics/GdiPlus.hpp"
#include "vela/foundation/Types.hpp"

namespace vela {

std::unique_ptr<Gdiplus::SolidBrush> MakeGDIBrush(const TGDIColor& Color);
std::unique_ptr<Gdiplus::Pen> MakeGDIPen(const TGDIColor& Color, float Width);

}  // namespace vela
