#pragma once
// The Fluent library's own word wrap: words are never broken, carriage returns start new
// lines, and the lines are placed vertically by the text flags. Measuring is the caller's
// (a canvas with its font), so the layout itself needs no device.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Types.hpp"
#include "vela/foundation/Types.hpp"

namespace vela {

using FXMeasureText = std::function<int(const std::wstring& Text)>;

struct FXTextMeasure {
  FXMeasureText Width;
  FXMeasureText Height;
};

// Flags with WordWrap added when Auto is set and Text is wider than MaxWidth on one line.
FXTextFlags ResolveTextFlags(const std::wstring& Text, FXTextFlags Flags, int MaxWidth, const FXMeasureText& Width);

// The wrapped lines of Text for a rectangle MaxWidth wide. A word wider than that stands
// alone on its line; a word with a carriage return begins a new line, each further one in
// the same word adds an empty line first, and the carriage returns are dropped.
std::vector<std::wstring> BuildWrappedLines(const std::wstring& Text, int MaxWidth, const FXMeasureText& Width);

struct FXTextLine {
  std::wstring Text;
  TRect Rect;
};

// The wrapped lines placed in Rect: stacked from the top, centred by VerticalCenter, moved
// to the bottom by Bottom. An empty line is as high as "I".
std::vector<FXTextLine> LayoutWrappedText(const TRect& Rect, const std::wstring& Text, FXTextFlags Flags,
                                          const FXTextMeasure& Measure);

}  // namespace vela
