#include "vela/controls/FocusRing.hpp"

#include "platform/core/ClassBuilder.hpp"
#include "vela/foundation/GDI.hpp"
#include "vela/foundation/GDIColor.hpp"
#include "vela/theme/ThemeManager.hpp"

namespace vela {

PLATFORM_CLASS_INFO(FXFocusRing) {}

FXFocusRing::FXFocusRing(platform::TComponent* AOwner) : TCustomControl(AOwner) {
  SetControlStyle(GetControlStyle() + platform::TControlStyleFlag::csOpaque);
  SetTabStop(false);
  SetVisible(false);
}

void FXFocusRing::CreateParams(platform::TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.ClassName = L"VelaFocusRing";
  Params.Style |= WS_DISABLED;  // never takes the focus from its control
}

void FXFocusRing::CreateWnd() {
  TCustomControl::CreateWnd();
  ShapeWindow();
}

void FXFocusRing::Resize() {
  TCustomControl::Resize();
  ShapeWindow();
}

void FXFocusRing::ShapeWindow() {
  if (!HandleAllocated()) return;
  // The band between the outer edge and the focus rectangle; the system owns the region.
  const int w = GetWidth(), h = GetHeight();
  HRGN band = ::CreateRectRgn(0, 0, w, h);
  HRGN inside = ::CreateRectRgn(kMargin, kMargin, w - kMargin, h - kMargin);
  ::CombineRgn(band, band, inside, RGN_DIFF);
  ::DeleteObject(inside);
  ::SetWindowRgn(GetHandle(), band, TRUE);
}

void FXFocusRing::Place(platform::TWinControl* Parent, const TRect& Rect, int Roundness, TColor Background) {
  const bool recolour = Roundness != FRoundness || Background != FBackground;
  FRoundness = Roundness;
  FBackground = Background;
  if (GetParent() != Parent) SetParent(Parent);
  SetBounds(Rect.Left - kMargin, Rect.Top - kMargin, Rect.Width() + 2 * kMargin, Rect.Height() + 2 * kMargin);
  if (!GetVisible()) SetVisible(true);
  BringToFront();
  if (recolour) Invalidate();
}

void FXFocusRing::Conceal() {
  if (GetVisible()) SetVisible(false);
}

void FXFocusRing::Paint() {
  platform::TCanvas& canvas = GetCanvas();
  canvas.GetBrush().SetStyle(platform::TBrushStyle::bsSolid);
  canvas.GetBrush().SetColor(FBackground);
  canvas.FillRect(TRect{0, 0, GetWidth(), GetHeight()});
  // Each stroke centred on its band: the outer in the theme's text colour (dark on a light
  // page), the inner in its primary colour (white on a light page), which keeps the ring
  // visible on a control of any colour.
  const int w = GetWidth(), h = GetHeight();
  const int outerRound = FRoundness > 0 ? FRoundness + 2 * (kMargin - 1) : 0;
  const int innerRound = FRoundness > 0 ? FRoundness + 2 * kInnerWidth : 0;
  auto outer = MakeGDIPen(MakeGDIColor(ThemeManager->SystemColor->GetForeGround(), 255), kOuterWidth);
  GDIRoundRect(canvas, MakeRoundedRect(TRect{1, 1, w - 1, h - 1}, outerRound), nullptr, outer.get(), false);
  auto inner = MakeGDIPen(MakeGDIColor(ThemeManager->GetThemePrimaryColor(), 255), kInnerWidth);
  GDIRoundRect(canvas, MakeRoundedRect(TRect{kMargin - 1, kMargin - 1, w - kMargin, h - kMargin}, innerRound), nullptr,
               inner.get(), false);
}

void FXFocusRing::WndProc(platform::TMessage& Message) {
  if (Message.Msg == WM_NCHITTEST) {
    Message.Result = HTTRANSPARENT;
    return;
  }
  TCustomControl::WndProc(Message);
}

void FXFocusRing::DescribeAccessible(platform::TAccessibleNode& Node) {
  TCustomControl::DescribeAccessible(Node);
  Node.Hidden = true;
}

}  // namespace vela
