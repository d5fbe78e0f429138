// The popup menu's layout without a window: item bands and separators down the window (at
// another DPI the designed places scaled), hidden items taking no room, the check and image columns moving the caption, the shortcut
// and the submenu arrow widening the window, and the bounds the mouse finds, which reach the
// widest item so far. Texts are measured on a bitmap, as the window's buffer measures them.
#include "vela/popup/PopupLayout.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/Bitmap.hpp"
#include "tests/support/PopupItems.hpp"
#include "vela/popup/PopupMenu.hpp"
#include "vela/theme/ThemeManager.hpp"

namespace vela {
namespace {

constexpr FXPopupMetrics M;  // as designed, at 96 dpi
using testing_support::AddItem;

class PopupLayout : public testing::Test {
 protected:
  PopupLayout() : measure_(1, 1) {
    font_.SetName(ThemeManager->GetFormFont());
    font_.SetHeight(ThemeManager->GetFormFontHeight());
  }
  FXPopupLayout Layout(const FXPopupContainer& Menu) {
    return LayoutPopupItems(Menu, measure_.GetCanvas(), font_, ThemeManager->GetIconFont());
  }
  int TextWidth(const std::wstring& Text, bool Bold = false) {
    measure_.GetCanvas().GetFont().Assign(font_);
    if (Bold) measure_.GetCanvas().GetFont().SetStyle({platform::TFontStyle::fsBold});
    return measure_.GetCanvas().TextWidth(Text);
  }

  platform::TBitmap measure_;
  platform::TFont font_;
};

TEST_F(PopupLayout, BandsSeparatorsAndHiddenItemsGoDownTheWindow) {
  FXPopupMenu menu(nullptr);
  AddItem(menu, L"Open");
  AddItem(menu, L"-");
  AddItem(menu, L"Hidden")->SetVisible(false);
  AddItem(menu, L"Close");
  const struct {
    bool shown;
    int top;
    TRect bounds;
  } expected[] = {
      // a band below the margin
      {true, M.Margin, {M.Inset, M.Margin, M.MinWidth, M.Margin + M.ItemHeight}},
      {true, M.Margin + M.ItemHeight, {}},       // a separator: a line of 1, no bounds
      {false, M.Margin + M.ItemHeight + 1, {}},  // hidden: no room
      {true, M.Margin + M.ItemHeight + 1, {M.Inset, M.Margin + M.ItemHeight + 1, M.MinWidth, M.Margin + 2 * M.ItemHeight + 1}},
  };
  // At 96 dpi as designed; at another DPI each place is the designed one scaled.
  for (const int dpi : {96, 120, 144, 192}) {
    SCOPED_TRACE(testing::Message() << dpi << " dpi");
    const auto at = [dpi](int Designed) { return ::MulDiv(Designed, dpi, 96); };
    font_.SetHeight(at(ThemeManager->GetFormFontHeight()));
    const FXPopupLayout layout = LayoutPopupItems(menu, measure_.GetCanvas(), font_, ThemeManager->GetIconFont(), dpi);
    ASSERT_EQ(layout.Items.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      const TRect& b = expected[i].bounds;
      EXPECT_EQ(layout.Items[i].Shown, expected[i].shown) << i;
      EXPECT_EQ(layout.Items[i].Top, at(expected[i].top)) << i;
      EXPECT_EQ(layout.Items[i].Bounds, (TRect{at(b.Left), at(b.Top), at(b.Right), at(b.Bottom)})) << i;
    }
    EXPECT_EQ(layout.Items[1].Height, at(1));  // the separator's line
    EXPECT_EQ(layout.Height, at(2 * M.Margin + 2 * M.ItemHeight + 1));
    EXPECT_EQ(layout.Width, at(M.MinWidth));
    EXPECT_EQ(layout.Metrics.ItemHeight, at(M.ItemHeight));
    EXPECT_FALSE(layout.CheckColumn);
    EXPECT_FALSE(layout.ImageColumn);
  }
}

TEST_F(PopupLayout, TheCheckAndImageColumnsMoveTheCaption) {
  const struct {
    const char* what;
    std::function<void(FXPopupItem& Other)> kind;  // given to the second item
    bool checkColumn, imageColumn;
    int iconLeft, textLeft;  // of the first, plain item
  } cases[] = {
      {"no column", [](FXPopupItem&) {}, false, false, 20, 20},
      {"a check column", [](FXPopupItem& o) { o.SetAutoCheck(true); }, true, false, 55, 55},
      {"a radio item", [](FXPopupItem& o) { o.SetRadioItem(true); }, true, false, 55, 55},
      {"a checked item", [](FXPopupItem& o) { o.SetChecked(true); }, true, false, 55, 55},
      {"an image column", [](FXPopupItem& o) { o.GetImage()->SetEnabled(true); }, false, true, 20, 55},
      {"both columns",
       [](FXPopupItem& o) {
         o.SetAutoCheck(true);
         o.GetImage()->SetEnabled(true);
       },
       true, true, 55, 55},
      // A check on an item with sub-items makes no column.
      {"a submenu's check",
       [](FXPopupItem& o) {
         o.SetAutoCheck(true);
         AddItem(o, L"sub");
       },
       false, false, 20, 20},
  };
  for (const auto& c : cases) {
    FXPopupMenu menu(nullptr);
    AddItem(menu, L"Plain");
    c.kind(*AddItem(menu, L"Other"));
    const FXPopupLayout layout = Layout(menu);
    EXPECT_EQ(layout.CheckColumn, c.checkColumn) << c.what;
    EXPECT_EQ(layout.ImageColumn, c.imageColumn) << c.what;
    EXPECT_EQ(layout.Items[0].IconLeft, c.iconLeft) << c.what;
    EXPECT_EQ(layout.Items[0].TextLeft, c.textLeft) << c.what;
    EXPECT_EQ(layout.Items[0].TextWidth, TextWidth(L"Plain")) << c.what;
  }
  // An item's own icon takes the image column's room even beside a check column.
  FXPopupMenu menu(nullptr);
  AddItem(menu, L"Check")->SetAutoCheck(true);
  AddItem(menu, L"Icon")->GetImage()->SetEnabled(true);
  EXPECT_EQ(Layout(menu).Items[1].IconLeft, 55);
  EXPECT_EQ(Layout(menu).Items[1].TextLeft, 90);
}

TEST_F(PopupLayout, WideItemsWidenTheWindowAndTheBoundsFollowTheWidestSoFar) {
  const std::wstring longText(40, L'W');
  FXPopupMenu menu(nullptr);
  FXPopupItem* save = AddItem(menu, L"Save", L"Ctrl+S");
  FXPopupItem* recent = AddItem(menu, L"Recent", L"ignored beside sub-items");
  AddItem(*recent, L"a.txt");
  AddItem(menu, longText)->SetIsDefault(true);
  AddItem(menu, L"Last");
  const FXPopupLayout layout = Layout(menu);

  EXPECT_GT(layout.Items[0].ShortCutWidth, 0);
  EXPECT_EQ(layout.Items[0].SubmenuWidth, 0);
  EXPECT_EQ(layout.Items[1].ShortCutWidth, 0);
  EXPECT_GT(layout.Items[1].SubmenuWidth, 0);
  // The default item is measured in bold.
  EXPECT_EQ(layout.Items[2].TextWidth, TextWidth(longText, true));

  const int wide = 20 + TextWidth(longText, true) + 20;
  ASSERT_GT(wide, M.MinWidth);
  EXPECT_EQ(layout.Width, wide);
  // Items above the wide one end where the widest item so far ended; those below reach it.
  const int saveEnd = 20 + TextWidth(L"Save") + 20 + layout.Items[0].ShortCutWidth + 20;
  EXPECT_EQ(layout.Items[0].Bounds.Right, std::max(M.MinWidth, saveEnd));
  EXPECT_EQ(layout.Items[2].Bounds.Right, wide);
  EXPECT_EQ(layout.Items[3].Bounds.Right, wide);
  EXPECT_EQ(save->GetBounds(), TRect{});  // the layout of a menu never opened sets no item's bounds
}

}  // namespace
}  // namespace vela
