#pragma once
// Where a popup window puts its items, apart from painting them: the check and image
// columns, each item's band, where its icon and caption start, and the window's size. The
// painting and the mouse read this; only the text widths need a canvas, and any will do (a
// bitmap's measures as the window's does).
//
//   FXPopupLayout layout = LayoutPopupItems(menu, bitmap.GetCanvas(), windowFont, iconFont);
//   layout.Items[0].Bounds;   // (10, 5, width so far, 40): where the mouse finds item 0
#include <string>
#include <vector>

#include "platform/graphics/Canvas.hpp"
#include "platform/graphics/Font.hpp"
#include "vela/foundation/Types.hpp"

namespace vela {

class FXPopupContainer;

// The geometry every popup window shares, in pixels.
struct FXPopupMetrics {
  static constexpr int ItemHeight = 35;  // one item's band
  static constexpr int Margin = 5;       // above the first item and below the last
  static constexpr int MinWidth = 215;
  static constexpr int Inset = 10;       // the bands and separators keep off the window's sides
  static constexpr int BandInset = 2;    // the hover highlight keeps off the band's top and bottom
  static constexpr int TextLeft = 20;    // the first column (the check box, or the caption)
  static constexpr int Column = 35;      // the check and the image column
  static constexpr int IconSize = 20;    // the check box's and the icon's width
  static constexpr int Gap = 20;         // after the caption, the shortcut and the arrow; before the right edge
};

struct FXPopupItemPlace {
  int Top = 0;             // of the band; of the line for a separator
  bool Shown = false;      // false for hidden items
  int IconLeft = 0;
  int TextLeft = 0;
  int TextWidth = 0;
  int ShortCutWidth = 0;   // 0 when no shortcut is shown
  int SubmenuWidth = 0;    // of the arrow; 0 without sub-items
  TRect Bounds;            // where the mouse finds the item; empty for hidden items and separators
};

struct FXPopupLayout {
  bool CheckColumn = false;
  bool ImageColumn = false;
  std::vector<FXPopupItemPlace> Items;  // one per item of the container, in its order
  int Width = FXPopupMetrics::MinWidth;
  int Height = 0;
};

// The layout of Menu's items in a window whose font is WindowFont; the arrow of a submenu
// takes IconFont. The canvas's font is left changed.
FXPopupLayout LayoutPopupItems(const FXPopupContainer& Menu, platform::TCanvas& Measure,
                               const platform::TFont& WindowFont, const std::wstring& IconFont);

// The glyph that marks an item with sub-items.
inline const wchar_t* const kPopupSubmenuGlyph = L"\uE76C";

// The fonts of the smaller texts of an item, from the window's font.
void SetShortCutFont(platform::TFont& Font, const platform::TFont& WindowFont);
void SetSubmenuGlyphFont(platform::TFont& Font, const platform::TFont& WindowFont, const std::wstring& IconFont);

}  // namespace vela
