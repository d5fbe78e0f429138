#include "vela/popup/PopupLayout.hpp"

#include <algorithm>
#include <cmath>

#include "vela/popup/PopupMenu.hpp"

namespace vela {

void SetShortCutFont(platform::TFont& Font, const platform::TFont& WindowFont) {
  Font.Assign(WindowFont);
  Font.SetSize(static_cast<int>(std::lround(WindowFont.GetSize() * 2.5 / 3)));
}

void SetSubmenuGlyphFont(platform::TFont& Font, const platform::TFont& WindowFont, const std::wstring& IconFont) {
  Font.Assign(WindowFont);
  Font.SetName(IconFont);
  Font.SetSize(static_cast<int>(std::lround(WindowFont.GetSize() * 2.8 / 3)));
}

FXPopupLayout LayoutPopupItems(const FXPopupContainer& Menu, platform::TCanvas& Measure,
                               const platform::TFont& WindowFont, const std::wstring& IconFont) {
  using M = FXPopupMetrics;
  FXPopupLayout layout;
  const int count = Menu.GetMenuItemCount();
  for (int i = 0; i < count; ++i) {
    const FXPopupItem* item = Menu.GetMenuItem(i);
    if (!item->HasSubItems() && (item->GetAutoCheck() || item->GetRadioItem() || item->GetChecked()))
      layout.CheckColumn = true;
    if (item->GetImage()->GetEnabled()) layout.ImageColumn = true;
  }

  layout.Items.resize(static_cast<size_t>(count));
  int y = M::Margin, widest = M::MinWidth;
  for (int i = 0; i < count; ++i) {
    const FXPopupItem* item = Menu.GetMenuItem(i);
    FXPopupItemPlace& place = layout.Items[static_cast<size_t>(i)];
    place.Top = y;
    if (!item->GetVisible()) continue;
    place.Shown = true;
    if (item->GetIsSeparator()) {
      y += 1;
      continue;
    }
    int x = M::TextLeft;
    if (layout.CheckColumn) x += M::Column;
    place.IconLeft = x;
    if (item->GetImage()->GetEnabled() || (layout.ImageColumn && !layout.CheckColumn)) x += M::Column;

    Measure.GetFont().Assign(WindowFont);
    if (item->GetIsDefault()) Measure.GetFont().SetStyle({platform::TFontStyle::fsBold});
    place.TextLeft = x;
    place.TextWidth = Measure.TextWidth(item->GetText());
    x += place.TextWidth + M::Gap;

    if (!item->GetShortCut().empty() && !item->HasSubItems()) {
      SetShortCutFont(Measure.GetFont(), WindowFont);
      place.ShortCutWidth = Measure.TextWidth(item->GetShortCut());
      x += place.ShortCutWidth + M::Gap;
    }
    if (item->HasSubItems()) {
      SetSubmenuGlyphFont(Measure.GetFont(), WindowFont, IconFont);
      place.SubmenuWidth = Measure.TextWidth(kPopupSubmenuGlyph);
      x += place.SubmenuWidth + M::Gap;
    }
    // The mouse finds an item up to the widest item so far, not the window's final width.
    widest = std::max(widest, x);
    place.Bounds = TRect{M::Inset, y, widest, y + M::ItemHeight};
    y += M::ItemHeight;
  }
  layout.Width = widest;
  layout.Height = y + M::Margin;
  return layout;
}

}  // namespace vela
