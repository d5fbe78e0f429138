#pragma once
// Where a picture goes inside a rectangle, for each way of placing it.
#include <cstdint>
#include <vector>

#include "platform/core/TypeInfo.hpp"
#include "platform/core/Types.hpp"

namespace lumo {

using platform::TRect;

enum class TDrawMode : std::uint8_t { Fill, Fit, Stretch, Center, CenterFill, Center3Fill, CenterFit, Normal, Tile };
PLATFORM_ENUM(TDrawMode, L"Fill", L"Fit", L"Stretch", L"Center", L"CenterFill", L"Center3Fill", L"CenterFit", L"Normal",
              L"Tile")

// Placement without any inset, shared by both libraries' GetDrawModeRects. The two differ in
// where the centre of an odd span lies when coordinates are negative: SumCentre takes
// (Left + Right) / 2, otherwise Left + Width / 2 (both truncating toward zero).
void PlaceInDrawMode(const TRect& Area, int GraphicWidth, int GraphicHeight, TDrawMode Mode, bool SumCentre,
                     std::vector<TRect>& Rects);

// The older library's placement: the area shrinks by Inset before placing (a negative Inset
// grows it). A graphic with no width or height counts as empty: Rects stays as it was.
void GetDrawModeRects(TRect Area, int GraphicWidth, int GraphicHeight, TDrawMode Mode, int Inset,
                      std::vector<TRect>& Rects);

}  // namespace lumo
