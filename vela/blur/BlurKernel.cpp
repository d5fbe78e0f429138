#include "vela/blur/BlurKernel.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace vela {

void MakeGaussianKernel(TBlurKernel& Kernel, double Radius, double MaxData, double Granularity) {
  Kernel.Weights.fill(0.0f);
  if (!(Radius > 0)) {
    Kernel.Size = 1;
    Kernel.Weight(0) = static_cast<float>(1.0 + 0.000001);
    return;
  }
  for (int j = -50; j <= 50; ++j) {
    const double t = j / Radius;
    Kernel.Weight(j) = static_cast<float>(std::exp(-t * t / 2));
  }
  double sum = 0;
  for (float w : Kernel.Weights) sum += w;
  for (float& w : Kernel.Weights) w = static_cast<float>(w / sum);

  const double delta = Granularity / (2 * MaxData);
  int size = 50;
  double acc = 0;
  while (acc < delta && size > 1) {
    acc += 2.0 * Kernel.Weight(size);
    --size;
  }
  Kernel.Size = static_cast<std::uint8_t>(size);
  sum = 0;
  for (int j = -size; j <= size; ++j) sum += Kernel.Weight(j);
  for (int j = -size; j <= size; ++j) Kernel.Weight(j) = static_cast<float>(Kernel.Weight(j) / sum);
  Kernel.Weight(0) = static_cast<float>(Kernel.Weight(0) + 0.000001);
}

int ClampInt(int Lower, int Upper, int Value) {
  if (Value > Upper) return Upper;
  if (Value < Lower) return Lower;
  return Value;
}

int ClampTrunc(int Lower, int Upper, double X) {
  if (X >= Upper) return Upper;
  if (X < Lower) return Lower;
  return static_cast<int>(X);
}

void BlurLine(TRGBTriple* Pixels, int Count, const TBlurKernel& Kernel, TRGBTriple* Work) {
  const int size = Kernel.Size;
  for (int i = 0; i < Count; ++i) {
    double b = 0, g = 0, r = 0;
    for (int n = -size; n <= size; ++n) {
      const double w = Kernel.Weight(n);
      const TRGBTriple& p = Pixels[ClampInt(0, Count - 1, i - n)];
      b += w * p.Blue;
      g += w * p.Green;
      r += w * p.Red;
    }
    Work[i].Blue = static_cast<std::uint8_t>(ClampTrunc(0, 255, b));
    Work[i].Green = static_cast<std::uint8_t>(ClampTrunc(0, 255, g));
    Work[i].Red = static_cast<std::uint8_t>(ClampTrunc(0, 255, r));
  }
  std::memcpy(Pixels, Work, sizeof(TRGBTriple) * static_cast<size_t>(Count));
}

namespace {

// The blur as the definition states it: each row through BlurLine, then each column
// copied out, blurred and copied back.
void BlurRowsPlain(std::uint8_t* const* Rows, int Width, int Height, const TBlurKernel& Kernel) {
  std::vector<TRGBTriple> column(static_cast<size_t>(Height));
  std::vector<TRGBTriple> work(static_cast<size_t>(std::max(Width, Height)));
  for (int y = 0; y < Height; ++y) BlurLine(reinterpret_cast<TRGBTriple*>(Rows[y]), Width, Kernel, work.data());
  for (int x = 0; x < Width; ++x) {
    for (int y = 0; y < Height; ++y) column[y] = reinterpret_cast<TRGBTriple*>(Rows[y])[x];
    BlurLine(column.data(), Height, Kernel, work.data());
    for (int y = 0; y < Height; ++y) reinterpret_cast<TRGBTriple*>(Rows[y])[x] = column[y];
  }
}

// The fast schedule relies on two facts about the kernel, checked here: the taps are
// symmetric, so mirrored samples can be added before multiplying; and every product and
// partial sum is an exact double (all are multiples of the smallest weight's last bit and
// stay below 512), so the order of the additions cannot change a single result.
struct TTaps {
  int Size = 0;
  double W[51] = {};
};

bool PrepareExactTaps(const TBlurKernel& Kernel, TTaps& Taps) {
  const int size = Kernel.Size;
  int lowestBit = INT_MAX;
  double total = 0;
  for (int j = -size; j <= size; ++j) {
    const float w = Kernel.Weight(j);
    if (!(w >= 0) || !std::isfinite(w)) return false;
    if (w > 0) {
      int e = 0;
      std::frexp(w, &e);
      lowestBit = std::min(lowestBit, e - 24);
    }
    total += w;
  }
  for (int n = 1; n <= size; ++n)
    if (Kernel.Weight(n) != Kernel.Weight(-n)) return false;
  if (!(total * 255 < 512) || lowestBit < 9 - 53) return false;
  Taps.Size = size;
  for (int n = 0; n <= size; ++n) Taps.W[n] = Kernel.Weight(n);
  return true;
}

inline std::uint8_t TruncByte(double X) {
  if (X >= 255) return 255;
  if (X < 0) return 0;
  return static_cast<std::uint8_t>(X);
}

// Vectors stay inside this file; their ABI between translation units does not matter.
#pragma GCC diagnostic ignored "-Wpsabi"
typedef double V2 __attribute__((vector_size(16)));
typedef double V4 __attribute__((vector_size(32)));

template <typename V>
inline __attribute__((always_inline)) V Load(const double* P) {
  V v;
  std::memcpy(&v, P, sizeof v);
  return v;
}

// Out[k] = W0 * In[k] + sum over n of Wn * (In[k - n * Stride] + In[k + n * Stride]),
// truncated to a byte, for k = 0 .. Count - 1. In must be readable Size * Stride before
// and after the span.
template <typename V>
inline __attribute__((always_inline)) void BlurSpanBody(const double* In, std::ptrdiff_t Stride, int Count,
                                                        const TTaps& Taps, std::uint8_t* Out) {
  constexpr int kLanes = sizeof(V) / sizeof(double);
  constexpr int kBlock = 4 * kLanes;
  int k = 0;
  for (; k + kBlock <= Count; k += kBlock) {
    const double* c = In + k;
    const double w0 = Taps.W[0];
    V a0 = w0 * Load<V>(c), a1 = w0 * Load<V>(c + kLanes), a2 = w0 * Load<V>(c + 2 * kLanes),
      a3 = w0 * Load<V>(c + 3 * kLanes);
    for (int n = 1; n <= Taps.Size; ++n) {
      const double w = Taps.W[n];
      const double* lo = c - n * Stride;
      const double* hi = c + n * Stride;
      a0 += w * (Load<V>(lo) + Load<V>(hi));
      a1 += w * (Load<V>(lo + kLanes) + Load<V>(hi + kLanes));
      a2 += w * (Load<V>(lo + 2 * kLanes) + Load<V>(hi + 2 * kLanes));
      a3 += w * (Load<V>(lo + 3 * kLanes) + Load<V>(hi + 3 * kLanes));
    }
    double sums[kBlock];
    std::memcpy(sums, &a0, sizeof a0);
    std::memcpy(sums + kLanes, &a1, sizeof a1);
    std::memcpy(sums + 2 * kLanes, &a2, sizeof a2);
    std::memcpy(sums + 3 * kLanes, &a3, sizeof a3);
    for (int j = 0; j < kBlock; ++j) Out[k + j] = TruncByte(sums[j]);
  }
  for (; k < Count; ++k) {
    const double* c = In + k;
    double a = Taps.W[0] * c[0];
    for (int n = 1; n <= Taps.Size; ++n) a += Taps.W[n] * (c[-n * Stride] + c[n * Stride]);
    Out[k] = TruncByte(a);
  }
}

using BlurSpanFn = void (*)(const double*, std::ptrdiff_t, int, const TTaps&, std::uint8_t*);

void BlurSpanGeneric(const double* In, std::ptrdiff_t Stride, int Count, const TTaps& Taps, std::uint8_t* Out) {
  BlurSpanBody<V2>(In, Stride, Count, Taps, Out);
}

#if defined(__x86_64__)
__attribute__((target("avx2,fma"))) void BlurSpanAvx2(const double* In, std::ptrdiff_t Stride, int Count,
                                                      const TTaps& Taps, std::uint8_t* Out) {
  BlurSpanBody<V4>(In, Stride, Count, Taps, Out);
}
#endif

BlurSpanFn PickBlurSpan() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return BlurSpanAvx2;
#endif
  return BlurSpanGeneric;
}

void BlurRowsExact(std::uint8_t* const* Rows, int Width, int Height, const TTaps& Taps) {
  static const BlurSpanFn span = PickBlurSpan();
  const int s = Taps.Size;
  const int samples = 3 * Width;

  // Rows: each row widened to doubles with its end pixels repeated Size times.
  std::vector<double> line(static_cast<size_t>(3 * (Width + 2 * s)));
  for (int y = 0; y < Height; ++y) {
    const std::uint8_t* row = Rows[y];
    for (int p = -s; p < Width + s; ++p) {
      const std::uint8_t* src = row + 3 * ClampInt(0, Width - 1, p);
      double* dst = &line[static_cast<size_t>(3 * (p + s))];
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
    }
    span(line.data() + 3 * s, 3, samples, Taps, Rows[y]);
  }

  // Columns, a strip of bytes at a time so that the taps of one output row stay in cache.
  constexpr int kStrip = 64;
  std::vector<double> strip(static_cast<size_t>(kStrip) * static_cast<size_t>(Height + 2 * s));
  for (int x0 = 0; x0 < samples; x0 += kStrip) {
    const int n = std::min(kStrip, samples - x0);
    for (int y = -s; y < Height + s; ++y) {
      const std::uint8_t* src = Rows[ClampInt(0, Height - 1, y)] + x0;
      double* dst = &strip[static_cast<size_t>(y + s) * kStrip];
      for (int j = 0; j < n; ++j) dst[j] = src[j];
    }
    for (int y = 0; y < Height; ++y) span(&strip[static_cast<size_t>(y + s) * kStrip], kStrip, n, Taps, Rows[y] + x0);
  }
}

}  // namespace

void GaussianBlurRows(std::uint8_t* const* Rows, int Width, int Height, double Radius) {
  if (!(Radius > 0) || Width <= 0 || Height <= 0) return;
  TBlurKernel kernel;
  MakeGaussianKernel(kernel, Radius, 255, 1);
  TTaps taps;
  if (PrepareExactTaps(kernel, taps))
    BlurRowsExact(Rows, Width, Height, taps);
  else
    BlurRowsPlain(Rows, Width, Height, kernel);
}

}  // namespace vela
