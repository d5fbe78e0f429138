// PNG pictures of each colour type report the facts read from their chunks, expose rows that
// rebuild the stored pixels, and convert to the same pixels.
#include "platform/graphics/PngImage.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/Errors.hpp"
#include <string>
#include <vector>

namespace platform {
namespace {

// --- A minimal PNG writer for the fixtures: stored (uncompressed) deflate blocks. ---
std::uint32_t Crc(const std::string& bytes) {
  // CRC-32 worked out bit by bit, starting from all ones and inverted at the end. The term 0u - (c
  // & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is applied
  // without a branch.
  std::uint32_t c = 0xFFFFFFFF;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}
// PNG stores its integers with the most significant byte first.
void Put32(std::string& s, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>(v >> shift));
}
// The length counts the body alone, while the checksum covers the type and the body but not the
// length.
void Chunk(std::string& png, const char* type, const std::string& body) {
  Put32(png, static_cast<std::uint32_t>(body.size()));
  const std::string typed = type + body;
  png += typed;
  Put32(png, Crc(typed));
}
// Wraps the bytes in a zlib stream: a two-byte header, one stored block marked as the last, and
// the Adler-32 sum.
std::string Zlib(const std::string& raw) {
  std::string z = "\x78\x01";
  // The two Adler-32 sums: a adds up the bytes starting from 1, and b adds up the successive
  // values of a.
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  const auto n = static_cast<std::uint16_t>(raw.size());  // fixtures stay far below 64 KiB
  // The block length follows, low byte first, and then its complement. For 18 raw bytes that is 12
  // 00 ED FF in hexadecimal. A reader rejects the block if the two disagree.
  z += '\x01';
  z += static_cast<char>(n & 0xFF);
  z += static_cast<char>(n >> 8);
  z += static_cast<char>(~n & 0xFF);
  z += static_cast<char>((~n >> 8) & 0xFF);
  z += raw;
  Put32(z, (b << 16) | a);
  return z;
}

struct Rgba {
  std::uint8_t r, g, b, a;
  friend bool operator==(Rgba, Rgba) = default;
};
// GoogleTest finds this overload when it reports a mismatch. The unary plus turns each byte into
// an int, so it prints as a number and not as a character.
void PrintTo(Rgba p, std::ostream* os) { *os << "rgba(" << +p.r << "," << +p.g << "," << +p.b << "," << +p.a << ")"; }

struct PngCase {
  const char* name;
  std::uint8_t colorType, bitDepth;
  std::vector<Rgba> palette;               // colour type 3 only (alpha goes to tRNS when below 255)
  std::vector<std::vector<int>> samples;   // per pixel: the stored samples (an index for type 3)
  TPNGTransparencyMode mode;
  std::vector<Rgba> expected;              // what each pixel is
};

std::string Encode(const PngCase& c, int width) {
  // The height comes from the number of pixels, so that number must be a multiple of the width.
  const int height = static_cast<int>(c.samples.size()) / width;
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  Put32(ihdr, static_cast<std::uint32_t>(width));
  Put32(ihdr, static_cast<std::uint32_t>(height));
  ihdr += static_cast<char>(c.bitDepth);
  ihdr += static_cast<char>(c.colorType);
  // Compression method, filter method and no interlacing. The explicit length is needed because a
  // plain literal would end at its first NUL.
  ihdr += std::string("\0\0\0", 3);
  Chunk(png, "IHDR", ihdr);
  if (!c.palette.empty()) {
    std::string plte, trns;
    for (Rgba p : c.palette) plte += {char(p.r), char(p.g), char(p.b)};
    // The table may be shorter than the palette, and entries beyond its end count as opaque.
    // Alphas 0, 128, 255 are therefore stored as 0, 128, and a fully opaque palette gets no tRNS
    // chunk at all.
    for (Rgba p : c.palette) trns += char(p.a);
    while (!trns.empty() && static_cast<unsigned char>(trns.back()) == 255) trns.pop_back();
    Chunk(png, "PLTE", plte);
    if (!trns.empty()) Chunk(png, "tRNS", trns);
  }
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // filter: none
    for (int x = 0; x < width; ++x)
      for (int s : c.samples[y * width + x]) {
        // Sixteen-bit samples go high byte first; at 8 bits only the low byte is written.
        if (c.bitDepth == 16) raw += static_cast<char>(s >> 8);
        raw += static_cast<char>(s & 0xFF);
      }
  }
  Chunk(png, "IDAT", Zlib(raw));
  Chunk(png, "IEND", "");
  return png;
}

// Cases with four pixels become 2 x 2 images.
constexpr int kWidth = 2;

class PngFixture : public testing::TestWithParam<PngCase> {};

TEST_P(PngFixture, ReportsItsFactsAndRowsThatRebuildThePixels) {
  const PngCase& c = GetParam();
  const std::string bytes = Encode(c, kWidth);
  TPngImage png;
  png.LoadFromMemory(bytes.data(), bytes.size());

  EXPECT_EQ(png.GetColorType(), c.colorType);
  EXPECT_EQ(png.GetBitDepth(), c.bitDepth);
  EXPECT_EQ(png.GetTransparencyMode(), c.mode);
  EXPECT_EQ(png.GetTransparent(), c.mode != TPNGTransparencyMode::ptmNone);
  EXPECT_EQ(png.GetWidth(), kWidth);
  // Stops the test here on a mismatch, because the height bounds the loops that index the expected
  // pixels below.
  ASSERT_EQ(png.GetHeight(), static_cast<int>(c.expected.size()) / kWidth);
  EXPECT_EQ(png.GetPalette().size(), c.palette.size());

  // Only these two types carry alpha per pixel. A palette picture takes it from its table instead,
  // so its alpha row must be null.
  const bool hasAlphaChannel = c.colorType == COLOR_RGBALPHA || c.colorType == COLOR_GRAYSCALEALPHA;
  for (int y = 0; y < png.GetHeight(); ++y) {
    const std::uint8_t* color = png.GetScanline(y);
    const std::uint8_t* alpha = png.GetAlphaScanline(y);
    ASSERT_EQ(alpha != nullptr, hasAlphaChannel);
    for (int x = 0; x < kWidth; ++x) {
      Rgba p{};
      if (c.colorType == COLOR_RGB || c.colorType == COLOR_RGBALPHA) {
        // Rows hold blue first, so the channels are read in reverse order.
        p = {color[x * 3 + 2], color[x * 3 + 1], color[x * 3], 255};
      } else if (c.colorType == COLOR_PALETTE) {
        const TColor entry = png.GetPalette()[color[x]];
        p = {std::uint8_t(RedOf(entry)), std::uint8_t(GreenOf(entry)), std::uint8_t(BlueOf(entry)),
             png.PaletteAlpha(color[x])};
      } else {
        // Grey rows have one byte per pixel, which stands for all three channels.
        p = {color[x], color[x], color[x], 255};
      }
      // Replaces the 255 filled in above with the pixel's own alpha.
      if (alpha) p.a = alpha[x];
      EXPECT_EQ(p, c.expected[y * kWidth + x]) << "pixel " << x << "," << y;
    }
  }

  // The plain conversion keeps alpha (premultiplied) exactly when the picture has some.
  TBitmap bitmap;
  bitmap.Assign(png);
  const bool alphaKept = c.mode != TPNGTransparencyMode::ptmNone;
  EXPECT_EQ(bitmap.GetPixelFormat(), alphaKept ? TPixelFormat::pf32bit : TPixelFormat::pf24bit);
  for (int i = 0; i < static_cast<int>(c.expected.size()); ++i) {
    const Rgba e = c.expected[i];
    const auto* row = static_cast<std::uint8_t*>(bitmap.GetScanLine(i / kWidth));
    const int x = i % kWidth;
    if (alphaKept) {
      // The division truncates and the comparison is exact, so the conversion must round down too:
      // (10, 20, 30) at alpha 200 becomes (7, 15, 23).
      const Rgba premultiplied{std::uint8_t(e.r * e.a / 255), std::uint8_t(e.g * e.a / 255),
                               std::uint8_t(e.b * e.a / 255), e.a};
      EXPECT_EQ((Rgba{row[x * 4 + 2], row[x * 4 + 1], row[x * 4], row[x * 4 + 3]}), premultiplied) << i;
    } else {
      EXPECT_EQ((Rgba{row[x * 3 + 2], row[x * 3 + 1], row[x * 3], 255}), e) << i;
    }
  }
}

using M = TPNGTransparencyMode;
// A picture counts as ptmBit when its only alpha below 255 is 0, and as ptmPartial once a value in
// between occurs. In the 16-bit case both bytes of each sample are equal, so keeping the high byte
// and scaling to 8 bits agree: 0xABAB gives 0xAB either way.
INSTANTIATE_TEST_SUITE_P(
    ColourTypes, PngFixture,
    testing::Values(
        PngCase{"TruecolourAlpha", COLOR_RGBALPHA, 8, {},
                {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {10, 20, 30, 200}}, M::ptmPartial,
                {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {10, 20, 30, 200}}},
        PngCase{"PaletteWithTransparencyTable", COLOR_PALETTE, 8,
                {{255, 0, 0, 0}, {0, 128, 255, 128}, {40, 50, 60, 255}},
                {{2}, {1}, {0}, {2}}, M::ptmPartial,
                {{40, 50, 60, 255}, {0, 128, 255, 128}, {255, 0, 0, 0}, {40, 50, 60, 255}}},
        PngCase{"PaletteWithOneClearEntry", COLOR_PALETTE, 8, {{0, 0, 0, 0}, {200, 100, 50, 255}},
                {{1}, {0}, {1}, {1}}, M::ptmBit,
                {{200, 100, 50, 255}, {0, 0, 0, 0}, {200, 100, 50, 255}, {200, 100, 50, 255}}},
        PngCase{"GreyAlpha", COLOR_GRAYSCALEALPHA, 8, {}, {{0, 255}, {100, 50}, {200, 0}, {255, 255}},
                M::ptmPartial, {{0, 0, 0, 255}, {100, 100, 100, 50}, {200, 200, 200, 0}, {255, 255, 255, 255}}},
        PngCase{"OpaqueTruecolour", COLOR_RGB, 8, {}, {{1, 2, 3}, {250, 128, 0}, {0, 0, 0}, {255, 255, 255}},
                M::ptmNone, {{1, 2, 3, 255}, {250, 128, 0, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}},
        PngCase{"OpaqueGrey", COLOR_GRAYSCALE, 8, {}, {{0}, {77}, {128}, {255}}, M::ptmNone,
                {{0, 0, 0, 255}, {77, 77, 77, 255}, {128, 128, 128, 255}, {255, 255, 255, 255}}},
        PngCase{"SixteenBitTruecolourAlpha", COLOR_RGBALPHA, 16, {},
                {{0xFFFF, 0, 0, 0xFFFF}, {0, 0xABAB, 0, 0x8080}, {0x1010, 0x2020, 0x3030, 0xFFFF}, {0, 0, 0xFFFF, 0}},
                M::ptmPartial,
                {{255, 0, 0, 255}, {0, 0xAB, 0, 0x80}, {0x10, 0x20, 0x30, 255}, {0, 0, 255, 0}}}),
    [](const testing::TestParamInfo<PngCase>& test) { return std::string(test.param.name); });

TEST(PngImage, RefusesWhatIsNoPngAndKeepsThePictureItHad) {
  const PngCase opaque{"", COLOR_RGB, 8, {}, {{9, 9, 9}, {9, 9, 9}}, M::ptmNone, {}};
  const std::string good = Encode(opaque, kWidth);
  TPngImage png;
  png.LoadFromMemory(good.data(), good.size());
  const std::string bad = "GIF89a not a png at all, but long enough to hold a header";
  EXPECT_THROW(png.LoadFromMemory(bad.data(), bad.size()), EGraphicError);
  // The signature takes 8 bytes and the IHDR chunk 25, so 40 bytes end inside the header of the
  // IDAT chunk. The size can be read but the pixels are missing.
  const std::string cut = good.substr(0, 40);
  EXPECT_THROW(png.LoadFromMemory(cut.data(), cut.size()), EGraphicError);
  // Both failed loads must leave the first picture in place, not an empty or half-filled one.
  EXPECT_EQ(png.GetWidth(), kWidth);
  EXPECT_EQ(png.GetColorType(), COLOR_RGB);
}

}  // namespace
}  // namespace platform
