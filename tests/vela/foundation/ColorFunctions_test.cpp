/*
 * Checks the colour arithmetic against fixed numbers: blending, greyscale, luminance, the choice
 * of a readable text colour and the derived title-bar colours. A TColor holds red in its lowest
 * byte and blue in its third, so 0x0000FF is red. System colours are treated in two ways: blending
 * and greyscale turn them into real RGB first, while luminance reads the raw bytes. The tests
 * share no state and can run in any order.
 */
#include "vela/foundation/ColorFunctions.hpp"

#include <gtest/gtest.h>

#include "platform/graphics/Colors.hpp"

namespace {

using vela::TColor;

TEST(ColorFunctions, Blend) {
  struct Case {
    TColor From, To;
    // Kept as an int so that a failure message prints a number; a std::uint8_t would be streamed
    // as a character.
    int Percent;
    TColor Expected;
  };
  // The weight runs from 0 to 255, not to 100. In the last row 255 * 51 / 255 = 51, so blue rises
  // from 0 to 0x33 while red falls from 0xFF to 0xCC.
  const Case cases[] = {
      {0x000000, 0xFFFFFF, 128, 0x808080},
      {0x101010, 0x000000, 100, 0x0A0A0A},  // -1600 / 255 rounds toward zero to -6
      {0x000000, 0x101010, 100, 0x060606},
      {0x123456, 0xABCDEF, 0, 0x123456},
      {0x123456, 0xABCDEF, 255, 0xABCDEF},
      {0x0000FF, 0xFF0000, 51, 0x3300CC},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vela::ColorBlend(c.From, c.To, static_cast<std::uint8_t>(c.Percent)), c.Expected)
        << std::hex << c.From << " -> " << c.To << " at " << std::dec << c.Percent;
}

TEST(ColorFunctions, BlendAndGrayscaleTranslateSystemColours) {
  // The button colour depends on the machine's settings, so the expected values are computed from
  // its translated RGB form instead of being written down.
  const TColor face = platform::ColorToRGB(platform::clBtnFace);
  EXPECT_EQ(vela::ColorBlend(platform::clBtnFace, 0, 0), face);
  EXPECT_EQ(vela::ColorBlend(0, platform::clBtnFace, 255), face);
  const int g = (platform::RedOf(face) + platform::GreenOf(face) + platform::BlueOf(face)) / 3;
  EXPECT_EQ(vela::ColorToGrayscale(platform::clBtnFace), platform::RGBColor(g, g, g));
  // The three channels count equally: (10 + 20 + 30) / 3 = 20, which is 0x14.
  EXPECT_EQ(vela::ColorToGrayscale(0x0A141E), 0x141414u);
}

TEST(ColorFunctions, LuminanceUsesTheBytesAsTheyStand) {
  EXPECT_EQ(vela::GetColorLuminance(0x969696), 150);
  // The bytes 0, 1 and 2 average to 1.
  EXPECT_EQ(vela::GetColorLuminance(0x000102), 1);
  EXPECT_EQ(vela::GetColorLuminance(platform::clBtnFace), 5);  // index 15 in the low byte
}

TEST(ColorFunctions, TextColourFlipsAbove150) {
  // 0x96 is 150 and still gets the light text; 0x97, one step brighter, is the first grey to get
  // the dark text.
  EXPECT_EQ(vela::GetTextColorFromBackground(0x969696), 0xF3F3F3u);
  EXPECT_EQ(vela::GetTextColorFromBackground(0x979797), 0x202020u);
  EXPECT_EQ(vela::GetTextColorFromBackground(0xFFFFFF), 0x202020u);
  EXPECT_EQ(vela::GetTextColorFromBackground(0x202020), 0xF3F3F3u);
}

TEST(ColorFunctions, TitleBarShiftsFollowLuminance) {
  // Dark background, white text: pressed lightens by 30, hover darkens by half the text's shift.
  const auto dark = vela::MakeTitleBarColors(0x202020, 0xFFFFFF);
  EXPECT_EQ(dark.BackgroundColor, 0x202020u);
  EXPECT_EQ(dark.InactiveBackgroundColor, 0x202020u);
  EXPECT_EQ(dark.ButtonBackgroundColor, 0x202020u);
  EXPECT_EQ(dark.ButtonInactiveBackgroundColor, 0x202020u);
  // Half of 30 is 15: 0x20 - 0x0F = 0x11 for hover, and 0x20 + 0x1E = 0x3E for pressed.
  EXPECT_EQ(dark.ButtonHoverBackgroundColor, 0x111111u);
  EXPECT_EQ(dark.ButtonPressedBackgroundColor, 0x3E3E3Eu);
  EXPECT_EQ(dark.ForegroundColor, 0xFFFFFFu);
  EXPECT_EQ(dark.ButtonForegroundColor, 0xFFFFFFu);
  // White text moves down by 15 on hover to 0xF0, and by 30 to 0xE1 when inactive or pressed.
  EXPECT_EQ(dark.ButtonHoverForegroundColor, 0xF0F0F0u);
  EXPECT_EQ(dark.InactiveForegroundColor, 0xE1E1E1u);
  EXPECT_EQ(dark.ButtonInactiveForegroundColor, 0xE1E1E1u);
  EXPECT_EQ(dark.ButtonPressedForegroundColor, 0xE1E1E1u);

  // Light background, dark text: both shifts positive.
  const auto light = vela::MakeTitleBarColors(0xF3F3F3, 0x1B1B1A);
  // 0xF3 + 15 would be 258, so the channel has to stop at 0xFF; a wrap would give 0x02, nearly
  // black. Pressed goes the other way, 0xF3 - 30 = 0xD5.
  EXPECT_EQ(light.ButtonHoverBackgroundColor, 0xFFFFFFu);
  EXPECT_EQ(light.ButtonPressedBackgroundColor, 0xD5D5D5u);
  EXPECT_EQ(light.ButtonHoverForegroundColor, 0x2A2A29u);
  EXPECT_EQ(light.InactiveForegroundColor, 0x393938u);
}

}  // namespace
