#pragma once
// The twelve colour slots of a form's custom title bar, in the order they are applied; the
// title-bar panel paints with them while the bar's SystemColors is off.
#include "platform/core/Types.hpp"
#include "platform/graphics/Colors.hpp"

namespace platform {

struct TTitleBarColors {
  TColor BackgroundColor = clWhite;
  TColor InactiveBackgroundColor = clWhite;
  TColor ButtonBackgroundColor = clWhite;
  TColor ButtonHoverBackgroundColor = clBtnFace;
  TColor ButtonInactiveBackgroundColor = clWhite;
  TColor ButtonPressedBackgroundColor = clBtnShadow;
  TColor ForegroundColor = clBlack;
  TColor ButtonForegroundColor = clBlack;
  TColor ButtonHoverForegroundColor = clBlack;
  TColor InactiveForegroundColor = clGrayText;
  TColor ButtonInactiveForegroundColor = clGrayText;
  TColor ButtonPressedForegroundColor = clBlack;
};

}  // namespace platform
