/*
 * Cuts and copies wide strings by 1-based positions. RemoveRange and CopyRange turn their bounds
 * into a start and a count and leave the clipping to Copy, so positions outside the text shorten
 * the result instead of raising.
 */
#include "vela/foundation/StringUtils.hpp"

#include <algorithm>

namespace vela {

namespace {

// Characters Start..Start+Count-1 (1-based), clipped to the text.
std::wstring Copy(const std::wstring& Text, long long Start, long long Count) {
  const long long len = static_cast<long long>(Text.size());
  if (Start < 1) {
    // The part before the text uses up Count: Start -1 with Count 5 becomes Start 1 with Count 3.
    Count += Start - 1;
    Start = 1;
  }
  if (Count <= 0 || Start > len) return {};
  Count = std::min(Count, len - Start + 1);
  return Text.substr(static_cast<size_t>(Start - 1), static_cast<size_t>(Count));
}

}  // namespace

void SplitAtSeparators(const std::wstring& Text, const std::vector<std::wstring>& Separators,
                       std::vector<std::wstring>& Parts) {
  Parts.clear();
  size_t from = 0;
  for (;;) {
    size_t best = std::wstring::npos, bestLen = 0;
    for (const auto& sep : Separators) {
      if (sep.empty()) continue;
      const size_t at = Text.find(sep, from);
      // Strictly less keeps the first listed separator on a tie, and a separator that is not found
      // (npos) can never win.
      if (at < best) {
        best = at;
        bestLen = sep.size();
      }
    }
    if (best == std::wstring::npos) break;
    Parts.push_back(Text.substr(from, best - from));
    from = best + bestLen;
  }
  Parts.push_back(Text.substr(from));
}

std::wstring RemoveRange(const std::wstring& Text, int From, int To) {
  const long long len = static_cast<long long>(Text.size());
  // Widened before the arithmetic, so To at the largest int does not overflow.
  return Copy(Text, 1, static_cast<long long>(From) - 1) + Copy(Text, static_cast<long long>(To) + 1, len);
}

std::wstring CopyRange(const std::wstring& Text, int From, int To, bool Exclusive) {
  long long start = Exclusive ? static_cast<long long>(From) + 1 : From;
  const long long last = Exclusive ? static_cast<long long>(To) - 1 : To;
  start = std::max(start, 1LL);
  return Copy(Text, start, last - start + 1);
}

}  // namespace vela
