/*
 * Works out where a picture goes in an area by scaling, centring or repeating it. GetDrawModeRects
 * applies the inset and hands over to PlaceInDrawMode, which takes its covering and fitting sizes
 * from FillRect and FitRect. Tile yields one rectangle per tile, the other modes a single one.
 */
#include "lumo/foundation/DrawModes.hpp"

#include <cmath>

namespace lumo {

namespace {

// Covers the area from its top left corner: a 20x20 picture in 100x50 gives hf = 100, so it
// becomes 100x100 and runs over the bottom.
TRect FillRect(const TRect& Area, int GW, int GH) {
  TRect r = Area;
  const int AW = Area.Width(), AH = Area.Height();
  const double hf = GH * (static_cast<double>(AW) / GW);
  if (hf >= AH)
    r.Bottom = r.Top + static_cast<int>(std::trunc(hf));
  else
    r.Right = r.Left + static_cast<int>(std::trunc(GW * (static_cast<double>(AH) / GH)));
  return r;
}

// The opposite choice to FillRect: 20x20 in 100x50 becomes 50x50, limited by the height.
TRect FitRect(const TRect& Area, int GW, int GH) {
  TRect r = Area;
  const int AW = Area.Width(), AH = Area.Height();
  const double hf = GH * (static_cast<double>(AW) / GW);
  if (hf <= AH)
    r.Bottom = r.Top + static_cast<int>(std::trunc(hf));
  else
    r.Right = r.Left + static_cast<int>(std::trunc(GW * (static_cast<double>(AH) / GH)));
  return r;
}

}  // namespace

void PlaceInDrawMode(const TRect& Area, int GW, int GH, TDrawMode Mode, bool SumCentre, std::vector<TRect>& Rects) {
  // Both sizes are divisors in FillRect and FitRect.
  if (GW <= 0 || GH <= 0) return;
  const int AW = Area.Width(), AH = Area.Height();
  TRect r = Area;
  switch (Mode) {
    case TDrawMode::Fill:
      r = FillRect(Area, GW, GH);
      break;
    case TDrawMode::Fit:
      r = FitRect(Area, GW, GH);
      break;
    case TDrawMode::Stretch:
      break;
    case TDrawMode::Center: {
      // For Left = -3 and Right = 0 the sum gives -1, the other form -2.
      const int cx = SumCentre ? (Area.Left + Area.Right) / 2 : Area.Left + AW / 2;
      const int cy = SumCentre ? (Area.Top + Area.Bottom) / 2 : Area.Top + AH / 2;
      r = TRect{cx - GW / 2, cy - GH / 2, cx + GW / 2, cy + GH / 2};
      break;
    }
    case TDrawMode::CenterFill:
    case TDrawMode::Center3Fill: {
      const int div = Mode == TDrawMode::CenterFill ? 2 : 3;
      r = FillRect(Area, GW, GH);
      // Of 50 surplus rows, CenterFill cuts 25 at the top and Center3Fill only 16.
      r.Offset(-(r.Width() - AW) / div, -(r.Height() - AH) / div);
      break;
    }
    case TDrawMode::CenterFit:
      r = FitRect(Area, GW, GH);
      r.Offset((AW - r.Width()) / 2, (AH - r.Height()) / 2);
      break;
    case TDrawMode::Normal:
      r = TRect{Area.Left, Area.Top, Area.Left + GW, Area.Top + GH};
      break;
    case TDrawMode::Tile: {
      // Tiles are not trimmed at the far edges: width 30 across 0..100 gives four, the last ending
      // at 120.
      Rects.clear();
      // The first row and the first tile of each row are always there.
      double y = Area.Top;
      do {
        double x = Area.Left;
        do {
          const int tx = static_cast<int>(std::trunc(x)), ty = static_cast<int>(std::trunc(y));
          Rects.push_back(TRect{tx, ty, tx + GW, ty + GH});
          x += GW;
        } while (x < Area.Right);
        y += GH;
      } while (y < Area.Bottom);
      return;
    }
  }
  Rects.assign(1, r);
}

void GetDrawModeRects(TRect Area, int GW, int GH, TDrawMode Mode, int Inset, std::vector<TRect>& Rects) {
  Area.Inflate(-Inset);
  PlaceInDrawMode(Area, GW, GH, Mode, false, Rects);
}

}  // namespace lumo
