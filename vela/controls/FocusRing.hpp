#pragma once
// Fluent's keyboard focus stroke: a 2-pixel outer stroke and a 1-pixel inner one, in the
// 3 pixels around a control's focus rectangle. The stroke lies outside the control's window,
// so it is a window of its own beside the control, shaped to the stroke's band: it covers
// nothing of the control, and the pointer goes through it to what lies beneath.
#include "platform/ui/CustomControl.hpp"
#include "vela/foundation/Types.hpp"

namespace vela {

class FXFocusRing : public platform::TCustomControl {
  PLATFORM_CLASS(FXFocusRing, TCustomControl)

 public:
  static constexpr int kMargin = 3;      // the band outside the focus rectangle
  static constexpr int kOuterWidth = 2;  // the outer stroke, in the foreground colour
  static constexpr int kInnerWidth = 1;  // the inner one, in the theme's primary colour

  explicit FXFocusRing(platform::TComponent* AOwner);
  // Shows the ring around Rect (in Parent's client coordinates), whose corners are rounded by
  // Roundness (as MakeRoundedRect takes it; 0 for square ones), over Background, the colour
  // around the control; in front of the control's siblings.
  void Place(platform::TWinControl* Parent, const TRect& Rect, int Roundness, TColor Background);
  void Conceal();
  // A window of the program's own, and no object for screen readers: the control has the focus.
  void DescribeAccessible(platform::TAccessibleNode& Node) override;
  void WndProc(platform::TMessage& Message) override;

 protected:
  void CreateParams(platform::TCreateParams& Params) override;
  void CreateWnd() override;
  void Resize() override;
  void Paint() override;

 private:
  void ShapeWindow();
  int FRoundness = 0;
  TColor FBackground = 0;
};

}  // namespace vela
