/*
 * Tests the kernel, the clamps, the one-line blur and the whole-image blur at the level of raw
 * pixel rows. Small cases are checked against values worked out by hand. GaussianBlurRows is then
 * compared byte for byte with DefinitionBlur, a plain reference built from the same
 * MakeGaussianKernel and BlurLine, so the earlier tests of those two are what give the comparison
 * its worth.
 */
#include "vela/blur/BlurKernel.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using vela::TRGBTriple;

// A 24-bit image with its rows one after the other, and the table of row addresses.
struct Image {
  int Width, Height;
  std::vector<std::uint8_t> Pixels;
  std::vector<std::uint8_t*> Rows;

  Image(int W, int H) : Width(W), Height(H), Pixels(static_cast<size_t>(3 * W * H)) {
    // The row addresses point into Pixels, so Pixels must not be resized after this.
    for (int y = 0; y < H; ++y) Rows.push_back(Pixels.data() + 3 * W * y);
  }
  // A memberwise copy would leave Rows pointing into the other image. Building a new one first
  // gives it rows of its own, and assigning pixels of equal size keeps that buffer in place.
  Image(const Image& Other) : Image(Other.Width, Other.Height) { Pixels = Other.Pixels; }
  TRGBTriple* Row(int y) { return reinterpret_cast<TRGBTriple*>(Rows[y]); }
};

// A fixed seed gives the same bytes on each run, so a mismatch can be repeated.
Image Noise(int W, int H, unsigned Seed) {
  Image img(W, H);
  std::mt19937 gen(Seed);
  for (auto& b : img.Pixels) b = static_cast<std::uint8_t>(gen());
  return img;
}

// The blur exactly as defined: BlurLine over every row, then over every column.
void DefinitionBlur(Image& Img, double Radius) {
  vela::TBlurKernel k;
  vela::MakeGaussianKernel(k, Radius, 255, 1);
  // BlurLine works in place on adjacent pixels, so each column is copied out and back. The work
  // buffer serves both passes and must fit the longer side.
  std::vector<TRGBTriple> work(static_cast<size_t>(std::max(Img.Width, Img.Height))), column(Img.Height);
  for (int y = 0; y < Img.Height; ++y) vela::BlurLine(Img.Row(y), Img.Width, k, work.data());
  for (int x = 0; x < Img.Width; ++x) {
    for (int y = 0; y < Img.Height; ++y) column[y] = Img.Row(y)[x];
    vela::BlurLine(column.data(), Img.Height, k, work.data());
    for (int y = 0; y < Img.Height; ++y) Img.Row(y)[x] = column[y];
  }
}

TEST(GaussianKernel, TrimmedSizes) {
  // Size counts the taps on one side of the centre: radius 1 keeps 2, which makes five taps in
  // all, from -2 to 2.
  const std::pair<double, int> cases[] = {{0.5, 1}, {1, 2}, {3, 8}, {8, 24}, {10, 30}, {30, 49}};
  for (auto [radius, size] : cases) {
    vela::TBlurKernel k;
    vela::MakeGaussianKernel(k, radius, 255, 1);
    EXPECT_EQ(k.Size, size) << "radius " << radius;
  }
}

TEST(GaussianKernel, TapsOfRadiusOne) {
  vela::TBlurKernel k;
  vela::MakeGaussianKernel(k, 1, 255, 1);
  EXPECT_NEAR(k.Weight(0), 0.402621, 1.5e-6);
  EXPECT_NEAR(k.Weight(1), 0.244201, 1e-6);
  EXPECT_NEAR(k.Weight(2), 0.054489, 1e-6);
  EXPECT_EQ(k.Weight(-1), k.Weight(1));
  EXPECT_EQ(k.Weight(-2), k.Weight(2));
  // The centre counts once and each side tap twice: 0.402621 + 2 * (0.244201 + 0.054489) =
  // 1.000001. A sum just above one keeps truncation from darkening a uniform colour.
  EXPECT_NEAR(k.Weight(0) + 2 * (k.Weight(1) + k.Weight(2)), 1.000001, 1e-6);
}

TEST(Clamps, Bounds) {
  EXPECT_EQ(vela::ClampInt(0, 9, -1), 0);
  EXPECT_EQ(vela::ClampInt(0, 9, 10), 9);
  EXPECT_EQ(vela::ClampInt(0, 9, 4), 4);
  EXPECT_EQ(vela::ClampTrunc(0, 255, 255.0), 255);
  // The fraction is cut off, not rounded.
  EXPECT_EQ(vela::ClampTrunc(0, 255, 254.999), 254);
  EXPECT_EQ(vela::ClampTrunc(0, 255, 300.0), 255);
  EXPECT_EQ(vela::ClampTrunc(0, 255, -0.5), 0);
  EXPECT_EQ(vela::ClampTrunc(0, 255, 7.9), 7);
}

TEST(BlurLine, SpreadsAPointAndRepeatsTheEnds) {
  vela::TBlurKernel k;
  vela::MakeGaussianKernel(k, 1, 255, 1);
  std::vector<TRGBTriple> line(5), work(5);
  line[2] = {255, 255, 255};
  vela::BlurLine(line.data(), 5, k, work.data());
  // 255 times each weight, cut to whole numbers: 102.67 gives 102, 62.27 gives 62 and 13.89 gives
  // 13.
  const int expected[] = {13, 62, 102, 62, 13};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(line[i].Red, expected[i]) << i;

  // Beyond the left end the first pixel repeats: taps -2..2 of pixel 0 read 100, 100, 100, 0, 0.
  std::vector<TRGBTriple> edge(4);
  edge[0] = {100, 100, 100};
  vela::BlurLine(edge.data(), 4, k, work.data());
  EXPECT_EQ(edge[0].Blue, 70);  // 100 * (0.402621 + 0.244201 + 0.054489) = 70.13
}

TEST(GaussianBlur, UniformImagesKeepTheirColour) {
  for (std::uint8_t v : {0, 1, 128, 254, 255})
    for (double radius : {0.5, 3.0, 8.0, 30.0}) {
      Image img(13, 9);
      // The first channel gets v and the other two its opposite, so both ends of the range are
      // tried in one image.
      for (size_t i = 0; i < img.Pixels.size(); ++i) img.Pixels[i] = i % 3 == 0 ? v : static_cast<std::uint8_t>(255 - v);
      const auto before = img.Pixels;
      vela::GaussianBlurRows(img.Rows.data(), img.Width, img.Height, radius);
      EXPECT_EQ(img.Pixels, before) << "value " << int(v) << " radius " << radius;
    }
}

TEST(GaussianBlur, OnePixelKeepsItsColour) {
  Image img(1, 1);
  img.Pixels = {10, 200, 255};
  // Radius 8 has 24 taps a side, so all but the centre one fall outside the image and must repeat
  // its single pixel.
  vela::GaussianBlurRows(img.Rows.data(), 1, 1, 8);
  EXPECT_EQ(img.Pixels, (std::vector<std::uint8_t>{10, 200, 255}));
}

TEST(GaussianBlur, NoPositiveRadiusLeavesTheImageAlone) {
  for (double radius : {0.0, -1.0}) {
    auto img = Noise(7, 5, 3);
    const auto before = img.Pixels;
    vela::GaussianBlurRows(img.Rows.data(), img.Width, img.Height, radius);
    EXPECT_EQ(img.Pixels, before);
  }
}

TEST(GaussianBlur, EveryByteMatchesTheDefinition) {
  struct Case {
    int W, H;
    double Radius;
  };
  // Sizes around the blocking widths, smaller than the kernel, and single rows and columns.
  const Case cases[] = {{37, 23, 1}, {64, 3, 3}, {3, 70, 8}, {1, 40, 8}, {50, 1, 3}, {22, 22, 0.5},
                        {29, 31, 10}, {5, 4, 30}, {41, 17, 0.1}, {120, 9, 2.7}};
  unsigned seed = 1;
  for (const auto& c : cases) {
    auto fast = Noise(c.W, c.H, seed++);
    // The copy is taken before the blur, which works in place, so both methods start from the same
    // noise.
    auto reference = fast;
    vela::GaussianBlurRows(fast.Rows.data(), c.W, c.H, c.Radius);
    DefinitionBlur(reference, c.Radius);
    // Equality is exact: the fast path must cut to bytes at the same points as the definition,
    // once after the rows and once after the columns.
    EXPECT_EQ(fast.Pixels, reference.Pixels) << c.W << "x" << c.H << " radius " << c.Radius;
  }
}

}  // namespace
