#pragma once
// Where a popup window puts its items, apart from painting them: the check and image
// columns, each item's band, where its icon and caption start, and the window's size. The
// painting and the mouse read this; only the text widths need a canvas, and any will do (a
// bitmap's measures as the window's does).
//
//   FXPopupLayout layout = LayoutPopupItems(menu, bitmap.GetCanvas(), windowFont, iconFont);
//   layout.Items[0].Bounds;   // (10, 5, width so far, 40): where the mouse finds item 0
//   LayoutPopupItems(menu, canvas, fontAt144, iconFont, 144).Height;  // the 96-dpi height * 1.5
#include <string>
#include <vector>

#include "platform/graphics/Canvas.hpp"
#include "platform/graphics/Font.hpp"
#include "vela/foundation/Types.hpp"

namespace vela {

class FXPopupContainer;

// The geometry every popup window shares, in pixels at 96 dpi, as designed.
struct FXPopupMetrics {
  int ItemHeight = 35;        // one item's band
  int Margin = 5;             // above the first item and below the last
  int MinWidth = 215;
  int Inset = 10;             // the bands and separators keep off the window's sides
  int BandInset = 2;          // the hover highlight keeps off the band's top and bottom
  int TextLeft = 20;          // the first column (the check box, or the caption)
  int Column = 35;            // the check and the image column
  int IconSize = 20;          // the check box's and the icon's width
  int Gap = 20;               // after the caption, the shortcut and the arrow; before the right edge
  int Line = 1;               // a separator's height, the outline's width
  int HoverRadius = 15;       // of the hover highlight's corners
  int CornerRadius = 29;      // of the window's corners
  int SubmenuOverlap = 10;    // a submenu's window covers its parent's right edge by this
  int SquareStartWidth = 50;  // the square opening's width as it starts

  // Every figure at Dpi, scaled from 96 dpi as forms scale.
  FXPopupMetrics ScaledTo(int Dpi) const;
};

struct FXPopupItemPlace {
  int Top = 0;             // of the band; of the line for a separator
  int Height = 0;          // of the band; of the line for a separator
  bool Shown = false;      // false for hidden items
  int IconLeft = 0;
  int TextLeft = 0;
  int TextWidth = 0;
  int ShortCutWidth = 0;   // 0 when no shortcut is shown
  int SubmenuWidth = 0;    // of the arrow; 0 without sub-items
  TRect Bounds;            // where the mouse finds the item; empty for hidden items and separators
};

struct FXPopupLayout {
  int PixelsPerInch = 96;
  FXPopupMetrics Metrics;  // at PixelsPerInch: what the painting takes its sizes from
  bool CheckColumn = false;
  bool ImageColumn = false;
  std::vector<FXPopupItemPlace> Items;  // one per item of the container, in its order
  int Width = FXPopupMetrics{}.MinWidth;
  int Height = 0;
};

// The layout of Menu's items at PixelsPerInch in a window whose font is WindowFont (at that
// DPI already); the arrow of a submenu takes IconFont. The canvas's font is left changed.
FXPopupLayout LayoutPopupItems(const FXPopupContainer& Menu, platform::TCanvas& Measure,
                               const platform::TFont& WindowFont, const std::wstring& IconFont,
                               int PixelsPerInch = 96);

// The glyph that marks an item with sub-items.
inline const wchar_t* const kPopupSubmenuGlyph = L"\uE76C";

// The fonts of the smaller texts of an item, from the window's font.
void SetShortCutFont(platform::TFont& Font, const platform::TFont& WindowFont);
void SetSubmenuGlyphFont(platform::TFont& Font, const platform::TFont& WindowFont, const std::wstring& IconFont);

}  // namespace vela
