// The baseline: a straightforward separable blur in single precision, the same 49 taps as
// GaussianBlur at radius 8, compiled natively. Prints the median time of its runs.
//   SeparableBlur input.ppm [runs]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "PpmImage.hpp"

namespace {

std::vector<float> Taps(double Radius, int Size) {
  std::vector<float> w(2 * Size + 1);
  double sum = 0;
  for (int j = -Size; j <= Size; ++j) sum += w[j + Size] = static_cast<float>(std::exp(-(j / Radius) * (j / Radius) / 2));
  for (float& x : w) x = static_cast<float>(x / sum);
  return w;
}

// Rows: the row widened with its end pixels repeated, then each tap added in turn.
void Horizontal(const BgrImage& In, std::vector<float>& Out, const std::vector<float>& W, int Size) {
  const int w = In.Width;
  const size_t row = static_cast<size_t>(w) * 3;
  std::vector<float> padded(row + 6 * Size);
  for (int y = 0; y < In.Height; ++y) {
    const std::uint8_t* in = &In.Pixels[static_cast<size_t>(y) * row];
    for (int x = -Size; x < w + Size; ++x)
      for (int c = 0; c < 3; ++c) padded[(x + Size) * 3 + c] = in[std::clamp(x, 0, w - 1) * 3 + c];
    float* out = &Out[static_cast<size_t>(y) * row];
    std::fill(out, out + row, 0.0f);
    for (int n = 0; n <= 2 * Size; ++n) {
      const float wn = W[n];
      const float* p = &padded[static_cast<size_t>(n) * 3];
      for (size_t i = 0; i < row; ++i) out[i] += wn * p[i];
    }
  }
}

// Columns, a row at a time: each output row accumulates 49 whole input rows.
void Vertical(const std::vector<float>& In, BgrImage& Out, const std::vector<float>& W, int Size) {
  const size_t row = static_cast<size_t>(Out.Width) * 3;
  std::vector<float> acc(row);
  for (int y = 0; y < Out.Height; ++y) {
    std::fill(acc.begin(), acc.end(), 0.0f);
    for (int n = -Size; n <= Size; ++n) {
      const float* in = &In[static_cast<size_t>(std::clamp(y + n, 0, Out.Height - 1)) * row];
      const float wn = W[n + Size];
      for (size_t i = 0; i < row; ++i) acc[i] += wn * in[i];
    }
    std::uint8_t* out = &Out.Pixels[static_cast<size_t>(y) * row];
    for (size_t i = 0; i < row; ++i) out[i] = static_cast<std::uint8_t>(std::min(acc[i], 255.0f));
  }
}

}  // namespace

int main(int argc, char** argv) {
  BgrImage img;
  if (argc < 2 || !ReadPpm(argv[1], img)) {
    std::fprintf(stderr, "usage: SeparableBlur input.ppm [runs]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
  const int size = 24;
  const auto w = Taps(8, size);
  std::vector<float> tmp(img.Pixels.size());
  BgrImage out = img;
  std::vector<double> ms;
  for (int r = 0; r < runs; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    Horizontal(img, tmp, w, size);
    Vertical(tmp, out, w, size);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("native separable float blur, 49 taps: median %.1f ms (%d runs, checksum %u)\n", ms[ms.size() / 2],
              runs, static_cast<unsigned>(out.Pixels[out.Pixels.size() / 2]));
  return 0;
}
