/*
 * Draws a bevelled container and shrinks the client area offered to its children by the same
 * bevels. GetClientRect and Paint each derive the inset from the bevel fields on their own, so a
 * change to one needs the matching change in the other. The macro-made setters skip an equal
 * value, then store the new one, lay the children out again and ask for a repaint, which keeps
 * layout and picture in step.
 */
#include "platform/ui/Panel.hpp"

#include "platform/core/ClassBuilder.hpp"

namespace platform {

PLATFORM_CLASS_INFO(TCustomPanel) {
  c.Property(L"BevelInner", &TCustomPanel::GetBevelInner, &TCustomPanel::SetBevelInner, TPanelBevel::bvNone);
  c.Property(L"BevelOuter", &TCustomPanel::GetBevelOuter, &TCustomPanel::SetBevelOuter, TPanelBevel::bvRaised);
  c.Property(L"BevelWidth", &TCustomPanel::GetBevelWidth, &TCustomPanel::SetBevelWidth, 1);
  c.Property(L"BevelKind", &TCustomPanel::GetBevelKind, &TCustomPanel::SetBevelKind, TBevelKind::bkNone);
  c.Property(L"ShowCaption", &TCustomPanel::GetShowCaption, &TCustomPanel::SetShowCaption, true);
  c.Property(L"Alignment", &TCustomPanel::GetAlignment, &TCustomPanel::SetAlignment, TAlignment::taCenter);
  c.Property(L"FullRepaint", &TCustomPanel::GetFullRepaint, &TCustomPanel::SetFullRepaint, true);
  c.Property(L"ParentBackground", &TCustomPanel::GetParentBackground, &TCustomPanel::SetParentBackground, true);
}
PLATFORM_CLASS_INFO(TPanel) {}

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 185, 41);
  SetControlStyle(GetControlStyle() + TControlStyleFlag::csAcceptsControls + TControlStyleFlag::csParentBackground);
}

namespace {
int BevelPixels(TPanelBevel b, int width) { return b == TPanelBevel::bvNone ? 0 : width; }

// Each pass draws a ring one pixel thick and shrinks r by one, so on return r is the area inside
// the frame. The last line runs to Left - 1 because LineTo leaves out its end point; the
// bottom-left pixel thus ends in the bottomRight colour.
void Frame3D(TCanvas& c, TRect& r, TColor topLeft, TColor bottomRight, int width) {
  for (int i = 0; i < width; ++i) {
    c.GetPen().SetColor(topLeft);
    c.MoveTo(r.Left, r.Bottom - 1);
    c.LineTo(r.Left, r.Top);
    c.LineTo(r.Right - 1, r.Top);
    c.GetPen().SetColor(bottomRight);
    c.LineTo(r.Right - 1, r.Bottom - 1);
    c.LineTo(r.Left - 1, r.Bottom - 1);
    r.Inflate(-1);
  }
}
}  // namespace

TRect TCustomPanel::GetClientRect() const {
  TRect r = TCustomControl::GetClientRect();
  // Each bevel other than bvNone takes the full width, bvSpace included. With the default raised
  // outer bevel of width 1 a 185 by 41 rectangle becomes 183 by 39; with both bevels set and width
  // 2 the inset is 4, leaving 177 by 33.
  const int inset = BevelPixels(FBevelOuter, FBevelWidth) + BevelPixels(FBevelInner, FBevelWidth);
  r.Inflate(-inset);
  return r;
}

void TCustomPanel::Paint() {
  TCanvas& c = GetCanvas();
  TRect r{0, 0, GetWidth(), GetHeight()};
  if (!GetParentBackground()) {
    c.GetBrush().SetColor(GetColor());
    c.FillRect(r);
  }
  // Works on r by reference: the outer bevel must run first, since the inner one and then the
  // caption use what it leaves. A lowered bevel is the raised one with its two colours swapped.
  auto bevel = [&](TPanelBevel b) {
    if (b == TPanelBevel::bvNone) return;
    if (b == TPanelBevel::bvSpace) return r.Inflate(-FBevelWidth);
    const bool raised = b == TPanelBevel::bvRaised;
    Frame3D(c, r, raised ? clBtnHighlight : clBtnShadow, raised ? clBtnShadow : clBtnHighlight, FBevelWidth);
  };
  bevel(FBevelOuter);
  bevel(FBevelInner);
  if (FShowCaption && !GetCaption().empty()) {
    TTextFormat f{TTextFormats::tfSingleLine, TTextFormats::tfVerticalCenter};
    if (FAlignment == TAlignment::taCenter) f.Include(TTextFormats::tfCenter);
    if (FAlignment == TAlignment::taRightJustify) f.Include(TTextFormats::tfRight);
    // A clear brush keeps the text from filling a box over the background already painted.
    c.GetBrush().SetStyle(TBrushStyle::bsClear);
    c.SetFont(*GetFont());
    c.TextRect(r, GetCaption(), f);
  }
}

void TCustomPanel::Resize() {
  // Bevels and a centred caption move with the size: without a full repaint only the
  // uncovered parts would be drawn.
  if (FFullRepaint) Invalidate();
  TCustomControl::Resize();
}

#define PANEL_SETTER(Name, Field, Type)        \
  void TCustomPanel::Set##Name(Type Value) {   \
    if (Value == Field) return;                \
    Field = Value;                             \
    Realign();                                 \
    Invalidate();                              \
  }
PANEL_SETTER(BevelInner, FBevelInner, TPanelBevel)
PANEL_SETTER(BevelOuter, FBevelOuter, TPanelBevel)
PANEL_SETTER(BevelWidth, FBevelWidth, int)
PANEL_SETTER(BevelKind, FBevelKind, TBevelKind)
PANEL_SETTER(ShowCaption, FShowCaption, bool)
PANEL_SETTER(Alignment, FAlignment, TAlignment)
#undef PANEL_SETTER

}  // namespace platform
