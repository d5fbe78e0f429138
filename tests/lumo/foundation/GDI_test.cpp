// Rounded copies between real bitmaps: what lands inside the rounding, what stays untouched
// outside it, and the merged copy of an animation giving the same pixels as the strips.
#include "lumo/foundation/GDI.hpp"

#include <gtest/gtest.h>

namespace lumo {
namespace {

using platform::TBitmap;
using platform::TColor;

// Red and blue in 0xBBGGRR order, so a pixel of the target tells whether the copy reached it.
constexpr TColor kSource = 0x0000FF, kTarget = 0xFF0000;

// The canvas keeps the brush colour after the call.
void Fill(TBitmap& Bitmap, TColor Color) {
  Bitmap.GetCanvas().GetBrush().SetColor(Color);
  Bitmap.GetCanvas().FillRect(TRect{0, 0, Bitmap.GetWidth(), Bitmap.GetHeight()});
}

// A source with a different colour in every column and row, so misplaced pixels show.
void FillPattern(TBitmap& Bitmap) {
  // The product binds before the shift and the shift before the OR, so the row goes into the
  // second byte: column 2, row 3 gives 10, 33 << 8 and 0x800000, together 0x80210A.
  for (int y = 0; y < Bitmap.GetHeight(); ++y)
    for (int x = 0; x < Bitmap.GetWidth(); ++x) Bitmap.GetCanvas().SetPixel(x, y, platform::TColor(x * 5 | y * 11 << 8 | 0x800000));
}

// Without rounding or inset no pixel may keep the target's colour, the corners included.
TEST(CopyRoundedRect, RadiusZeroCopiesTheWholeRectangle) {
  TBitmap source(40, 20), target(40, 20);
  Fill(source, kSource);
  Fill(target, kTarget);
  CopyRoundedRect(source.GetCanvas(), MakeRoundedRect(TRect{0, 0, 40, 20}, 0, 0), target.GetCanvas(),
                  TRect{0, 0, 40, 20}, 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(target.GetCanvas().GetPixel(x, y), kSource) << x << "," << y;
}

// Shape is measured in the source and Dest in the target, so different sizes make the copy scale.
struct RoundedCase {
  const char* Name;
  TRect Shape;
  TRect Dest;
  int Radius;
  int Inset;
};

TEST(CopyRoundedRect, RoundedCopiesLeaveTheCornersUntouched) {
  const RoundedCase cases[] = {
      {"progress bar", {0, 0, 200, 20}, {0, 0, 200, 20}, 8, 1},
      {"large radius, no inset", {0, 0, 120, 60}, {0, 0, 120, 60}, 30, 0},
      {"scaled into a larger rectangle", {0, 0, 60, 30}, {0, 0, 120, 60}, 16, 0},
      {"radius beyond the height", {0, 0, 100, 20}, {0, 0, 100, 20}, 50, 0},
  };
  for (const RoundedCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Both bitmaps are exactly as large as their rectangles, so the corners of the target bitmap
    // are the corners of the rounding.
    TBitmap source(c.Shape.Width(), c.Shape.Height()), target(c.Dest.Width(), c.Dest.Height());
    Fill(source, kSource);
    Fill(target, kTarget);
    CopyRoundedRect(source.GetCanvas(), MakeRoundedRect(c.Shape, c.Radius, c.Radius), target.GetCanvas(), c.Dest,
                    c.Inset);
    platform::TCanvas& t = target.GetCanvas();
    const int w = c.Dest.Width(), h = c.Dest.Height();
    // These four pixels lie outside the arcs in each case, even where the radius of 50 exceeds the
    // height of 20.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{w - 1, 0}, std::pair{0, h - 1}, std::pair{w - 1, h - 1}})
      EXPECT_EQ(t.GetPixel(x, y), kTarget) << "corner " << x << "," << y;
    EXPECT_EQ(t.GetPixel(w / 2, h / 2), kSource);
    // Two pixels in from the side leaves room for the inset of 1 in the first case.
    EXPECT_EQ(t.GetPixel(2, h / 2), kSource);      // the middle reaches the sides
    EXPECT_EQ(t.GetPixel(w / 2, 2), kSource);      // and the arcs the top edge
    EXPECT_EQ(t.GetPixel(w / 2, h - 3), kSource);  // and the bottom edge
  }
}

// The reference is built by copying the strips one at a time with the same shape, target and inset
// that the merged copy gets, so any difference comes from the merging.
TEST(TRoundedRectCopy, MergedCopyGivesTheStripsPixelsFrameAfterFrame) {
  const TRoundedRect shape = MakeRoundedRect(TRect{0, 0, 425, 20}, 8, 8);
  const TRect dest{0, 0, 425, 20};
  TBitmap source(425, 20);
  FillPattern(source);

  TBitmap expected(425, 20);
  Fill(expected, kTarget);
  for (const TRoundedStrip& s : RoundedRectStrips(shape, dest, 1)) expected.GetCanvas().CopyRect(s.Dest, source.GetCanvas(), s.Source);

  // The object outlives the loop, so the second frame runs on one that has already copied. The
  // target is new in each frame, so pixels left from the first cannot hide a failed second copy.
  TRoundedRectCopy copy;
  for (int frame = 0; frame < 2; ++frame) {
    TBitmap target(425, 20);
    Fill(target, kTarget);
    copy.Copy(source.GetCanvas(), shape, target.GetCanvas(), dest, 1);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 425; ++x)
        ASSERT_EQ(target.GetCanvas().GetPixel(x, y), expected.GetCanvas().GetPixel(x, y)) << frame << ": " << x << "," << y;
  }
}

}  // namespace
}  // namespace lumo
