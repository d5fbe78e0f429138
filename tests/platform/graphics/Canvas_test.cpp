// The canvas over a bitmap's device context: shapes, text, fonts that change while selected,
// copies between canvases and its change notifications.
#include "platform/graphics/Canvas.hpp"

#include <gtest/gtest.h>

#include "platform/graphics/Bitmap.hpp"
#include "platform/core/Errors.hpp"

namespace platform {
namespace {

// Reads back through the canvas as a TColor, so these tests do not depend on pixel format or row
// order.
TColor At(TBitmap& b, int x, int y) { return b.GetCanvas().GetPixel(x, y); }

// New bitmaps start out black, so tests that look for untouched areas paint them white first. The
// canvas brush stays white afterwards.
void Whiten(TBitmap& b) {
  b.GetCanvas().GetBrush().SetColor(clWhite);
  b.GetCanvas().FillRect({0, 0, b.GetWidth(), b.GetHeight()});
}

TEST(Canvas, ShapesFillWithTheBrushAndOutlineWithThePen) {
  TBitmap b(40, 20);
  Whiten(b);
  TCanvas& c = b.GetCanvas();
  c.GetBrush().SetColor(clRed);
  c.GetPen().SetColor(clBlue);
  c.Rectangle(0, 0, 20, 20);
  EXPECT_EQ(At(b, 0, 10), clBlue);
  EXPECT_EQ(At(b, 10, 10), clRed);
  EXPECT_EQ(At(b, 20, 10), clWhite);  // the right edge is outside

  c.GetBrush().SetStyle(TBrushStyle::bsClear);
  // A pen three pixels wide is centred on the edge: at x = 22 it covers 21 to 23, so column 23
  // belongs to the outline.
  c.GetPen().SetWidth(3);
  c.GetPen().SetColor(clLime);
  c.Rectangle(22, 2, 38, 18);
  EXPECT_EQ(At(b, 23, 10), clLime);
  EXPECT_EQ(At(b, 30, 10), clWhite);  // clear brush: the interior stays

  c.GetBrush().SetColor(clLime);
  c.GetBrush().SetStyle(TBrushStyle::bsClear);
  c.GetBrush().SetColor(clLime);  // a colour, even the same, makes the brush solid again
  EXPECT_EQ(c.GetBrush().GetStyle(), TBrushStyle::bsSolid);
  c.GetBrush().SetColor(clBlack);
  // The frame is drawn with the brush, not the pen, one pixel wide and inside the rectangle, so
  // its last corner is (39, 19).
  c.FrameRect({0, 0, 40, 20});
  EXPECT_EQ(At(b, 39, 19), clBlack);
  EXPECT_EQ(At(b, 30, 10), clWhite);

  c.GetPen().SetWidth(1);
  c.GetPen().SetColor(clRed);
  c.MoveTo(25, 5);
  c.LineTo(35, 5);
  EXPECT_EQ(At(b, 30, 5), clRed);
  EXPECT_EQ(c.GetPenPos(), (TPoint{35, 5}));
  EXPECT_EQ(At(b, 35, 5), clWhite);  // a line ends before its last point
}

TEST(Canvas, SystemColoursAreResolved) {
  TBitmap b(4, 4);
  Whiten(b);
  b.GetCanvas().GetBrush().SetColor(clBtnFace);
  b.GetCanvas().FillRect({0, 0, 4, 4});
  // The bitmap holds a real colour, so the pixel matches the resolved value and not the system
  // colour constant.
  EXPECT_EQ(At(b, 1, 1), ColorToRGB(clBtnFace));
  EXPECT_FALSE(IsSystemColor(ColorToRGB(clBtnFace)));
  EXPECT_EQ(ColorToRGB(clRed), clRed);
}

TEST(Canvas, TextTakesTheFontAndItsChangesWhileSelected) {
  TBitmap b(200, 60);
  Whiten(b);
  TCanvas& c = b.GetCanvas();
  c.GetFont().SetName(L"Liberation Sans");
  c.GetFont().SetHeight(-12);
  const TSize small = c.TextExtent(L"Hello");
  c.GetFont().SetHeight(-24);  // changed while selected: the new face must be the one measured
  const TSize large = c.TextExtent(L"Hello");
  // Doubling the height should roughly double the extent. Asking for half as much again leaves
  // room for rounding in the font's metrics.
  EXPECT_GT(large.cx, small.cx * 3 / 2);
  EXPECT_GT(large.cy, small.cy * 3 / 2);
  c.GetFont().SetStyle({TFontStyle::fsBold});
  EXPECT_GT(c.TextWidth(L"Hello"), large.cx);

  c.GetFont().SetColor(clRed);
  c.GetBrush().SetStyle(TBrushStyle::bsClear);
  c.GetFont().SetHeight(-40);
  c.TextOut(0, 0, L"\x2588");  // a full block: its middle is ink
  const TSize block = c.TextExtent(L"\x2588");
  EXPECT_EQ(At(b, block.cx / 2, block.cy / 2), clRed);
  EXPECT_EQ(At(b, 150, 50), clWhite);

  c.GetFont().SetSize(9);
  // Nine points are 9 * 96 / 72 = 12 pixels at 96 dots per inch. The sign is negative because the
  // height is that of the characters, not of the whole line cell.
  EXPECT_EQ(c.GetFont().GetHeight(), -12);
  EXPECT_EQ(c.GetFont().GetSize(), 9);
}

TEST(Canvas, TextRectLaysOutByFormat) {
  TBitmap b(300, 200);
  Whiten(b);
  TCanvas& c = b.GetCanvas();
  c.GetFont().SetName(L"Liberation Sans");
  c.GetFont().SetHeight(-16);
  const int lineHeight = c.TextHeight(L"Wg");
  const std::wstring text = L"one two three four five six seven eight";

  TRect single{0, 0, 100, 0};
  // With tfCalcRect the rectangle is an output: it is resized to what the text needs. A single
  // line ignores the width of 100 and grows past it.
  c.TextRect(single, text, {TTextFormats::tfCalcRect, TTextFormats::tfSingleLine});
  EXPECT_EQ(single.Height(), lineHeight);
  EXPECT_GT(single.Width(), 100);

  TRect wrapped{0, 0, 100, 0};
  // With word breaks the width of 100 is a limit, so the same text grows downwards instead.
  c.TextRect(wrapped, text, {TTextFormats::tfCalcRect, TTextFormats::tfWordBreak});
  EXPECT_GE(wrapped.Height(), 3 * lineHeight);
  EXPECT_LE(wrapped.Width(), 100);

  // "&" marks a mnemonic unless prefixes are off: the prefixed text is one letter narrower.
  TRect prefixed{0, 0, 300, 0}, plain{0, 0, 300, 0};
  // With prefixes on, "&&" shows one ampersand and "&B" an underlined B, so "&AB" is measured.
  // With prefixes off, all five characters count.
  c.TextRect(prefixed, L"&&A&B", {TTextFormats::tfCalcRect, TTextFormats::tfSingleLine});
  c.TextRect(plain, L"&&A&B", {TTextFormats::tfCalcRect, TTextFormats::tfSingleLine, TTextFormats::tfNoPrefix});
  EXPECT_LT(prefixed.Width(), plain.Width());

  // Bottom-right placement in a single line puts the ink in the lower right corner.
  c.GetFont().SetColor(clBlack);
  c.GetBrush().SetStyle(TBrushStyle::bsClear);
  TRect box{0, 0, 300, 200};
  c.TextRect(box, L"\x2588", {TTextFormats::tfSingleLine, TTextFormats::tfRight, TTextFormats::tfBottom});
  // Both probes sit a few pixels inside opposite corners, so text placed at the top left would
  // fail both.
  EXPECT_EQ(At(b, 296, 196), clBlack);
  EXPECT_EQ(At(b, 4, 4), clWhite);
}

TEST(Canvas, CopyRectScalesAndNotifies) {
  TBitmap source(10, 10);
  Whiten(source);
  source.GetCanvas().GetBrush().SetColor(clRed);
  source.GetCanvas().FillRect({0, 0, 5, 10});
  TBitmap target(40, 20);
  Whiten(target);
  int changing = 0, changed = 0;
  // The handlers are attached after whitening, so they count only the copy: one call before it and
  // one after.
  target.GetCanvas().OnChanging = [&](TObject*) { ++changing; };
  target.GetCanvas().OnChange = [&](TObject*) { ++changed; };
  // The copy doubles the size: source column 4, the last red one, lands on 8 and 9, and white
  // column 5 on 10 and 11. Column 30 is outside the destination.
  target.GetCanvas().CopyRect({0, 0, 20, 20}, source.GetCanvas(), {0, 0, 10, 10});
  EXPECT_EQ(changing, 1);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(At(target, 9, 10), clRed);
  EXPECT_EQ(At(target, 10, 10), clWhite);
  EXPECT_EQ(At(target, 30, 10), clWhite);
}

TEST(Canvas, BorrowedDeviceContext) {
  TBitmap owner(8, 8);
  Whiten(owner);
  TCanvas borrowed;
  // A canvas with no device context of its own reports an error rather than returning a null
  // handle.
  EXPECT_THROW(borrowed.GetHandle(), EGraphicError);
  borrowed.SetHandle(owner.GetCanvas().GetHandle());
  borrowed.GetBrush().SetColor(clNavy);
  borrowed.FillRect({0, 0, 8, 8});
  // Gives the context back before the owner is used again. The pixel read afterwards shows that
  // the owner's canvas still works and kept the drawing.
  borrowed.SetHandle(nullptr);
  EXPECT_EQ(At(owner, 4, 4), clNavy);
}

}  // namespace
}  // namespace platform
