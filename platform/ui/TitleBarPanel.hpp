#pragma once
// The title-bar panel: the control a form's custom title bar hosts at the top of the form.
// It paints the caption area in the title bar's colour slots (active or inactive), the
// form's caption and the caption buttons the form's border icons ask for, with hover and
// pressed looks, and lets the rest of its area drag the form.
#include "platform/ui/CustomControl.hpp"

namespace platform {

class TTitleBar;

class TCustomTitleBarPanel : public TCustomControl {
  PLATFORM_CLASS(TCustomTitleBarPanel, TCustomControl)

 public:
  explicit TCustomTitleBarPanel(TComponent* AOwner);
  void WndProc(TMessage& Message) override;
  // The title bar with its caption buttons (push buttons whose default action presses them);
  // an empty title-bar strip is left out.
  void DescribeAccessible(TAccessibleNode& Node) override;

  enum class TButton { None, Minimize, Maximize, Close };
  // The caption buttons from right to left, with their rectangles.
  std::vector<std::pair<TButton, TRect>> ButtonRects() const;
  // A caption button's width and its glyph's size at 96 dpi; both scale with the form's DPI.
  static constexpr int kButtonWidth = 46;
  static constexpr int kGlyphSize = 10;
  int ButtonWidth() const;
  int GlyphSize() const;
  // The close button's hover and pressed backgrounds, as Windows 11 draws them in both themes,
  // under a white glyph.
  static constexpr TColor kCloseHoverColor = 0x1C2BC4;    // #C42B1C
  static constexpr TColor kClosePressedColor = 0x3140C8;  // #C84031

 protected:
  // A window class of its own, so that other programs (and tests) can tell the title bar.
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseLeave() override;

 private:
  TTitleBar* Bar() const;
  TButton ButtonAt(int X, int Y) const;
  // What a click on the caption button does (the close box closes the form).
  void Press(TButton Which);
  int Dpi() const;
  void PaintGlyph(TButton Button, const TRect& Rect, TColor Fore, TColor Back);
  TButton FHot = TButton::None;
  TButton FPressed = TButton::None;
};

class TTitleBarPanel : public TCustomTitleBarPanel {
  PLATFORM_CLASS(TTitleBarPanel, TCustomTitleBarPanel)

 public:
  explicit TTitleBarPanel(TComponent* AOwner) : TCustomTitleBarPanel(AOwner) {}
};

}  // namespace platform
