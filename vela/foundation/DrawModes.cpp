/*
 * Places a non-empty graphic through the lumo routine, then shrinks each rectangle in the list; a
 * negative Inset grows them.
 */
#include "vela/foundation/DrawModes.hpp"

namespace vela {

void GetDrawModeRects(const TRect& Rect, int GraphicWidth, int GraphicHeight, TDrawMode DrawMode, int Inset,
                      std::vector<TRect>& Rects) {
  if (GraphicWidth <= 0 || GraphicHeight <= 0) return;
  lumo::PlaceInDrawMode(Rect, GraphicWidth, GraphicHeight, DrawMode, true, Rects);
  if (Inset != 0)
    for (auto& r : Rects) r.Inflate(-Inset);
}

}  // namespace vela
