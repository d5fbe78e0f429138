// The drawing helpers on real bitmaps: layered shapes blending by premultiplied alpha,
// bitmaps drawn through GDI+ with an opacity, outlines, text placement, font fitting and
// the fast blur. Wine's GDI+ does not anti-alias, so pixels are read away from edges.
#include "vela/foundation/Graphics.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "vela/blur/BlurFunctions.hpp"
#include "vela/foundation/GDI.hpp"
#include "vela/foundation/GDIColor.hpp"
#include "vela/foundation/LayeredDrawing.hpp"

namespace vela {
namespace {

using platform::TBitmap;
using platform::TPixelFormat;

// The high byte of a colour is blue and the low byte red, so 0xFF0000 is blue and 0x0000FF in the
// tests below is red.
constexpr TColor kBlue = 0xFF0000, kWhite = 0xFFFFFF, kBlack = 0x000000;

// Leaves the canvas with a solid brush of this colour. Tests that need a clear brush have to set
// it afterwards.
void Fill(TBitmap& b, TColor color) {
  b.GetCanvas().GetBrush().SetStyle(platform::TBrushStyle::bsSolid);
  b.GetCanvas().GetBrush().SetColor(color);
  b.GetCanvas().FillRect(TRect{0, 0, b.GetWidth(), b.GetHeight()});
}

void Init24(TBitmap& b, int w, int h, TColor color) {
  b.SetPixelFormat(TPixelFormat::pf24bit);
  b.SetSize(w, h);
  Fill(b, color);
}

// Compares channel by channel, because blending may round each of them by a step or two.
bool Near(TColor a, TColor b, int tolerance = 2) {
  return std::abs(platform::RedOf(a) - platform::RedOf(b)) <= tolerance &&
         std::abs(platform::GreenOf(a) - platform::GreenOf(b)) <= tolerance &&
         std::abs(platform::BlueOf(a) - platform::BlueOf(b)) <= tolerance;
}

TEST(LayeredShapes, SemiTransparentRoundedRectangleBlendsOverWhatIsThere) {
  TBitmap b;
  Init24(b, 60, 60, kBlue);
  auto brush = MakeGDIBrush(MakeGDIColor(kWhite, 128));
  RoundRectLayered(b.GetCanvas(), MakeRoundedRect(TRect{10, 10, 50, 50}, 16), brush.get(), nullptr);
  // White at alpha 128 over blue lifts red and green from 0 to 128 and leaves blue at 255, which
  // gives 0xFF8080.
  EXPECT_TRUE(Near(b.GetCanvas().GetPixel(30, 30), 0xFF8080)) << std::hex << b.GetCanvas().GetPixel(30, 30);
  EXPECT_EQ(b.GetCanvas().GetPixel(5, 30), kBlue);   // outside the shape
  EXPECT_EQ(b.GetCanvas().GetPixel(11, 11), kBlue);  // cut off by the rounded corner
  EXPECT_TRUE(Near(b.GetCanvas().GetPixel(11, 30), 0xFF8080));

  // A pen widens the layer by its width: the outline is not cut at the shape's box.
  auto pen = MakeGDIPen(MakeGDIColor(kBlack, 255), 4);
  // A pen 4 wide lies centred on the outline and reaches 2 pixels beyond the box, so columns 9 and
  // 50 are black although the box spans 10 to 49. Without a brush the interior keeps the earlier
  // blend.
  RoundRectLayered(b.GetCanvas(), MakeRoundedRect(TRect{10, 10, 50, 50}, 0), nullptr, pen.get());
  EXPECT_EQ(b.GetCanvas().GetPixel(9, 30), kBlack);
  EXPECT_EQ(b.GetCanvas().GetPixel(50, 30), kBlack);
  EXPECT_TRUE(Near(b.GetCanvas().GetPixel(30, 30), 0xFF8080));
}

TEST(LayeredShapes, ALayerOfTheSameSizeStartsClearAgain) {
  TBitmap first, second;
  Init24(first, 30, 30, kWhite);
  Init24(second, 30, 30, kWhite);
  // Opaque red fills a layer of 20 x 20. The two calls below use a box of the same size on another
  // bitmap, where any leftover would show as red.
  FillRectLayered(first.GetCanvas(), TRect{0, 0, 20, 20}, 0x0000FF, 255);
  ASSERT_EQ(first.GetCanvas().GetPixel(10, 10), 0x0000FFu);
  // Same box, nothing drawn into the layer: the earlier red must not come back.
  GDILine(second.GetCanvas(), MakeLine({0, 0}, {20, 20}), nullptr, true);
  // Alpha 0 adds no colour of its own, so a pixel that is not white afterwards must come from old
  // layer contents.
  FillRectLayered(second.GetCanvas(), TRect{0, 0, 20, 20}, kBlack, 0);
  EXPECT_EQ(second.GetCanvas().GetPixel(10, 10), kWhite);
  EXPECT_EQ(second.GetCanvas().GetPixel(2, 17), kWhite);
}

TEST(LayeredShapes, FillsAndLinesDirectAndLayered) {
  // Direct and layered drawing must give the same pixels, so both run through identical checks.
  for (bool layered : {false, true}) {
    TBitmap b;
  Init24(b, 40, 40, kWhite);
    GDIFillRect(b.GetCanvas(), TRect{5, 5, 20, 20}, 0x0000FF, 255, layered);
    EXPECT_EQ(b.GetCanvas().GetPixel(10, 10), 0x0000FFu) << layered;
    EXPECT_EQ(b.GetCanvas().GetPixel(25, 10), kWhite) << layered;
    GDIFillRect(b.GetCanvas(), TRect{5, 25, 20, 35}, kBlack, 0, layered);
    EXPECT_EQ(b.GetCanvas().GetPixel(10, 30), kWhite) << layered;
    auto pen = MakeGDIPen(MakeGDIColor(kBlack, 255), 3);
    // The pen is 3 wide and centred on row 30, so row 30 is certain to be black and row 25 lies
    // well clear of it.
    GDILine(b.GetCanvas(), MakeLine({25, 30}, {38, 30}), pen.get(), layered);
    EXPECT_EQ(b.GetCanvas().GetPixel(30, 30), kBlack) << layered;
    EXPECT_EQ(b.GetCanvas().GetPixel(30, 25), kWhite) << layered;
    GDILine(b.GetCanvas(), MakeLine({25, 20}, {38, 20}), nullptr, layered);  // no pen: nothing
    EXPECT_EQ(b.GetCanvas().GetPixel(30, 20), kWhite) << layered;
  }
}

TEST(DrawBitmapGdip, OpacityScalesTheSourceOverTheTarget) {
  struct Case {
    TPixelFormat format;
    std::uint8_t opacity;
    TColor expected;
  };
  // At opacity 128 red over white keeps the red channel at 255, while green and blue fall to 255 -
  // 128 = 127. That is 0x7F7FFF.
  for (const Case& c : {Case{TPixelFormat::pf24bit, 255, 0x0000FF}, Case{TPixelFormat::pf24bit, 0, kWhite},
                        Case{TPixelFormat::pf24bit, 128, 0x7F7FFF}, Case{TPixelFormat::pf32bit, 255, 0x0000FF}}) {
    TBitmap source;
    source.SetPixelFormat(c.format);
    source.SetSize(8, 8);
    Fill(source, 0x0000FF);
    // The fourth byte of each pixel is its alpha. At 255 the premultiplied colour equals the plain
    // one, so the other three bytes can stay as they are.
    if (c.format == TPixelFormat::pf32bit)  // opaque premultiplied pixels
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) static_cast<std::uint8_t*>(source.GetScanLine(y))[4 * x + 3] = 255;
    TBitmap target;
  Init24(target, 40, 40, kWhite);
    // The 8 x 8 source is stretched to 32 x 32. The point 16, 16 is its middle, and 36, 36 lies
    // outside and must stay white.
    DrawBitmapGdip(target.GetCanvas().GetHandle(), TRect{0, 0, 32, 32}, source, c.opacity, false, false);
    EXPECT_TRUE(Near(target.GetCanvas().GetPixel(16, 16), c.expected))
        << int(c.opacity) << " " << std::hex << target.GetCanvas().GetPixel(16, 16);
    EXPECT_EQ(target.GetCanvas().GetPixel(36, 36), kWhite);
  }
}

TEST(DrawBorderRect, OutlinesLieInsideTheRectangleForEveryThickness) {
  for (std::uint8_t thickness : {1, 2, 3}) {
    TBitmap b;
  Init24(b, 100, 40, kWhite);
    b.GetCanvas().GetBrush().SetStyle(platform::TBrushStyle::bsClear);
    // The rectangle starts at 50, 50 but measures 100 x 40 like the bitmap. The outline is
    // expected along the bitmap's own edges, so the size of the rectangle counts and its position
    // does not.
    DrawBorderRect(b.GetCanvas(), TRect{50, 50, 150, 90}, kBlack, 0, thickness);
    auto& c = b.GetCanvas();
    for (int i = 0; i < thickness; ++i) {
      EXPECT_EQ(c.GetPixel(i, 20), kBlack) << int(thickness) << " left " << i;
      EXPECT_EQ(c.GetPixel(99 - i, 20), kBlack) << int(thickness) << " right " << i;
      EXPECT_EQ(c.GetPixel(50, i), kBlack) << int(thickness) << " top " << i;
      EXPECT_EQ(c.GetPixel(50, 39 - i), kBlack) << int(thickness) << " bottom " << i;
    }
    // The first pixel inside the outline: with thickness 2, columns 0 and 1 are black and column 2
    // is white again.
    EXPECT_EQ(c.GetPixel(thickness, 20), kWhite) << int(thickness);
    EXPECT_EQ(c.GetPixel(99 - thickness, 20), kWhite) << int(thickness);
    EXPECT_EQ(c.GetPixel(50, thickness), kWhite) << int(thickness);
    EXPECT_EQ(c.GetPixel(50, 39 - thickness), kWhite) << int(thickness);
  }
  TBitmap none;
  Init24(none, 20, 20, kWhite);
  // A thickness of 0 draws nothing, not even a hairline.
  DrawBorderRect(none.GetCanvas(), TRect{0, 0, 20, 20}, kBlack, 0, 0);
  EXPECT_EQ(none.GetCanvas().GetPixel(0, 0), kWhite);
}

// Rows holding ink, as bands of consecutive rows: (first row, row after the last).
std::vector<std::pair<int, int>> InkBands(TBitmap& b) {
  // Any pixel that is not white counts as ink, so the bitmap must start out white. Ink in rows 3
  // to 5 and in row 9 gives (3, 6) and (9, 10). Two lines of text are told apart only if a blank
  // row lies between them.
  std::vector<std::pair<int, int>> bands;
  bool inside = false;
  for (int y = 0; y < b.GetHeight(); ++y) {
    bool ink = false;
    for (int x = 0; x < b.GetWidth() && !ink; ++x) ink = b.GetCanvas().GetPixel(x, y) != kWhite;
    // The first inked row after a blank one opens a band, and the next line moves its end along
    // with each further row.
    if (ink && !inside) bands.push_back({y, y + 1});
    if (ink) bands.back().second = y + 1;
    inside = ink;
  }
  return bands;
}

struct TextCanvas {
  TBitmap bitmap;
  TextCanvas() {
    // Has to run before the brush is cleared below, because filling the bitmap leaves a solid
    // brush behind.
    Init24(bitmap, 200, 120, kWhite);
    auto& c = bitmap.GetCanvas();
    c.GetFont().SetName(L"Tahoma");
    // A negative height asks for the character height without the font's internal leading.
    c.GetFont().SetHeight(-14);
    c.GetFont().SetColor(kBlack);
    c.GetBrush().SetStyle(platform::TBrushStyle::bsClear);
  }
  platform::TCanvas& Canvas() { return bitmap.GetCanvas(); }
};

TEST(DrawTextRect, AutoWrapsOnlyTextsWiderThanTheRectangle) {
  const std::wstring text = L"Remove everything";
  TextCanvas probe;
  // The widths are measured rather than fixed, so the cases hold whatever metrics the font has.
  const int textWidth = probe.Canvas().TextWidth(text);
  const int wordWidth = probe.Canvas().TextWidth(L"everything");
  struct Case {
    FXTextFlags flags;
    int width;
    size_t lines;
  };
  // Auto keeps one line when the whole text fits and breaks between the words when only the longer
  // word does. WordWrap breaks in the same narrow width, and without flags the text stays on one
  // line.
  for (const Case& c : {Case{{FXTextFlag::Auto}, textWidth + 10, 1}, Case{{FXTextFlag::Auto}, wordWidth + 4, 2},
                        Case{{FXTextFlag::WordWrap}, wordWidth + 4, 2}, Case{{}, wordWidth + 4, 1}}) {
    TextCanvas t;
    DrawTextRect(t.Canvas(), TRect{0, 0, c.width, 120}, text, c.flags, 0);
    EXPECT_EQ(InkBands(t.bitmap).size(), c.lines) << c.width;
  }
}

TEST(DrawTextRect, VerticalCentringRoundsHalfAPixelToEven) {
  const std::wstring text = L"Remove everything";
  TextCanvas probe;
  const int lineHeight = probe.Canvas().TextHeight(L"Remove");
  const int width = probe.Canvas().TextWidth(L"everything") + 4;
  // Two lines of 2h in 2h + 1 rows: (2h + 1) / 2 - h = 0.5 rounds to 0, so nothing moves.
  TextCanvas top, centred, lower;
  DrawTextRect(top.Canvas(), TRect{0, 10, width, 10 + 2 * lineHeight + 1}, text, {FXTextFlag::WordWrap}, 0);
  DrawTextRect(centred.Canvas(), TRect{0, 10, width, 10 + 2 * lineHeight + 1}, text,
               {FXTextFlag::WordWrap, FXTextFlag::VerticalCenter}, 0);
  // Two rows more than before: with a line height of 17, 37 rows give 37 / 2 - 17 = 1.5.
  DrawTextRect(lower.Canvas(), TRect{0, 10, width, 10 + 2 * lineHeight + 3}, text,
               {FXTextFlag::WordWrap, FXTextFlag::VerticalCenter}, 0);
  // Two empty lists would compare equal, and front needs at least one band.
  ASSERT_FALSE(InkBands(top.bitmap).empty());
  EXPECT_EQ(InkBands(centred.bitmap), InkBands(top.bitmap));
  EXPECT_EQ(InkBands(lower.bitmap).front().first, InkBands(top.bitmap).front().first + 2);  // 1.5 rounds to 2
}

TEST(GetMaxFontHeight, LargestHeightThatFitsAndNothingForAnEmptyText) {
  TextCanvas t;
  // An empty text returns 0 and leaves the font alone, as the unchanged -14 shows.
  EXPECT_EQ(GetMaxFontHeight(t.Canvas(), L"", 100, 40), 0);
  EXPECT_EQ(t.Canvas().GetFont().GetHeight(), -14);

  // The boxes make different sides the limit: the wide, low one stops the text by its height, the
  // narrow, tall one by its width.
  for (auto [w, h] : {std::pair{100, 40}, std::pair{300, 30}, std::pair{40, 200}}) {
    const int height = GetMaxFontHeight(t.Canvas(), L"Abc", w, h);
    // The found height stays set in the canvas font, so the measurement that follows uses it.
    EXPECT_EQ(t.Canvas().GetFont().GetHeight(), height);
    platform::TSize fits = t.Canvas().TextExtent(L"Abc");
    EXPECT_LE(fits.cx, w);
    EXPECT_LE(fits.cy, h);
    // Heights are negative here, so subtracting one enlarges the font, for example from -20 to
    // -21.
    t.Canvas().GetFont().SetHeight(height - 1);  // one larger at least touches the box
    platform::TSize larger = t.Canvas().TextExtent(L"Abc");
    EXPECT_TRUE(larger.cx >= w || larger.cy >= h) << w << "x" << h << " at " << height;
  }
}

TEST(FastBlur, KeepsUniformColourToTheEdgesAndSoftensSteps) {
  for (int downscale : {0, 8, 10}) {
    TBitmap b;
  Init24(b, 160, 90, 0x3366CC);
    FastBlur(b, downscale, true, 3);
    // The corners matter most: a blur reaches past the bitmap there and would darken a uniform
    // colour if it counted the outside as black.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{159, 89}, std::pair{80, 45}, std::pair{159, 0}})
      EXPECT_TRUE(Near(b.GetCanvas().GetPixel(x, y), 0x3366CC, 1)) << downscale << " " << x << "," << y;
  }
  TBitmap tiny;
  Init24(tiny, 10, 10, 0x3366CC);  // through a 4 x 4 copy
  Graphics::FastBlur(tiny, 8, false, 3);
  EXPECT_TRUE(Near(tiny.GetCanvas().GetPixel(9, 9), 0x3366CC, 1));

  TBitmap step;
  Init24(step, 160, 90, kBlack);
  // Filling the bitmap left the brush solid, so a new colour is enough to paint the right half
  // white.
  step.GetCanvas().GetBrush().SetColor(kWhite);
  step.GetCanvas().FillRect(TRect{80, 0, 160, 90});
  FastBlur(step, 8, true, 3);
  // The picture is grey throughout, so the red channel can stand for the brightness.
  const int atStep = platform::RedOf(step.GetCanvas().GetPixel(80, 45));
  // 215 is 255 - 40. At the step the two halves must have mixed, while the far left and far right
  // stay within 40 of pure black and white.
  EXPECT_GT(atStep, 40);
  EXPECT_LT(atStep, 215);
  EXPECT_LT(platform::RedOf(step.GetCanvas().GetPixel(0, 45)), 40);
  EXPECT_GT(platform::RedOf(step.GetCanvas().GetPixel(159, 45)), 215);
}

}  // namespace
}  // namespace vela
