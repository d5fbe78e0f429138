/*
 * Hands the colours to the form's title bar, doing nothing when the form or its custom title bar
 * is null.
 */
#include "vela/theme/TitleBarColors.hpp"

namespace vela {

void ApplyTitleBarColors(platform::TCustomForm* Form, TColor Background, TColor Foreground) {
  platform::TTitleBar* bar = Form ? Form->GetCustomTitleBar() : nullptr;
  if (!bar) return;
  bar->SetColors(MakeTitleBarColors(Background, Foreground));
}

}  // namespace vela
