/*
 * Derives a line's bounding box from its two end points on each call and packs colour channels
 * into 32 bits. The points may come in any order: (3,9) to (7,2) gives the box 3, 2, 7, 9.
 */
#include "vela/foundation/Types.hpp"

#include <algorithm>
#include <cstdlib>

#include "platform/graphics/Colors.hpp"

namespace vela {

TRect TLine::Rect() const { return TRect{Left(), Top(), Left() + Width(), Top() + Height()}; }
std::int32_t TLine::Left() const { return std::min(Point1.X, Point2.X); }
std::int32_t TLine::Top() const { return std::min(Point1.Y, Point2.Y); }
std::int32_t TLine::Width() const { return std::abs(Point1.X - Point2.X); }
std::int32_t TLine::Height() const { return std::abs(Point1.Y - Point2.Y); }

void TLine::Offset(std::int32_t DX, std::int32_t DY) {
  Point1.X += DX;
  Point2.X += DX;
  Point1.Y += DY;
  Point2.Y += DY;
}

void TLine::ScaleToPercent(double Percent) {
  // Point1 stays fixed: (0,0) to (10,5) at 50 ends at (5,2), as 2.5 rounds to even.
  Point2.X = Point1.X + lumo::RoundHalfEven(Percent / 100 * (Point2.X - Point1.X));
  Point2.Y = Point1.Y + lumo::RoundHalfEven(Percent / 100 * (Point2.Y - Point1.Y));
}

TLine MakeLine(TPoint P1, TPoint P2) { return TLine{P1, P2}; }

std::uint32_t TGDIColor::ToARGB() const {
  // Widened first, since an alpha above 127 shifted by 24 would not fit a signed int.
  return (static_cast<std::uint32_t>(A) << 24) | (static_cast<std::uint32_t>(R) << 16) |
         (static_cast<std::uint32_t>(G) << 8) | B;
}

TGDIColor MakeGDIColor(TColor Color, std::uint8_t Alpha) {
  const TColor rgb = platform::ColorToRGB(Color);
  return TGDIColor{static_cast<std::uint8_t>(platform::RedOf(rgb)), static_cast<std::uint8_t>(platform::GreenOf(rgb)),
                   static_cast<std::uint8_t>(platform::BlueOf(rgb)), Alpha};
}

}  // namespace vela
