/*
 * Draws hint windows with their own fill, rounded border and inset text. CalcHintRect measures the
 * text and adds the inset and border on both sides, and Paint takes the same amounts off again, so
 * the two must change together. The light and dark classes differ in ApplyColor, which their
 * constructors call to copy two theme colours into the fields Paint reads.
 */
#include "vela/controls/ToolTip.hpp"

#include "platform/core/ClassBuilder.hpp"
#include "vela/foundation/ColorFunctions.hpp"
#include "vela/foundation/Graphics.hpp"
#include "vela/theme/ThemeManager.hpp"

namespace vela {

namespace {
constexpr int kInsetX = 7, kInsetY = 5;
}

PLATFORM_CLASS_INFO(FXCustomTooltip) {}
PLATFORM_CLASS_INFO(FXLightTooltip) {}
PLATFORM_CLASS_INFO(FXDarkTooltip) {}

FXCustomTooltip::FXCustomTooltip(platform::TComponent* AOwner) : THintWindow(AOwner) {
  GetFont()->SetName(L"Segoe UI");
  GetFont()->SetSize(8);
}

void FXCustomTooltip::CreateParams(platform::TCreateParams& Params) {
  THintWindow::CreateParams(Params);
  Params.Style &= ~static_cast<DWORD>(WS_BORDER);
  // The shadow belongs to the window class, so ShowShadow counts only when the window is created.
  if (!ShowShadow) Params.ClassStyle &= ~static_cast<UINT>(CS_DROPSHADOW);
}

platform::TRect FXCustomTooltip::CalcHintRect(int MaxWidth, const std::wstring& Hint, void*) {
  platform::TCanvas& canvas = GetCanvas();
  canvas.SetFont(*GetFont());
  platform::TRect r{0, 0, MaxWidth, 0};
  using F = platform::TTextFormats;
  canvas.TextRect(r, Hint, platform::TTextFormat{F::tfCalcRect, F::tfWordBreak, F::tfNoPrefix});
  // MaxWidth limits the text, not the total. With a border of 2 this adds 18 across and 14 down,
  // so a text of 100 by 15 gives 118 by 29.
  r.Right += 2 * (kInsetX + BorderThickness);
  r.Bottom += 2 * (kInsetY + BorderThickness);
  return r;
}

void FXCustomTooltip::Paint() {
  platform::TCanvas& canvas = GetCanvas();
  const platform::TRect client = GetClientRect();
  canvas.GetBrush().SetStyle(platform::TBrushStyle::bsSolid);
  canvas.GetBrush().SetColor(BackColor);
  canvas.FillRect(client);
  DrawBorderRect(canvas, client, BorderColor, 5, BorderThickness);
  canvas.SetFont(*GetFont());
  // Set after SetFont, which would otherwise replace it with the hint font's own colour.
  canvas.GetFont().SetColor(GetTextColorFromBackground(BackColor));
  canvas.GetBrush().SetStyle(platform::TBrushStyle::bsClear);
  platform::TRect text{BorderThickness + kInsetX, BorderThickness + kInsetY, GetWidth() - kInsetX - BorderThickness,
                       GetHeight() - kInsetY - BorderThickness};
  using F = platform::TTextFormats;
  canvas.TextRect(text, GetText(), platform::TTextFormat{F::tfWordBreak, F::tfEndEllipsis, F::tfVerticalCenter});
}

void FXCustomTooltip::WndProc(platform::TMessage& Message) {
  if (Message.Msg == WM_NCPAINT) return;  // no frame to paint
  THintWindow::WndProc(Message);
}

void FXLightTooltip::ApplyColor() {
  BackColor = ThemeManager->GetSystemToolTip().GetLightBackGround();
  BorderColor = ThemeManager->GetSystemToolTip().GetLightBackGroundInterior();
}

void FXDarkTooltip::ApplyColor() {
  BackColor = ThemeManager->GetSystemToolTip().GetDarkBackGround();
  BorderColor = ThemeManager->GetSystemToolTip().GetDarkBackGroundInterior();
}

}  // namespace vela
