/*
 * Colours a label from the theme or from its own custom colour set. Each theme update and each
 * change of parent reloads FDrawColors, and ApplyColors then hands its background and one chosen
 * colour to the platform's label. A change of the preferred colour skips the reload, since the
 * loaded set still holds.
 */
#include "vela/controls/Labels.hpp"

#include "platform/core/ClassBuilder.hpp"
#include "vela/controls/Controls.hpp"
#include "vela/foundation/ColorFunctions.hpp"
#include "vela/theme/ThemeManager.hpp"

namespace vela {

PLATFORM_CLASS_INFO(FXLabel) {
  c.Object(L"CustomColors", &FXLabel::GetCustomColors);
  c.Property(L"PrefferedColor", &FXLabel::GetPrefferedColor, &FXLabel::SetPrefferedColor, FXColorType::Foreground);
  c.Property(L"Layout", &FXLabel::GetLayout, &FXLabel::SetLayout, platform::TTextLayout::tlCenter);
}

FXLabel::FXLabel(platform::TComponent* AOwner)
    : TCustomLabel(AOwner),
      FCustomColors(std::make_unique<FXColorSets>(this, false)),
      FDrawColors(std::make_unique<FXColorSet>()) {
  GetFont()->SetName(L"Segoe UI");
  GetFont()->SetHeight(24);
  SetLayout(platform::TTextLayout::tlCenter);
  UpdateTheme(false);
}

void FXLabel::SetParent(platform::TWinControl* Value) {
  TCustomLabel::SetParent(Value);
  // The background is the new parent's.
  UpdateTheme(false);
}

void FXLabel::UpdateColors() {
  if (FCustomColors->GetEnabled()) {
    FDrawColors->LoadFrom(*FCustomColors, ThemeManager->GetDarkTheme());
  } else {
    ThemeManager->LoadColorSet(*FDrawColors);
    // Custom colours keep their own background; only the theme's is replaced by the parent's, so
    // that the label doesn't stand out as a box of another shade.
    FDrawColors->SetBackGround(GetParentBackgroundColor(this, FDrawColors->GetBackGround()));
  }
  ApplyColors();
}

void FXLabel::ApplyColors() {
  // Setters that change nothing repaint nothing.
  SetColor(FDrawColors->GetBackGround());
  // Reads the set that UpdateColors loaded last, so FDrawColors must be filled before this runs.
  TColor text = ExtractColor(*FDrawColors, FPreferedColor);
  // Text in the theme's accent takes the accent's shade that reads on the background (4.5:1).
  if (FPreferedColor == FXColorType::Accent && !FCustomColors->GetEnabled())
    text = ColorWithContrast(text, FDrawColors->GetBackGround(), kTextContrast);
  GetFont()->SetColor(text);
}

void FXLabel::UpdateTheme(bool) {
  UpdateColors();
  Invalidate();
}

void FXLabel::SetPrefferedColor(FXColorType Value) {
  if (Value == FPreferedColor) return;
  FPreferedColor = Value;
  ApplyColors();
  Invalidate();
}

}  // namespace vela
