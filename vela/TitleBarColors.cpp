/*
 * Derives a full set of title bar colours from one background and one foreground colour and copies
 * it into the form's custom title bar. A null form, or one without such a bar, is left alone.
 */
#include "vela/TitleBarColors.hpp"

namespace vela {

void ApplyTitleBarColors(platform::TCustomForm* Form, TColor Background, TColor Foreground) {
  platform::TTitleBar* bar = Form ? Form->GetCustomTitleBar() : nullptr;
  if (!bar) return;
  const FXTitleBarColors c = MakeTitleBarColors(Background, Foreground);
  bar->BackgroundColor = c.BackgroundColor;
  bar->InactiveBackgroundColor = c.InactiveBackgroundColor;
  bar->ButtonBackgroundColor = c.ButtonBackgroundColor;
  bar->ButtonHoverBackgroundColor = c.ButtonHoverBackgroundColor;
  bar->ButtonInactiveBackgroundColor = c.ButtonInactiveBackgroundColor;
  bar->ButtonPressedBackgroundColor = c.ButtonPressedBackgroundColor;
  bar->ForegroundColor = c.ForegroundColor;
  bar->ButtonForegroundColor = c.ButtonForegroundColor;
  bar->ButtonHoverForegroundColor = c.ButtonHoverForegroundColor;
  bar->InactiveForegroundColor = c.InactiveForegroundColor;
  bar->ButtonInactiveForegroundColor = c.ButtonInactiveForegroundColor;
  bar->ButtonPressedForegroundColor = c.ButtonPressedForegroundColor;
  // Comes after the twelve assignments, so the bar is notified once, with the complete set.
  bar->Changed();
}

}  // namespace vela
