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

namespace {

TEST(ColorUtils, ContrastRatiosAreWcags) {
  EXPECT_NEAR(lumo::ContrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
  EXPECT_NEAR(lumo::ContrastRatio(0xFFFFFF, 0x000000), 21.0, 1e-9);
  EXPECT_NEAR(lumo::ContrastRatio(0x767676, 0x767676), 1.0, 1e-9);
  // Grey 118 on white is the classic 4.54:1; the system accent brightened by 50 on the light
  // page only 2.27:1.
  EXPECT_NEAR(lumo::ContrastRatio(0x767676, 0xFFFFFF), 4.54, 0.01);
  EXPECT_NEAR(lumo::ContrastRatio(0xFFAA32, 0xF3F3F3), 2.27, 0.01);
  EXPECT_NEAR(lumo::RelativeLuminance(0x0000FF), 0.2126, 1e-4);  // red is the low byte
}

TEST(ColorUtils, AColourWithContrastIsTheNearestShadeThatHasIt) {
  struct Case {
    TColor Color, Against;
    double Ratio;
  };
  const Case cases[] = {
      {0xFFAA32, 0xF3F3F3, 3.0},  // the accent on the light page: darker
      {0xFFAA32, 0xF3F3F3, 4.5},
      {0xFFAA32, 0xFFFFFF, 4.5},  // white text on an accent fill
      {0x5A3A10, 0x202020, 3.0},  // a dark accent on the dark page: lighter
      {0xF3F3F3, 0xF3F3F3, 3.0},  // the page's own colour: a grey for a stroke
      {0x202020, 0x202020, 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.Color << " on " << c.Against << " to " << c.Ratio);
    const TColor shade = lumo::ColorWithContrast(c.Color, c.Against, c.Ratio);
    EXPECT_GE(lumo::ContrastRatio(shade, c.Against), c.Ratio);
    // One step less would not do: the shade is the nearest.
    const bool darker = lumo::RelativeLuminance(c.Against) > 0.18;
    EXPECT_EQ(lumo::RelativeLuminance(shade) < lumo::RelativeLuminance(c.Color), darker);
    EXPECT_LT(lumo::ContrastRatio(lumo::ChangeColorBrightness(shade, darker ? 5 : -5), c.Against), c.Ratio);
  }
  // A colour with the contrast already stays as it is; one that no shade gives ends in black.
  EXPECT_EQ(lumo::ColorWithContrast(0x1B1B1A, 0xF3F3F3, 4.5), 0x1B1B1Au);
  EXPECT_EQ(lumo::ColorWithContrast(0x808080, 0x101010, 30.0), 0xFFFFFFu);
}

}  // namespace
