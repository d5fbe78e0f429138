#pragma once
// Rectangle arithmetic over the framework's TPoint and TRect (platform/core/Types.hpp), and the
// size of an extent. No Windows header: geometry code builds natively too.
#include <algorithm>

#include "platform/core/Types.hpp"

namespace platform {

struct TSize {
  int cx = 0;
  int cy = 0;
  friend constexpr bool operator==(TSize, TSize) = default;
};

constexpr TRect Bounds(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }
constexpr bool IsRectEmpty(const TRect& r) { return r.Right <= r.Left || r.Bottom <= r.Top; }
constexpr bool PtInRect(const TRect& r, TPoint p) { return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom; }

// The common part of two rectangles; all zero when they do not overlap, as the system's.
constexpr TRect IntersectRect(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
  return IsRectEmpty(r) ? TRect{} : r;
}
constexpr bool RectsIntersect(const TRect& a, const TRect& b) { return !IsRectEmpty(IntersectRect(a, b)); }

}  // namespace platform
