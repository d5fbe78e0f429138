// Times GaussianBlur (radius 8) and, where built, FastBlur on a 24-bit bitmap made from a
// PPM image, and checks that the blurred bytes are exactly those of the blur's definition
// (every row, then every column, through BlurLine).
//   blur_bench input.ppm [runs] [output.ppm]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "PpmImage.hpp"
#include "bench/support/Timing.hpp"
#include "platform/graphics/Bitmap.hpp"
#include "vela/blur/BlurFunctions.hpp"

namespace {

// Times the blurs on fresh copies of one image, then checks GaussianBlur against a plain row and
// column blur. The PPM image stays unchanged as the common source: ToBitmap makes a new bitmap for
// each timed run, and FromBitmap brings a result back for the byte comparison. The exit code is 0
// for equal bytes, 1 for a difference and 2 when the input cannot be read.
std::unique_ptr<platform::TBitmap> ToBitmap(const BgrImage& Img) {
  auto b = std::make_unique<platform::TBitmap>();
  b->SetPixelFormat(platform::TPixelFormat::pf24bit);
  b->SetSize(Img.Width, Img.Height);
  // Image rows are packed, so at width 5 row 2 starts at byte 30. Each bitmap row is asked for by
  // its own address, so the two row spacings need not agree.
  for (int y = 0; y < Img.Height; ++y)
    std::memcpy(b->GetScanLine(y), &Img.Pixels[static_cast<size_t>(y) * Img.Width * 3], static_cast<size_t>(Img.Width) * 3);
  return b;
}

BgrImage FromBitmap(platform::TBitmap& B) {
  BgrImage img{B.GetWidth(), B.GetHeight(), {}};
  img.Pixels.resize(static_cast<size_t>(img.Width) * img.Height * 3);
  for (int y = 0; y < img.Height; ++y)
    std::memcpy(&img.Pixels[static_cast<size_t>(y) * img.Width * 3], B.GetScanLine(y), static_cast<size_t>(img.Width) * 3);
  return img;
}

// Works in place, and the column pass reads what the row pass wrote, so the order of the passes is
// part of the result.
void DefinitionBlur(BgrImage& Img, double Radius) {
  vela::TBlurKernel k;
  vela::MakeGaussianKernel(k, Radius, 255, 1);
  auto* px = reinterpret_cast<vela::TRGBTriple*>(Img.Pixels.data());
  // One scratch line serves both passes, hence the longer side: a 640x480 image gets 640 entries,
  // and column gets 480.
  std::vector<vela::TRGBTriple> work(std::max(Img.Width, Img.Height)), column(Img.Height);
  for (int y = 0; y < Img.Height; ++y) vela::BlurLine(px + static_cast<size_t>(y) * Img.Width, Img.Width, k, work.data());
  // A column's pixels lie a whole row apart, so each is gathered into a line, blurred and written
  // back.
  for (int x = 0; x < Img.Width; ++x) {
    for (int y = 0; y < Img.Height; ++y) column[y] = px[static_cast<size_t>(y) * Img.Width + x];
    vela::BlurLine(column.data(), Img.Height, k, work.data());
    for (int y = 0; y < Img.Height; ++y) px[static_cast<size_t>(y) * Img.Width + x] = column[y];
  }
}

// The median time of Blur over a fresh bitmap of Img, the copy not counted.
double MedianBlurMs(int Runs, const BgrImage& Img, const std::function<void(platform::TBitmap&)>& Blur) {
  std::vector<double> ms;
  for (int r = 0; r < Runs; ++r) {
    // The blur overwrites its bitmap; reusing one would blur pixels already blurred.
    auto b = ToBitmap(Img);
    const auto t0 = bench::Clock::now();
    Blur(*b);
    ms.push_back(bench::Ms(bench::Clock::now() - t0));
  }
  return bench::Median(std::move(ms));
}

}  // namespace

int main(int argc, char** argv) {
  BgrImage img;
  if (argc < 2 || !ReadPpm(argv[1], img)) {
    std::fprintf(stderr, "usage: blur_bench input.ppm [runs] [output.ppm]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::atoi(argv[2]) : 7;

  const double gauss = MedianBlurMs(runs, img, [](platform::TBitmap& b) { vela::GaussianBlur(b, 8); });
  std::printf("GaussianBlur radius 8, %dx%d: median %.1f ms (%d runs)\n", img.Width, img.Height, gauss, runs);

  // FastBlur is only timed here; the byte check below covers GaussianBlur alone.
  for (auto [downscale, radius] : {std::pair{8, 3.0}, std::pair{10, 8.0}}) {
    const double ms = MedianBlurMs(runs, img, [&](platform::TBitmap& b) { vela::FastBlur(b, downscale, true, radius); });
    std::printf("FastBlur downscale %d radius %.0f, %dx%d: median %.1f ms (%d runs)\n", downscale, radius, img.Width,
                img.Height, ms, runs);
  }

  // The timed runs drop their bitmaps, so one more untimed blur supplies the bytes to compare.
  auto blurred = ToBitmap(img);
  vela::GaussianBlur(*blurred, 8);
  const BgrImage fast = FromBitmap(*blurred);
  BgrImage reference = img;
  DefinitionBlur(reference, 8);
  // Compares with no tolerance: one channel off by 1 gives "NO".
  const bool same = fast.Pixels == reference.Pixels;
  std::printf("GaussianBlur bytes equal to the definition's: %s\n", same ? "yes" : "NO");
  // Written even after a mismatch, so the differing picture can be looked at.
  if (argc > 3) WritePpm(argv[3], fast);
  return same ? 0 : 1;
}
