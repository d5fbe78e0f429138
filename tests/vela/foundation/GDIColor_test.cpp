/*
 * Checks that a TColor and an alpha reach GDI+ brushes and pens as ARGB: red and blue swap places,
 * so 0x3366CC with alpha 0x80 becomes 0x80CC6633.
 */
#include "vela/foundation/GDIColor.hpp"

#include <gtest/gtest.h>

namespace {

TEST(GDIColor, BrushAndPenCarryTheArgbValue) {
  const auto c = vela::MakeGDIColor(0x3366CC, 0x80);
  auto brush = vela::MakeGDIBrush(c);
  Gdiplus::Color got;
  ASSERT_EQ(brush->GetColor(&got), Gdiplus::Ok);
  EXPECT_EQ(got.GetValue(), 0x80CC6633u);

  auto pen = vela::MakeGDIPen(c, 2.5f);
  ASSERT_EQ(pen->GetColor(&got), Gdiplus::Ok);
  EXPECT_EQ(got.GetValue(), 0x80CC6633u);
  EXPECT_FLOAT_EQ(pen->GetWidth(), 2.5f);
}

}  // namespace
