/*
 * Computes where the items of a popup menu go and how large its window becomes. LayoutPopupItems
 * first scans the whole list for the columns needed, since one item's check or icon shifts the
 * captions of others, then walks it again from top to bottom. Vertical places are summed at 96 dpi
 * and then scaled, while texts are measured in fonts already at the target DPI.
 */
#include "vela/popup/PopupLayout.hpp"

#include <windows.h>

#include <algorithm>
#include <cmath>

#include "vela/popup/PopupMenu.hpp"

namespace vela {

namespace {

// A designed figure at Dpi, rounded as the platform's ScaleBy rounds.
int Scaled(int Designed, int Dpi) { return ::MulDiv(Designed, Dpi, 96); }

}  // namespace

FXPopupMetrics FXPopupMetrics::ScaledTo(int Dpi) const {
  FXPopupMetrics m;
  // Reads from this and writes to m; a figure left out of this list would keep its 96-dpi default
  // in the result.
  for (int FXPopupMetrics::*figure :
       {&FXPopupMetrics::ItemHeight, &FXPopupMetrics::Margin, &FXPopupMetrics::MinWidth, &FXPopupMetrics::Inset,
        &FXPopupMetrics::BandInset, &FXPopupMetrics::TextLeft, &FXPopupMetrics::Column, &FXPopupMetrics::IconSize,
        &FXPopupMetrics::Gap, &FXPopupMetrics::Line, &FXPopupMetrics::HoverRadius, &FXPopupMetrics::CornerRadius,
        &FXPopupMetrics::SubmenuOverlap, &FXPopupMetrics::SquareStartWidth})
    m.*figure = Scaled(this->*figure, Dpi);
  return m;
}

void SetShortCutFont(platform::TFont& Font, const platform::TFont& WindowFont) {
  Font.Assign(WindowFont);
  // Five sixths of the window's size: 12 gives 10.
  Font.SetSize(static_cast<int>(std::lround(WindowFont.GetSize() * 2.5 / 3)));
}

void SetSubmenuGlyphFont(platform::TFont& Font, const platform::TFont& WindowFont, const std::wstring& IconFont) {
  Font.Assign(WindowFont);
  Font.SetName(IconFont);
  Font.SetSize(static_cast<int>(std::lround(WindowFont.GetSize() * 2.8 / 3)));
}

FXPopupLayout LayoutPopupItems(const FXPopupContainer& Menu, platform::TCanvas& Measure,
                               const platform::TFont& WindowFont, const std::wstring& IconFont, int PixelsPerInch) {
  const FXPopupMetrics designed;
  FXPopupLayout layout;
  layout.PixelsPerInch = PixelsPerInch;
  layout.Metrics = designed.ScaledTo(PixelsPerInch);
  const FXPopupMetrics& m = layout.Metrics;
  // Places are the designed ones scaled, not scaled sizes added up: the window is then the
  // designed height scaled however many items it holds, an item a pixel more or less.
  const auto at = [PixelsPerInch](int Designed) { return Scaled(Designed, PixelsPerInch); };
  const int count = Menu.GetMenuItemCount();
  for (int i = 0; i < count; ++i) {
    const FXPopupItem* item = Menu.GetMenuItem(i);
    // An item with sub-items does not ask for the check column. Hidden items do, as this pass does
    // not look at visibility.
    if (!item->HasSubItems() && (item->GetAutoCheck() || item->GetRadioItem() || item->GetChecked()))
      layout.CheckColumn = true;
    if (item->GetImage()->GetEnabled()) layout.ImageColumn = true;
  }

  layout.Items.resize(static_cast<size_t>(count));
  int y = designed.Margin, widest = m.MinWidth;  // y at 96 dpi
  for (int i = 0; i < count; ++i) {
    const FXPopupItem* item = Menu.GetMenuItem(i);
    FXPopupItemPlace& place = layout.Items[static_cast<size_t>(i)];
    // With plain items at 120 dpi, the first runs from at(5) = 6 to at(40) = 50 and the fourth
    // from 138 to 181: 44 and 43 pixels high, with no gaps between bands.
    place.Top = at(y);
    // A hidden item takes no height: y stays, and its place keeps the defaults apart from Top.
    if (!item->GetVisible()) continue;
    place.Shown = true;
    if (item->GetIsSeparator()) {
      place.Height = m.Line;
      y += designed.Line;
      continue;
    }
    int left = designed.TextLeft;  // at 96 dpi
    if (layout.CheckColumn) left += designed.Column;
    place.IconLeft = at(left);
    // At 96 dpi, an image column alone puts every caption at 55. With both columns, a caption
    // without an icon starts at 55, where other items have their icon, and one with an icon at 90.
    if (item->GetImage()->GetEnabled() || (layout.ImageColumn && !layout.CheckColumn)) left += designed.Column;

    // Set again for each item, as the shortcut or arrow of the one before leaves its own font
    // behind.
    Measure.GetFont().Assign(WindowFont);
    if (item->GetIsDefault()) Measure.GetFont().SetStyle({platform::TFontStyle::fsBold});
    place.TextLeft = at(left);
    place.TextWidth = Measure.TextWidth(item->GetText());
    int x = place.TextLeft + place.TextWidth + m.Gap;

    if (!item->GetShortCut().empty() && !item->HasSubItems()) {
      SetShortCutFont(Measure.GetFont(), WindowFont);
      place.ShortCutWidth = Measure.TextWidth(item->GetShortCut());
      x += place.ShortCutWidth + m.Gap;
    }
    if (item->HasSubItems()) {
      SetSubmenuGlyphFont(Measure.GetFont(), WindowFont, IconFont);
      place.SubmenuWidth = Measure.TextWidth(kPopupSubmenuGlyph);
      x += place.SubmenuWidth + m.Gap;
    }
    // The mouse finds an item up to the widest item so far, not the window's final width.
    widest = std::max(widest, x);
    place.Bounds = TRect{m.Inset, place.Top, widest, at(y + designed.ItemHeight)};
    place.Height = place.Bounds.Bottom - place.Top;
    y += designed.ItemHeight;
  }
  layout.Width = widest;
  // At 96 dpi an empty menu is 10 high and a single plain item makes it 45.
  layout.Height = at(y + designed.Margin);
  return layout;
}

}  // namespace vela
