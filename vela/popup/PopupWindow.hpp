#pragma once
// The window a popup menu shows its items in: borderless, always on top, without a taskbar
// button, layered with a constant alpha and a key colour that makes the rounded corners
// see-through.
#include <cstdint>
#include <functional>

#include "platform/ui/Form.hpp"

namespace vela {

class FXPopupWindow : public platform::TForm {
  PLATFORM_CLASS(FXPopupWindow, TForm)

 public:
  static constexpr platform::TColor KeyColor = 0xFF0083;

  explicit FXPopupWindow(platform::TComponent* AOwner);

  std::uint8_t GetMenuAlpha() const { return FMenuAlpha; }
  void SetMenuAlpha(std::uint8_t Value);

  void WndProc(platform::TMessage& Message) override;
  // The menu it shows describes it (a menu popup and its items).
  void DescribeAccessible(platform::TAccessibleNode& Node) override;

  // The window was activated (Active) or lost the activation to Other (null: to another program).
  std::function<void(bool Active, HWND Other)> OnActivation;
  std::function<void(platform::TAccessibleNode& Node)> OnDescribeAccessible;
  // After the window scaled itself to a new DPI (WM_DPICHANGED).
  std::function<void()> OnDpiChange;

 protected:
  void CreateParams(platform::TCreateParams& Params) override;
  void CreateWnd() override;

 private:
  void ApplyLayer();
  std::uint8_t FMenuAlpha = 255;
};

}  // namespace vela
