// PNG to 32 bits on real partially transparent files: the alpha of every pixel kept, the
// colours multiplied by it only when asked.
#include "vela/foundation/LayeredDrawing.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/TestSupport.hpp"
#include "platform/core/Errors.hpp"

namespace vela {
namespace {

// translucent.png (colour type 6) and translucent-palette.png (colour type 3 with a tRNS
// table), both 4 x 1: #C86432 at alpha 0x80, #00FF00 opaque, #0A141E clear, #FFFFFF at 0x40.
// Wine reaches the source tree through drive Z:.
std::wstring Fixture(const char* name) { return testing_support::FixturePath(platform::FromUtf8(name)); }

// 0xAARRGGBB as stored.
std::uint32_t Pixel(platform::TBitmap& b, int x) {
  const auto* p = static_cast<const std::uint8_t*>(b.GetScanLine(0)) + 4 * x;
  return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

struct Case {
  const char* file;
  bool premultiply;
  std::vector<std::uint32_t> expected;
};

const std::vector<std::uint32_t> kStraight{0x80C86432, 0xFF00FF00, 0x000A141E, 0x40FFFFFF};
// Each colour channel is alpha x channel div 255: 200, 100, 50 at 128 give 100, 50, 25.
const std::vector<std::uint32_t> kPremultiplied{0x80643219, 0xFF00FF00, 0x00000000, 0x40404040};

class PngToBitmap32Case : public testing::TestWithParam<Case> {};

TEST_P(PngToBitmap32Case, KeepsAlphaAndMultipliesOnlyWhenAsked) {
  const Case& c = GetParam();
  platform::TPngImage png;
  png.LoadFromFile(Fixture(c.file));
  ASSERT_EQ(png.GetTransparencyMode(), platform::TPNGTransparencyMode::ptmPartial);

  platform::TBitmap bitmap(9, 9);  // a previous size and content must not survive
  PngToBitmap32(bitmap, &png, c.premultiply);
  ASSERT_EQ(bitmap.GetPixelFormat(), platform::TPixelFormat::pf32bit);
  ASSERT_EQ(bitmap.GetWidth(), 4);
  ASSERT_EQ(bitmap.GetHeight(), 1);
  EXPECT_EQ(bitmap.GetAlphaFormat(),
            c.premultiply ? platform::TAlphaFormat::afPremultiplied : platform::TAlphaFormat::afDefined);
  ::GdiFlush();
  for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(bitmap, x), c.expected[x]) << std::hex << "pixel " << x;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PngToBitmap32Case,
                         testing::Values(Case{"translucent.png", false, kStraight},
                                         Case{"translucent.png", true, kPremultiplied},
                                         Case{"translucent-palette.png", false, kStraight},
                                         Case{"translucent-palette.png", true, kPremultiplied}));

TEST(PngToBitmap32, MissingPngGivesAnEmptyBitmap) {
  platform::TBitmap bitmap(3, 3);
  PngToBitmap32(bitmap, nullptr, true);
  EXPECT_TRUE(bitmap.GetEmpty());
}

}  // namespace
}  // namespace vela
