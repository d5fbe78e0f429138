/*
 * Breaks a text into lines that fit a width and stacks them in a rectangle, asking the caller's
 * functions for text sizes. LayoutWrappedText takes its lines from BuildWrappedLines and wraps
 * whether or not WordWrap is set; ResolveTextFlags is a separate step for the caller.
 */
#include "vela/foundation/TextWrap.hpp"

#include "lumo/foundation/Types.hpp"
#include "vela/foundation/StringUtils.hpp"

namespace vela {

FXTextFlags ResolveTextFlags(const std::wstring& Text, FXTextFlags Flags, int MaxWidth, const FXMeasureText& Width) {
  if (Flags.Contains(FXTextFlag::Auto) && Width(Text) > MaxWidth) Flags.Include(FXTextFlag::WordWrap);
  return Flags;
}

std::vector<std::wstring> BuildWrappedLines(const std::wstring& Text, int MaxWidth, const FXMeasureText& Width) {
  std::vector<std::wstring> words;
  SplitAtSeparators(Text, {L" "}, words);

  std::vector<std::wstring> lines(1);
  bool fresh = true;
  size_t i = 0;
  // i moves on only once its word is placed; otherwise a new line is begun and the same word tried
  // again. On a fresh line the width is not tested, so an overwide word is still placed and the
  // loop ends.
  while (i < words.size()) {
    std::wstring candidate = lines.back();
    if (!fresh) candidate += L' ';
    candidate += words[i];
    size_t cr = candidate.find(L'\r');
    if (fresh && cr != std::wstring::npos) {
      candidate.erase(cr, 1);
      cr = candidate.find(L'\r');
      // Each further carriage return of the word costs one empty line.
      if (cr != std::wstring::npos) words[i].erase(words[i].find(L'\r'), 1);
    }
    if ((!fresh && Width(candidate) > MaxWidth) || cr != std::wstring::npos) {
      lines.emplace_back();
      fresh = true;
    } else {
      lines.back() = std::move(candidate);
      fresh = false;
      ++i;
    }
  }
  return lines;
}

std::vector<FXTextLine> LayoutWrappedText(const TRect& Rect, const std::wstring& Text, FXTextFlags Flags,
                                          const FXTextMeasure& Measure) {
  std::vector<FXTextLine> placed;
  if (Text.empty()) return placed;
  const auto lines = BuildWrappedLines(Text, Rect.Width(), Measure.Width);

  int total = 0;
  for (const auto& line : lines) total += Measure.Height(line);
  const int rh = Rect.Height();
  int y = 0;
  if (Flags.Contains(FXTextFlag::VerticalCenter)) y = lumo::RoundHalfEven(rh / 2.0 - total / 2.0);
  // y is still relative to Rect here: height 100 and total 40 give 30 when centred, 60 at the
  // bottom, and with both flags 100 - (30 + 40) = 30.
  if (Flags.Contains(FXTextFlag::Bottom)) y = rh - (y + total);
  y += Rect.Top;

  for (const auto& line : lines) {
    const int h = Measure.Height(line.empty() ? std::wstring(L"I") : line);
    placed.push_back(FXTextLine{line, TRect{Rect.Left, y, Rect.Right, y + h}});
    y += h;
  }
  return placed;
}

}  // namespace vela
