/*
 * Tests vela::GaussianBlur on whole platform bitmaps: the refusal of other pixel formats, the
 * colour of a uniform image and the spread of a single point. Pixels are written and read through
 * GetScanLine, three bytes each in the 24-bit cases.
 */
#include "vela/blur/BlurFunctions.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Errors.hpp"

namespace {

std::unique_ptr<platform::TBitmap> Make24(int W, int H) {
  auto b = std::make_unique<platform::TBitmap>();
  b->SetPixelFormat(platform::TPixelFormat::pf24bit);
  b->SetSize(W, H);
  return b;
}

TEST(GaussianBlur, OnlyTwentyFourBitBitmaps) {
  platform::TBitmap b(8, 8);
  b.SetPixelFormat(platform::TPixelFormat::pf32bit);
  auto* row = static_cast<std::uint8_t*>(b.GetScanLine(3));
  row[5] = 77;
  try {
    vela::GaussianBlur(b, 3);
    FAIL() << "no error";
  } catch (const platform::EGraphicError& e) {
    EXPECT_EQ(e.Message(), L"GaussianBlur only works for 24-bit bitmaps");
  }
  // The marked byte and its zero neighbour show that the refused bitmap was left untouched.
  EXPECT_EQ(static_cast<std::uint8_t*>(b.GetScanLine(3))[5], 77);
  EXPECT_EQ(static_cast<std::uint8_t*>(b.GetScanLine(3))[4], 0);
}

TEST(GaussianBlur, UniformBitmapKeepsItsColourAndAPointSpreadsSymmetrically) {
  auto b = Make24(31, 17);
  for (int y = 0; y < 17; ++y) {
    auto* row = static_cast<std::uint8_t*>(b->GetScanLine(y));
    // Three different channel values, so that mixed-up channels would show as well as a drift in
    // brightness.
    for (int x = 0; x < 31; ++x) row[3 * x] = 10, row[3 * x + 1] = 128, row[3 * x + 2] = 255;
  }
  vela::GaussianBlur(*b, 8);
  for (int y = 0; y < 17; ++y) {
    auto* row = static_cast<std::uint8_t*>(b->GetScanLine(y));
    for (int x = 0; x < 31; ++x) ASSERT_TRUE(row[3 * x] == 10 && row[3 * x + 1] == 128 && row[3 * x + 2] == 255);
  }

  // Rows are reached top first: a bright point in the top row stays nearer the top.
  auto p = Make24(9, 9);
  // Byte 3 * 4 is the first channel of column 4, the middle of nine, which leaves equal room on
  // both sides for the symmetry check.
  static_cast<std::uint8_t*>(p->GetScanLine(0))[3 * 4] = 255;
  vela::GaussianBlur(*p, 1);
  const auto at = [&](int x, int y) { return static_cast<std::uint8_t*>(p->GetScanLine(y))[3 * x]; };
  EXPECT_GT(at(4, 0), at(4, 2));
  EXPECT_EQ(at(3, 1), at(5, 1));
  // Radius 1 reaches a few rows at most, so the far edge stays black; a value here would mean that
  // rows wrapped around or were reached in the wrong order.
  EXPECT_EQ(at(4, 8), 0);
}

}  // namespace
