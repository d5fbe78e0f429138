// DIB-section bitmaps: row order, pixel formats, resizing, and how they compose when drawn.
#include "platform/graphics/Bitmap.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/Errors.hpp"

namespace platform {
namespace {

// The bytes lie as blue, green, red, alpha, so on a little-endian machine the result reads
// 0xAARRGGBB.
std::uint32_t Pixel32(TBitmap& b, int x, int y) {
  std::uint32_t p;
  std::memcpy(&p, static_cast<std::uint8_t*>(b.GetScanLine(y)) + x * 4, 4);
  return p;
}
// 0x00RRGGBB of a 24-bit pixel.
std::uint32_t Pixel24(TBitmap& b, int x, int y) {
  const auto* p = static_cast<std::uint8_t*>(b.GetScanLine(y)) + x * 3;
  return (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
}

TEST(Bitmap, RowZeroIsTheTopRowInBothFormats) {
  for (TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
    TBitmap b;
    b.SetPixelFormat(format);
    b.SetSize(7, 5);
    // GDI fills the top row: row 0 must hold it, and it lies at the highest address.
    b.GetCanvas().GetBrush().SetColor(clRed);
    b.GetCanvas().FillRect({0, 0, 7, 1});
    // The mask drops the fourth byte of a 32-bit pixel, so both formats compare by colour alone.
    const std::uint32_t red = format == TPixelFormat::pf24bit ? Pixel24(b, 3, 0) : Pixel32(b, 3, 0) & 0xFFFFFF;
    const std::uint32_t below = format == TPixelFormat::pf24bit ? Pixel24(b, 3, 1) : Pixel32(b, 3, 1) & 0xFFFFFF;
    EXPECT_EQ(red, 0xFF0000u) << b.BitsPerPixel();
    EXPECT_EQ(below, 0u);
    EXPECT_GT(b.GetScanLine(0), b.GetScanLine(4));
    // Stepping up one row adds exactly one padded row length: 7 pixels take 21 bytes padded to 24,
    // or 28 bytes at 32 bits.
    EXPECT_EQ(static_cast<std::uint8_t*>(b.GetScanLine(0)) - static_cast<std::uint8_t*>(b.GetScanLine(1)),
              b.BytesPerRow());
  }
  TBitmap b24;
  b24.SetPixelFormat(TPixelFormat::pf24bit);
  b24.SetSize(5, 2);
  EXPECT_EQ(b24.BytesPerRow(), 16);  // 15 bytes padded to a multiple of four
}

TEST(Bitmap, ResizeKeepsTheSharedPartAndFormatChangeConverts) {
  TBitmap b(4, 4);
  b.GetCanvas().GetBrush().SetColor(RGBColor(1, 2, 3));
  b.GetCanvas().FillRect({0, 0, 4, 4});
  // Going from 4 x 4 to 6 x 3 keeps pixel (3, 2), which lies in both sizes, while (5, 2) is in a
  // new column and must be zero in all four bytes.
  b.SetSize(6, 3);
  EXPECT_EQ(Pixel32(b, 3, 2) & 0xFFFFFF, 0x010203u);
  EXPECT_EQ(Pixel32(b, 5, 2), 0u);
  b.SetPixelFormat(TPixelFormat::pf24bit);
  EXPECT_EQ(Pixel24(b, 0, 0), 0x010203u);
  b.SetSize(0, 0);
  EXPECT_TRUE(b.GetEmpty());
  // An empty bitmap has no pixel memory, so asking for a row yields null and does not throw.
  EXPECT_EQ(b.GetScanLine(0), nullptr);
  EXPECT_THROW(b.SetPixelFormat(TPixelFormat::pf8bit), EGraphicError);
}

// A 2 x 1 source of one half-transparent red pixel and one transparent pixel, drawn over white.
struct BlendCase {
  TAlphaFormat format;
  std::uint8_t opacity;
  std::uint32_t first;   // 0x00RRGGBB expected where the red pixel lands
  std::uint32_t second;  // where the transparent pixel lands
};

class BitmapBlend : public testing::TestWithParam<BlendCase> {};

TEST_P(BitmapBlend, ComposesByItsAlphaFormat) {
  const BlendCase c = GetParam();
  TBitmap source(2, 1);
  auto* p = static_cast<std::uint8_t*>(source.GetScanLine(0));
  const bool premultiplied = c.format == TAlphaFormat::afPremultiplied;
  // Blue, green, red, alpha. Half-transparent red is stored as 128 when already multiplied by its
  // alpha, and as 255 otherwise.
  const std::uint8_t red[4] = {0, 0, static_cast<std::uint8_t>(premultiplied ? 128 : 255), 128};
  std::memcpy(p, red, 4);
  std::memset(p + 4, 0, 4);
  source.SetAlphaFormat(c.format);

  TBitmap target(2, 1);
  target.SetPixelFormat(TPixelFormat::pf24bit);
  target.GetCanvas().GetBrush().SetColor(clWhite);
  target.GetCanvas().FillRect({0, 0, 2, 1});
  // Full opacity goes through the overload without an opacity argument, so the cases exercise both
  // overloads.
  if (c.opacity == 255)
    target.GetCanvas().Draw(0, 0, source);
  else
    target.GetCanvas().Draw(0, 0, source, c.opacity);
  // Each channel may differ by 2, since blending may round either way, as with 0x7F against 0x80.
  auto similar = [](std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8)
      if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) return false;
    return true;
  };
  EXPECT_PRED2(similar, Pixel24(target, 0, 0), c.first);
  EXPECT_PRED2(similar, Pixel24(target, 1, 0), c.second);
}

// Premultiplied red over white gives red 128 + 127 = 255 and green 0 + 127 = 0x7F. With opacity
// 128 on top, the effective alpha is about 64, so green becomes 191 = 0xBF. With alpha ignored,
// the transparent pixel counts as black, and half of it over white gives 0x7F in each channel.
INSTANTIATE_TEST_SUITE_P(
    Formats, BitmapBlend,
    testing::Values(BlendCase{TAlphaFormat::afIgnored, 255, 0xFF0000, 0x000000},        // copied as it is
                    BlendCase{TAlphaFormat::afPremultiplied, 255, 0xFF7F7F, 0xFFFFFF},  // half red over white
                    BlendCase{TAlphaFormat::afDefined, 255, 0xFF7F7F, 0xFFFFFF},        // straight: multiplied first
                    BlendCase{TAlphaFormat::afIgnored, 128, 0xFF7F7F, 0x7F7F7F},        // constant alpha only
                    BlendCase{TAlphaFormat::afPremultiplied, 128, 0xFFBFBF, 0xFFFFFF}));

TEST(Bitmap, StretchesIntoTheRectangleAndCopiesByAssign) {
  TBitmap source(2, 2);
  source.GetCanvas().GetBrush().SetColor(clBlue);
  source.GetCanvas().FillRect({0, 0, 2, 2});
  TBitmap target(10, 10);
  // The right and bottom edges are exclusive: (7, 7) is the last pixel covered and (8, 8) keeps
  // its zero.
  target.GetCanvas().StretchDraw({2, 2, 8, 8}, source);
  EXPECT_EQ(Pixel32(target, 2, 2) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(Pixel32(target, 7, 7) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(Pixel32(target, 8, 8) & 0xFFFFFF, 0u);

  TBitmap copy;
  copy.Assign(target);
  EXPECT_EQ(copy.GetWidth(), 10);
  EXPECT_EQ(Pixel32(copy, 5, 5) & 0xFFFFFF, 0x0000FFu);
  int changes = 0;
  // Attached after Assign, so the count covers only the single fill that follows.
  copy.OnChange = [&](TObject*) { ++changes; };
  copy.GetCanvas().FillRect({0, 0, 1, 1});
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace platform
