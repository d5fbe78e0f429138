/*
 * Checks the small value types: lines with their bounds, offset and scaling, the conversion of a
 * TColor to separate channels, and the bit layout of the text flags.
 */
#include "vela/foundation/Types.hpp"

#include <gtest/gtest.h>

#include "platform/graphics/Colors.hpp"

namespace {

using vela::MakeLine;
using vela::TPoint;
using vela::TRect;

TEST(Line, BoundsWhicheverWayItRuns) {
  const auto l = MakeLine(TPoint{10, 2}, TPoint{4, 9});
  EXPECT_EQ(l.Left(), 4);
  EXPECT_EQ(l.Top(), 2);
  EXPECT_EQ(l.Width(), 6);
  EXPECT_EQ(l.Height(), 7);
  EXPECT_EQ(l.Rect(), (TRect{4, 2, 10, 9}));
}

TEST(Line, OffsetMovesBothEnds) {
  auto l = MakeLine(TPoint{1, 2}, TPoint{3, 4});
  l.Offset(10, -1);
  EXPECT_EQ(l, MakeLine(TPoint{11, 1}, TPoint{13, 3}));
}

TEST(Line, ScaleToPercentRoundsHalvesToEven) {
  struct Case {
    TPoint P2;
    double Percent;
    TPoint Expected;
  };
  const Case cases[] = {
      {{10, 5}, 50, {5, 2}},  // 2.5 goes to the even 2
      {{10, 5}, 100, {10, 5}},
      {{10, 5}, 0, {0, 0}},
      {{10, 7}, 50, {5, 4}},  // 3.5 goes to 4
      {{-10, -5}, 50, {-5, -2}},
  };
  for (const auto& c : cases) {
    auto l = MakeLine(TPoint{0, 0}, c.P2);
    // Scaling moves Point2 and leaves Point1 where it is; here Point1 is the origin, so the result
    // is simply the percentage of P2.
    l.ScaleToPercent(c.Percent);
    EXPECT_EQ(l.Point2, c.Expected) << c.P2.X << ',' << c.P2.Y << " at " << c.Percent;
    EXPECT_EQ(l.Point1, (TPoint{0, 0}));
  }
}

TEST(GDIColor, ChannelsAndArgbValue) {
  // A TColor holds blue in its high byte, so 0xD47800 is red 00, green 78, blue D4. ToARGB puts
  // red above blue, which gives 0x800078D4.
  const auto c = vela::MakeGDIColor(0xD47800, 0x80);
  EXPECT_EQ(c, (vela::TGDIColor{0x00, 0x78, 0xD4, 0x80}));
  EXPECT_EQ(c.ToARGB(), 0x800078D4u);
  const auto sys = vela::MakeGDIColor(platform::clWindow, 255);
  const auto rgb = platform::ColorToRGB(platform::clWindow);
  EXPECT_EQ(sys.ToARGB(), 0xFF000000u | (platform::RedOf(rgb) << 16) | (platform::GreenOf(rgb) << 8) | platform::BlueOf(rgb));
}

TEST(TextFlags, MemberOfOrdinalIIsBitI) {
  const vela::FXTextFlags f{vela::FXTextFlag::WordWrap, vela::FXTextFlag::Auto};
  // 0x101 is bits 0 and 8, so reordering the members of FXTextFlag breaks this value.
  EXPECT_EQ(f.Bits(), 0x101u);
}

}  // namespace
