#pragma once
// Text helpers of the older library: exact lookup in a text array and splitting at a
// one-character delimiter.
#include <string>
#include <vector>

namespace lumo {

// Zero-based index of the first element equal to Text (case-sensitive), or -1.
int IndexOfString(const std::wstring& Text, const std::vector<std::wstring>& Values);

// Cuts Text at each Delimiter. An empty text gives no pieces; otherwise the rest after the
// last delimiter is the final piece, even when it is empty ("a;b;" gives "a", "b", "").
std::vector<std::wstring> SplitText(const std::wstring& Text, wchar_t Delimiter);

}  // namespace lumo
