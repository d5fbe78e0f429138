#pragma once
// Separable Gaussian blur of 24-bit pixels, over plain pixel memory. The arithmetic is
// fixed (weights in single precision, sums in double, truncation to bytes), so every
// output byte is the same whichever way the sums are scheduled.
#include <array>
#include <cstddef>
#include <cstdint>

namespace vela {

struct TRGBTriple {
  std::uint8_t Blue;
  std::uint8_t Green;
  std::uint8_t Red;
};

// Taps run from -Size to +Size (Size 1..50); Weight(j) is the weight of tap j.
struct TBlurKernel {
  std::uint8_t Size = 1;
  std::array<float, 101> Weights{};

  float& Weight(int J) { return Weights[static_cast<std::size_t>(J + 50)]; }
  float Weight(int J) const { return Weights[static_cast<std::size_t>(J + 50)]; }
};

// Gaussian weights for Radius, trimmed to the taps whose dropped tails together stay below
// Granularity / (2 * MaxData), renormalised, with one millionth added to the centre tap so
// that truncation gives a uniform line back unchanged. A Radius of 0 or below (or NaN)
// gives the single centre tap.
void MakeGaussianKernel(TBlurKernel& Kernel, double Radius, double MaxData, double Granularity);

int ClampInt(int Lower, int Upper, int Value);
// Upper from Upper up, Lower below Lower, X truncated toward zero in between.
int ClampTrunc(int Lower, int Upper, double X);

// Blurs Count pixels in place; positions beyond either end repeat the end pixel. Work must
// hold at least Count pixels.
void BlurLine(TRGBTriple* Pixels, int Count, const TBlurKernel& Kernel, TRGBTriple* Work);

// Blurs a Width x Height image of 24-bit pixels in place: every row, then every column.
// Rows[y] is the address of row y. A Radius of 0 or below leaves the image unchanged.
void GaussianBlurRows(std::uint8_t* const* Rows, int Width, int Height, double Radius);

}  // namespace vela
