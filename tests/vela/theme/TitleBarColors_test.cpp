/*
 * Gives a form a 0x202020 background and white text through ApplyTitleBarColors, then reads the
 * colours for the normal, inactive, hovered and pressed states back from its title bar.
 */
#include "vela/theme/TitleBarColors.hpp"

#include <gtest/gtest.h>

namespace {

TEST(TitleBarColors, DarkFormWithWhiteText) {
  platform::TForm form(nullptr);
  vela::ApplyTitleBarColors(&form, 0x202020, 0xFFFFFF);
  const platform::TTitleBar& bar = *form.GetCustomTitleBar();
  EXPECT_EQ(bar.BackgroundColor, 0x202020u);
  EXPECT_EQ(bar.InactiveBackgroundColor, 0x202020u);
  EXPECT_EQ(bar.ButtonBackgroundColor, 0x202020u);
  EXPECT_EQ(bar.ButtonInactiveBackgroundColor, 0x202020u);
  // Hover moves by half the text's shift (white text: -15), pressed by the background's (+30).
  EXPECT_EQ(bar.ButtonHoverBackgroundColor, 0x111111u);
  // Per channel, 0x20 + 30 = 0x3E, and for hover 0x20 - 15 = 0x11.
  EXPECT_EQ(bar.ButtonPressedBackgroundColor, 0x3E3E3Eu);
  EXPECT_EQ(bar.ForegroundColor, 0xFFFFFFu);
  EXPECT_EQ(bar.ButtonForegroundColor, 0xFFFFFFu);
  // White text can only get darker: 0xFF - 15 = 0xF0 on hover, 0xFF - 30 = 0xE1 when inactive or
  // pressed.
  EXPECT_EQ(bar.ButtonHoverForegroundColor, 0xF0F0F0u);
  EXPECT_EQ(bar.InactiveForegroundColor, 0xE1E1E1u);
  EXPECT_EQ(bar.ButtonInactiveForegroundColor, 0xE1E1E1u);
  EXPECT_EQ(bar.ButtonPressedForegroundColor, 0xE1E1E1u);
}

}  // namespace
