/*
 * Searches and cuts texts by plain comparison, front to back, so the first of several equal values
 * is the one found.
 */
#include "lumo/foundation/Strings.hpp"

namespace lumo {

int IndexOfString(const std::wstring& Text, const std::vector<std::wstring>& Values) {
  for (size_t i = 0; i < Values.size(); ++i)
    if (Values[i] == Text) return static_cast<int>(i);
  return -1;
}

std::vector<std::wstring> SplitText(const std::wstring& Text, wchar_t Delimiter) {
  std::vector<std::wstring> pieces;
  if (Text.empty()) return pieces;
  size_t start = 0;
  // Two delimiters in a row give an empty piece: "a;;b" gives "a", "", "b".
  for (size_t pos; (pos = Text.find(Delimiter, start)) != std::wstring::npos; start = pos + 1)
    pieces.push_back(Text.substr(start, pos - start));
  pieces.push_back(Text.substr(start));
  return pieces;
}

}  // namespace lumo
