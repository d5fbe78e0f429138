/*
 * Draws a caption on a graphic control and, with AutoSize on, fits the bounds to it. DoDrawText
 * both measures and draws, so sizing, vertical layout and painting share the same format flags.
 * AdjustBounds measures again when the caption, font, wrapping or accelerator handling changes,
 * but holds off while the label is being read or loaded; Loaded then catches up. The label can
 * also pass the focus to a linked control when its accelerator key is pressed.
 */
#include "platform/ui/Label.hpp"

#include "platform/ui/Accelerator.hpp"
#include "platform/graphics/Bitmap.hpp"
#include "platform/ui/WinControl.hpp"
#include "platform/core/ClassBuilder.hpp"

namespace platform {

PLATFORM_CLASS_INFO(TCustomLabel) {
  c.Property(L"AutoSize", &TCustomLabel::GetAutoSize, &TCustomLabel::SetAutoSize, true);
  c.Property(L"WordWrap", &TCustomLabel::GetWordWrap, &TCustomLabel::SetWordWrap, false);
  c.Property(L"Alignment", &TCustomLabel::GetAlignment, &TCustomLabel::SetAlignment, TAlignment::taLeftJustify);
  c.Property(L"Layout", &TCustomLabel::GetLayout, &TCustomLabel::SetLayout, TTextLayout::tlTop);
  c.Property(L"Transparent", &TCustomLabel::GetTransparent, &TCustomLabel::SetTransparent, false);
  c.Property(L"ShowAccelChar", &TCustomLabel::GetShowAccelChar, &TCustomLabel::SetShowAccelChar, true);
  c.Property(L"FocusControl", &TCustomLabel::GetFocusControl, &TCustomLabel::SetFocusControl);
}
PLATFORM_CLASS_INFO(TLabel) {}

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetBounds(0, 0, 65, 17);
  SetControlStyle(GetControlStyle() + TControlStyleFlag::csReplicatable);
}

void TCustomLabel::DoDrawText(TCanvas& Canvas, TRect& Rect, bool CalcRect) {
  TTextFormat f;
  if (CalcRect) f.Include(TTextFormats::tfCalcRect);
  if (FWordWrap) f.Include(TTextFormats::tfWordBreak);
  else f.Include(TTextFormats::tfSingleLine);
  // Without tfNoPrefix an ampersand marks the accelerator and is not drawn itself.
  if (!FShowAccelChar) f.Include(TTextFormats::tfNoPrefix);
  if (FAlignment == TAlignment::taCenter) f.Include(TTextFormats::tfCenter);
  if (FAlignment == TAlignment::taRightJustify) f.Include(TTextFormats::tfRight);
  // An empty caption still measures one line, so an auto-sized label keeps its height.
  const std::wstring text = GetCaption().empty() && CalcRect ? L" " : GetCaption();
  Canvas.SetFont(*GetFont());
  // A clear brush keeps the text from painting a background, which a transparent label relies on.
  Canvas.GetBrush().SetStyle(TBrushStyle::bsClear);
  Canvas.TextRect(Rect, text, f);
}

void TCustomLabel::Paint() {
  TCanvas& c = GetCanvas();
  const TRect client = GetClientRect();
  if (!FTransparent) {
    c.GetBrush().SetColor(GetColor());
    c.FillRect(client);
  }
  TRect r = client;
  // The text is measured first and its top moved down by the spare height. In a client area 40
  // high, text 16 high leaves 24: centred it starts at 12, at the bottom at 24.
  if (FLayout != TTextLayout::tlTop) {
    TRect calc = client;
    DoDrawText(c, calc, true);
    const int offset = client.Height() - calc.Height();
    r.Top += FLayout == TTextLayout::tlCenter ? offset / 2 : offset;
  }
  DoDrawText(c, r, false);
}

void TCustomLabel::AdjustBounds() {
  if (!FAutoSize || IsReading() || IsLoading()) return;
  // Measured on a scratch surface: the label may not be on a window yet.
  TBitmap scratch(1, 1);
  // A wrapped label keeps its width and only its height follows the text; a single line starts
  // from width 0 and takes whatever the text needs.
  TRect r{0, 0, FWordWrap ? GetWidth() : 0, 0};
  DoDrawText(scratch.GetCanvas(), r, true);
  int left = GetLeft();
  // Keeps the right edge in place: a label at 10 and 65 wide whose text needs 40 moves to 35, so
  // it still ends at 75.
  if (FAlignment == TAlignment::taRightJustify && !FWordWrap) left += GetWidth() - r.Width();
  SetBounds(left, GetTop(), FWordWrap ? GetWidth() : r.Width(), r.Height());
}

// Switching it off leaves the bounds as they are, because AdjustBounds then returns at once.
void TCustomLabel::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  AdjustBounds();
}

void TCustomLabel::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  // Alignment does not change the measured size, so a repaint is enough.
  FAlignment = Value;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  Invalidate();
}

void TCustomLabel::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
  if (Value == FShowAccelChar) return;
  FShowAccelChar = Value;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* Value) {
  if (Value == FFocusControl) return;
  // The old control's notification is dropped before the new one is requested, so the label is
  // registered only with the control it points to.
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = Value;
  if (FFocusControl) FFocusControl->FreeNotification(this);
}

// Clears the link when the focus control is removed; otherwise DialogChar would call into a freed
// object.
void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == static_cast<TComponent*>(FFocusControl)) FFocusControl = nullptr;
}

// Returns true only when the focus was passed on; a label with no linked control, another key or a
// control that cannot take the focus leaves the key unhandled.
bool TCustomLabel::DialogChar(wchar_t Key) {
  if (!FFocusControl || !FShowAccelChar || !IsAccel(Key, GetCaption()) || !FFocusControl->CanFocus()) return false;
  FFocusControl->SetFocus();
  return true;
}

void TCustomLabel::DescribeAccessible(TAccessibleNode& Node) {
  Node.Role = ROLE_SYSTEM_STATICTEXT;
  Node.State |= STATE_SYSTEM_READONLY;
  Node.Name = FShowAccelChar ? StripAccel(GetCaption()) : GetCaption();
  // An empty label only paints (a footer strip): nothing to read.
  Node.Hidden = Node.Name.empty();
  // Its accelerator moves the focus to the control it names.
  if (FShowAccelChar && FFocusControl) Node.KeyboardShortcut = AccelShortcut(GetCaption());
}

void TCustomLabel::TextChanged() {
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::FontChanged() {
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::Loaded() {
  // The inherited call comes first, since AdjustBounds does nothing for as long as IsLoading
  // holds.
  TGraphicControl::Loaded();
  AdjustBounds();
}

}  // namespace platform
