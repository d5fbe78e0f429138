#pragma once
// The timing arithmetic every benchmark shares: a duration in milliseconds, the median of
// samples, and the median time of a piece of work run again and again.
#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); }

// The middle sample, the mean of the two middle ones for an even count; 0 without samples.
inline double Median(std::vector<double> Samples) {
  if (Samples.empty()) return 0;
  std::sort(Samples.begin(), Samples.end());
  const size_t n = Samples.size();
  return n % 2 ? Samples[n / 2] : (Samples[n / 2 - 1] + Samples[n / 2]) / 2;
}

// The median time of Runs runs of Work, in milliseconds.
template <typename F>
double MedianMs(int Runs, F&& Work) {
  std::vector<double> ms;
  for (int i = 0; i < Runs; ++i) {
    const auto start = Clock::now();
    Work();
    ms.push_back(Ms(Clock::now() - start));
  }
  return Median(std::move(ms));
}

}  // namespace bench
