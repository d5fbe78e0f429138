#pragma once
// Geometry records shared by both libraries.
#include <cstdint>

#include "platform/core/Types.hpp"

namespace lumo {

using platform::TPoint;
using platform::TRect;

// A rectangle with four corner sizes. A corner size is the side of the box that holds the
// corner's quarter ellipse (its diameter), so 10 means a radius of 5.
struct TRoundedRect {
  TRect Rect;
  std::int32_t RoundTL = 0;
  std::int32_t RoundTR = 0;
  std::int32_t RoundBL = 0;
  std::int32_t RoundBR = 0;

  std::int32_t Left() const { return Rect.Left; }
  std::int32_t Top() const { return Rect.Top; }
  std::int32_t Width() const { return Rect.Width(); }
  std::int32_t Height() const { return Rect.Height(); }
  void Offset(std::int32_t DX, std::int32_t DY) { Rect.Offset(DX, DY); }
  // Mean of the four corner sizes, halves to even.
  std::int32_t Roundness() const;
  void SetRoundness(std::int32_t Value);

  friend bool operator==(const TRoundedRect&, const TRoundedRect&) = default;
};

TRoundedRect MakeRoundedRect(const TRect& Rect, std::int32_t Round);
// Every corner gets (RoundX + RoundY) / 2, truncated toward zero.
TRoundedRect MakeRoundedRect(const TRect& Rect, std::int32_t RoundX, std::int32_t RoundY);

// Rounds halves to the even neighbour, as the platform's Round does.
std::int32_t RoundHalfEven(double Value);

}  // namespace lumo
