/*
 * Checks the colour arithmetic on fixed values: the mean brightness, the shift of all channels by
 * one amount, and the accent adjustment, which joins the two ideas. A colour's brightness decides
 * how far its channels are shifted. System colours are resolved before a shift but not for the
 * brightness.
 */
#include "lumo/foundation/ColorUtils.hpp"

#include <gtest/gtest.h>

#include "platform/graphics/Colors.hpp"

namespace {

using lumo::TColor;

TEST(ColorUtils, BrightnessIsTheTruncatedChannelMean) {
  // 0xD4 + 0x78 + 0 is 332, and a third of it is 110 after truncation. The second argument caps
  // the result, as the white with 100 shows.
  EXPECT_EQ(lumo::ColorBrightness(0xD47800, 255), 110);
  EXPECT_EQ(lumo::ColorBrightness(0xD77800, 255), 111);
  EXPECT_EQ(lumo::ColorBrightness(0x010000, 255), 0);
  EXPECT_EQ(lumo::ColorBrightness(0xFFFFFF, 255), 255);
  EXPECT_EQ(lumo::ColorBrightness(0xFFFFFF, 100), 100);
  // A system colour index is taken by its bytes, not by the colour it names.
  EXPECT_EQ(lumo::ColorBrightness(platform::clBtnFace, 255), 15 / 3);
}

TEST(ColorUtils, ChangeBrightnessClampsEachChannel) {
  struct Case {
    TColor Color;
    int Delta;
    TColor Expected;
  };
  const Case cases[] = {
      {0xFFFFFF, 50, 0xFFFFFF}, {0x000000, -25, 0x000000}, {0xD77800, 50, 0xFFAA32},
      {0x102030, -0x18, 0x000818}, {0x808080, 0, 0x808080},
  };
  for (const auto& c : cases) EXPECT_EQ(lumo::ChangeColorBrightness(c.Color, c.Delta), c.Expected) << std::hex << c.Color;
}

TEST(ColorUtils, ChangeBrightnessTranslatesSystemColours) {
  const TColor face = platform::ColorToRGB(platform::clBtnFace);
  EXPECT_EQ(lumo::ChangeColorBrightness(platform::clBtnFace, 0), face);
  EXPECT_EQ(lumo::ChangeColorBrightness(platform::clBtnFace, -300), 0u);
}

TEST(ColorUtils, AccentIsMovedIntoTheMiddleBand) {
  struct Case {
    TColor Accent;
    TColor Expected;
  };
  // Brightness below 110 is raised to 110 and above 155 lowered to 155: 230 needs -75, which turns
  // 0xE6 into 0x9B.
  const Case cases[] = {
      {0xD47800, 0xD47800},  // brightness 110: inside
      {0xD77800, 0xD77800},  // 111
      {0x283C14, 0x6E825A},  // brightness 40: +70 on every channel
      {0xE6E6E6, 0x9B9B9B},  // 230: -75
      {0xFF00FF, 0xF000F0},  // 170: -15, green stays at 0
      {0x000000, 0x6E6E6E},
  };
  for (const auto& c : cases) EXPECT_EQ(lumo::AdjustAccentColor(c.Accent), c.Expected) << std::hex << c.Accent;
}

}  // namespace
