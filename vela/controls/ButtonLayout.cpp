/*
 * Turns a button's bounds, settings and measured text size into the rectangles it draws in, using
 * nothing but its arguments. LayOutButton insets the caption first, then cuts the drop-down
 * indicator off its right end, and only then places text and image in what remains. With an image,
 * one of two helpers sets the pair in a row or a column and adds alignment flags to the word-wrap
 * flag already chosen.
 */
#include "vela/controls/ButtonLayout.hpp"

#include <cmath>

namespace vela {
namespace {

// Under the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double Value) { return static_cast<int>(std::lrint(Value)); }

FXTextFlag HorizontalFlag(FXLayout Layout) {
  switch (Layout) {
    case FXLayout::Beginning: return FXTextFlag::Left;
    case FXLayout::Ending: return FXTextFlag::Right;
    default: return FXTextFlag::Center;
  }
}

// The image beside the text, left or right of it, the pair placed by the horizontal layout.
void BesideTheText(const TButtonLayoutInput& In, int S, TButtonLayout& L) {
  const TRect& caption = L.Caption;
  const int CW = caption.Width(), CH = caption.Height();
  int TW = In.TextWidth;
  L.TextFlags.Include(FXTextFlag::Left);
  int X;
  // Text too wide for the room beside the image starts at the caption's left and is cut to CW - S.
  // Otherwise, with a caption from 0 to 100, S 20, TW 40 and Center, X is 20: a left image spans
  // 20 to 40 and the text 45 to 85.
  if (CW - S < TW) {
    X = caption.Left;
    TW = CW - S;
  } else if (In.Horizontal == FXLayout::Beginning) {
    X = caption.Left;
  } else if (In.Horizontal == FXLayout::Center) {
    X = caption.Left + RoundHalfEven((CW - TW - S) / 2.0);
  } else {
    X = caption.Left + CW - TW - S;
  }
  L.Image = L.Text = caption;
  if (In.ImageLayout == FXDrawLayout::Left) {
    L.Image.Left = X;
    L.Text.Left = X + S + 5;
  } else {
    L.Text.Left = X;
    L.Image.Left = X + TW + 5;
  }
  L.Image.Right = L.Image.Left + S;
  L.Text.Right = L.Text.Left + TW;
  L.Image.Bottom = L.Image.Top + S;
  switch (In.Vertical) {
    case FXLayout::Beginning:
      L.TextFlags.Include(FXTextFlag::Top);
      break;
    case FXLayout::Center:
      L.TextFlags.Include(FXTextFlag::VerticalCenter);
      L.Image.Offset(0, (CH - S) / 2);
      break;
    case FXLayout::Ending:
      L.TextFlags.Include(FXTextFlag::Bottom);
      L.Image.Offset(0, CH - S);
      break;
  }
}

// The image above or below the text, the pair placed by the vertical layout.
void AboveOrBelowTheText(const TButtonLayoutInput& In, int S, TButtonLayout& L) {
  const TRect& caption = L.Caption;
  const int CW = caption.Width(), CH = caption.Height();
  const int N = In.TextWidth != 0 ? (CH - S) / In.TextWidth : 0;
  int TT = In.TextHeight * N;
  int Y;
  if (CH - S < TT) {
    Y = caption.Top;
    TT = CH - S;
  } else if (In.Vertical == FXLayout::Beginning) {
    Y = caption.Top;
  } else if (In.Vertical == FXLayout::Center) {
    Y = caption.Top + (CH - (TT + S)) / 2;
  } else {
    Y = caption.Top + CH - TT - S;
  }
  L.Image = L.Text = caption;
  if (In.ImageLayout == FXDrawLayout::Top) {
    L.TextFlags.Include(FXTextFlag::Top);
    L.Image.Top = Y;
    L.Text.Top = Y + S + 5;
  } else {
    L.TextFlags.Include(FXTextFlag::Bottom);
    L.Text.Top = Y;
    L.Image.Top = Y + TT + 5;
  }
  L.Image.Bottom = L.Image.Top + S;
  L.Text.Bottom = L.Text.Top + TT;
  L.Image.Right = L.Image.Left + S;
  // Only the image moves sideways; the text keeps the caption's full width and is aligned by its
  // flag.
  switch (In.Horizontal) {
    case FXLayout::Beginning:
      L.TextFlags.Include(FXTextFlag::Left);
      break;
    case FXLayout::Center:
      L.TextFlags.Include(FXTextFlag::Center);
      L.Image.Offset((CW - S) / 2, 0);
      break;
    case FXLayout::Ending:
      L.TextFlags.Include(FXTextFlag::Right);
      L.Image.Offset(CW - S, 0);
      break;
  }
}

}  // namespace

TButtonLayout LayOutButton(const TButtonLayoutInput& In) {
  TButtonLayout L;
  L.Draw = In.Bounds;
  // A stroke of 3.0 without margin gives 3 + 0 + 5 = 8, so bounds 0, 0, 100, 40 leave a caption of
  // 8, 8, 92, 32.
  const int inset = RoundHalfEven(In.LineWidth) + In.Margin + 5;
  L.Caption = TRect{L.Draw.Left + inset, L.Draw.Top + inset, L.Draw.Right - inset, L.Draw.Bottom - inset};
  if (In.Dropdown) {
    // The indicator is at least 30 wide: with a caption ending at 92 and text 20 high it spans 62
    // to 92, and the caption then ends at 57.
    const int W = In.TextHeight <= 30 ? 30 : In.TextHeight;
    L.Indicator = L.Caption;
    L.Indicator.Left = L.Caption.Right - W;
    L.Caption.Right = L.Indicator.Left - 5;
  }
  if (!In.ImageEnabled) {
    L.Text = L.Caption;
    L.TextFlags = FXTextFlags{FXTextFlag::WordWrap, FXTextFlag::VerticalCenter, HorizontalFlag(In.Horizontal)};
    return L;
  }
  L.TextFlags = In.WordWrap ? FXTextFlags{FXTextFlag::WordWrap} : FXTextFlags{};
  const int S = RoundHalfEven(In.TextHeight * In.ImageScale);
  if (In.ImageLayout == FXDrawLayout::Left || In.ImageLayout == FXDrawLayout::Right) BesideTheText(In, S, L);
  else AboveOrBelowTheText(In, S, L);
  return L;
}

}  // namespace vela
