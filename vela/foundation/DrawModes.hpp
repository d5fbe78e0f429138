#pragma once
// Placement of a picture inside a rectangle for the Fluent controls.
#include <vector>

#include "lumo/foundation/DrawModes.hpp"
#include "platform/core/Types.hpp"

namespace vela {

using lumo::TDrawMode;
using platform::TRect;

// Unlike the older library's twin, the inset shrinks every placed rectangle afterwards
// rather than the area before placing. A graphic with no width or height counts as
// empty: Rects stays as it was.
void GetDrawModeRects(const TRect& Rect, int GraphicWidth, int GraphicHeight, TDrawMode DrawMode, int Inset,
                      std::vector<TRect>& Rects);

}  // namespace vela
