#pragma once
// Text helpers of the Fluent library. Positions are 1-based and inclusive.
#include <string>
#include <vector>

namespace vela {

// Cuts Text at every separator: at each step the earliest occurrence of any separator
// wins (ties to the one listed first). The rest after the last cut is always the final
// part, so a text without separators is one part. Empty separators are ignored.
void SplitAtSeparators(const std::wstring& Text, const std::vector<std::wstring>& Separators,
                       std::vector<std::wstring>& Parts);

// Text without its characters From..To.
std::wstring RemoveRange(const std::wstring& Text, int From, int To);

// Characters From..To, or From+1..To-1 when Exclusive. A start below 1 counts as 1.
std::wstring CopyRange(const std::wstring& Text, int From, int To, bool Exclusive);

}  // namespace vela
