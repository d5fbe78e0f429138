/*
 * Paints a panel in one of two theme backgrounds, with an optional accent bar near its left edge.
 * UpdateColors fills FDrawColors from the custom sets or the system set and then applies
 * Background() to the control. UpdateTheme reruns that, repaints and, if asked, recurses into the
 * themed child controls.
 */
#include "vela/controls/Panels.hpp"

#include "platform/core/ClassBuilder.hpp"
#include "vela/theme/ThemeManager.hpp"

namespace vela {

PLATFORM_CLASS_INFO(FXPanel) {
  c.Object(L"CustomColors", &FXPanel::GetCustomColors);
  c.Property(L"BackgroundColor", &FXPanel::GetBackgroundColor, &FXPanel::SetBackgroundColor,
             FXBackgroundColor::Background);
  c.Property(L"AccentLine", &FXPanel::GetAccentLine, &FXPanel::SetAccentLine, false);
  c.Property(L"AccentLineWidth", &FXPanel::GetAccentLineWidth, &FXPanel::SetAccentLineWidth, 8);
  c.Property(L"ShowCaption", &FXPanel::GetShowCaption, &FXPanel::SetShowCaption, false);
  c.Property(L"ParentColor", &FXPanel::GetParentColor, &FXPanel::SetParentColor, true);
}

FXPanel::FXPanel(platform::TComponent* AOwner)
    : TCustomPanel(AOwner),
      FCustomColors(std::make_unique<FXCompleteColorSets>(this)),
      FDrawColors(std::make_unique<FXCompleteColorSet>(*ThemeManager->SystemColorSet, ThemeManager->GetDarkTheme())) {
  SetFullRepaint(false);
  SetParentBackground(false);
  SetParentColor(true);
  SetShowCaption(false);
  SetBevelKind(platform::TBevelKind::bkNone);
  SetBevelOuter(platform::TPanelBevel::bvNone);
  UpdateColors();
}

TColor FXPanel::Background() {
  return FBackground == FXBackgroundColor::Content ? FDrawColors->GetBackGroundInterior() : FDrawColors->GetBackGround();
}

void FXPanel::UpdateColors() {
  if (FCustomColors->GetEnabled())
    FDrawColors->LoadFrom(*FCustomColors, ThemeManager->GetDarkTheme());
  else
    FDrawColors->Assign(ThemeManager->SystemColor.get());
  // Without the legacy flag the font keeps whatever colour it already has.
  if (ThemeManager->GetLegacyFontColor()) GetFont()->SetColor(FDrawColors->GetForeGround());
  SetColor(Background());
}

void FXPanel::UpdateTheme(bool UpdateChildren) {
  UpdateColors();
  Invalidate();
  // The panel's own colours are already refreshed here, so children that take their background
  // from it don't pick up the old one.
  if (!UpdateChildren) return;
  for (int i = 0; i < GetControlCount(); ++i)
    if (FXControl* themed = AsFXControl(GetControl(i))) themed->UpdateTheme(UpdateChildren);
}

void FXPanel::SetBackgroundColor(FXBackgroundColor Value) {
  if (Value == FBackground) return;
  FBackground = Value;
  Invalidate();
  if (IsReading()) return;
  // Detached from the parent's colour first, so that the colour UpdateColors sets next is the
  // panel's own.
  SetParentColor(false);
  UpdateColors();
}

void FXPanel::SetAccentLine(bool Value) {
  FAccentLine = Value;
  if (!IsReading()) Invalidate();
}

void FXPanel::SetAccentLineWidth(int Value) {
  FLineWidth = Value;
  if (!IsReading()) Invalidate();
}

void FXPanel::ScaleBy(int M, int D) {
  TCustomPanel::ScaleBy(M, D);
  // MulDiv rounds to nearest: a width of 8 scaled by 144/96 becomes 12.
  FLineWidth = ::MulDiv(FLineWidth, M, D);
}

void FXPanel::Paint() {
  TCustomPanel::Paint();
  if (!FAccentLine) return;
  platform::TCanvas& c = GetCanvas();
  c.GetBrush().SetStyle(platform::TBrushStyle::bsSolid);
  c.GetBrush().SetColor(FDrawColors->GetAccent());
  c.GetPen().SetStyle(platform::TPenStyle::psClear);
  // At the default width of 8 the bar runs from x 10 to 18, and on a panel 100 high from y 10 to
  // 90.
  c.RoundRect(10, 10, FLineWidth + 10, GetHeight() - 10, 8, 8);
}

void FXPanel::Resize() {
  TCustomPanel::Resize();
  // The bar's length follows the height, so without full repaints a resize would leave the old bar
  // standing.
  if (FAccentLine && !GetFullRepaint()) Invalidate();
}

}  // namespace vela
