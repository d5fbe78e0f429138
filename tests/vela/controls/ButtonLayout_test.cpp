// Where a button draws its parts, as a table: frame inset, drop-down indicator, the image
// beside, above or below the text, and text too wide for its place.
#include "vela/controls/ButtonLayout.hpp"

#include <gtest/gtest.h>

namespace vela {
namespace {

// Edges are compared one by one, so two empty rectangles at different places count as different.
bool Same(const TRect& a, const TRect& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

// Prints the edges in the order of the table's initialisers, so a failure's value can be held
// directly against its row.
std::string Shown(const TRect& r) {
  return "{" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
         std::to_string(r.Bottom) + "}";
}

TEST(ButtonLayout, PartsInTheirPlaces) {
  using F = FXTextFlag;
  struct Case {
    const char* name;
    TButtonLayoutInput in;
    TRect caption, indicator, image, text;
    FXTextFlags flags;
  };
  // Text height 20 and line width 1 are the same in all rows; fields not set here keep the
  // defaults of TButtonLayoutInput.
  const auto input = [](int W, int H, int TW, bool dropdown, bool image, FXDrawLayout layout) {
    TButtonLayoutInput in;
    in.Bounds = TRect{0, 0, W, H};
    in.TextWidth = TW;
    in.TextHeight = 20;
    in.LineWidth = 1;
    in.Dropdown = dropdown;
    in.ImageEnabled = image;
    in.ImageLayout = layout;
    return in;
  };
  // In the image-left row the caption is 188 wide and icon and text take 20 + 80, so the icon
  // starts at 6 + (188 - 100) / 2 = 50 and the text 5 after it, at 75. The centring does not count
  // that gap. Nor does the cut in the next row: the text gets 188 - 20 = 168 pixels and ends at
  // 174, and the icon lies at 179 to 199, 5 past the caption. With the image above, 6 + (88 - 40)
  // / 2 = 30 is the icon's top.
  const Case cases[] = {
      {"text alone, inset by stroke, margin and 5", input(200, 40, 80, false, false, FXDrawLayout::Left),
       {6, 6, 194, 34}, {}, {}, {6, 6, 194, 34}, FXTextFlags{F::WordWrap, F::VerticalCenter, F::Center}},
      {"drop-down: the indicator's 30 px at the right", input(200, 40, 80, true, false, FXDrawLayout::Left),
       {6, 6, 159, 34}, {164, 6, 194, 34}, {}, {6, 6, 159, 34}, FXTextFlags{F::WordWrap, F::VerticalCenter, F::Center}},
      {"image left, the pair centred", input(200, 40, 80, false, true, FXDrawLayout::Left), {6, 6, 194, 34}, {},
       {50, 10, 70, 30}, {75, 6, 155, 34}, FXTextFlags{F::Left, F::VerticalCenter}},
      {"image right of text too wide: the text is cut to its room", input(200, 40, 200, false, true, FXDrawLayout::Right),
       {6, 6, 194, 34}, {}, {179, 10, 199, 30}, {6, 6, 174, 34}, FXTextFlags{F::Left, F::VerticalCenter}},
      {"image above, the pair centred both ways", input(100, 100, 50, false, true, FXDrawLayout::Top), {6, 6, 94, 94},
       {}, {40, 30, 60, 50}, {6, 55, 94, 75}, FXTextFlags{F::Top, F::Center}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TButtonLayout layout = LayOutButton(c.in);
    // The drawing area stays the full bounds in all rows; the inset shows in the other rectangles.
    EXPECT_TRUE(Same(layout.Draw, c.in.Bounds)) << Shown(layout.Draw);
    EXPECT_TRUE(Same(layout.Caption, c.caption)) << Shown(layout.Caption);
    EXPECT_TRUE(Same(layout.Indicator, c.indicator)) << Shown(layout.Indicator);
    EXPECT_TRUE(Same(layout.Image, c.image)) << Shown(layout.Image);
    EXPECT_TRUE(Same(layout.Text, c.text)) << Shown(layout.Text);
    EXPECT_TRUE(layout.TextFlags == c.flags);
  }
}

}  // namespace
}  // namespace vela
