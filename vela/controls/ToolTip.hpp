#pragma once
// The Fluent tooltips: the framework's hint window in the theme's tooltip colours, a
// rounded border and no frame. Forms pick the light or the dark class on every theme update.
#include <cstdint>

#include "platform/ui/HintWindow.hpp"
#include "vela/foundation/Types.hpp"

namespace vela {

class FXCustomTooltip : public platform::THintWindow {
  PLATFORM_CLASS(FXCustomTooltip, THintWindow)

 public:
  explicit FXCustomTooltip(platform::TComponent* AOwner);
  platform::TRect CalcHintRect(int MaxWidth, const std::wstring& Hint, void* Data) override;
  void WndProc(platform::TMessage& Message) override;

  bool ShowShadow = true;
  std::uint8_t BorderThickness = 2;
  TColor BorderColor = 0;
  TColor BackColor = 0;

 protected:
  void CreateParams(platform::TCreateParams& Params) override;
  void Paint() override;
};

class FXLightTooltip : public FXCustomTooltip {
  PLATFORM_CLASS(FXLightTooltip, FXCustomTooltip)

 public:
  explicit FXLightTooltip(platform::TComponent* AOwner) : FXCustomTooltip(AOwner) { ApplyColor(); }
  void ApplyColor();
};

class FXDarkTooltip : public FXCustomTooltip {
  PLATFORM_CLASS(FXDarkTooltip, FXCustomTooltip)

 public:
  explicit FXDarkTooltip(platform::TComponent* AOwner) : FXCustomTooltip(AOwner) { ApplyColor(); }
  void ApplyColor();
};

}  // namespace vela
