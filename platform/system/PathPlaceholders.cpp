#include "platform/system/PathPlaceholders.hpp"

namespace platform {

std::wstring AsciiLower(const std::wstring& text) {
  std::wstring out = text;
  for (wchar_t& c : out)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return out;
}

// Folding keeps the length of every character in the folders' texts, so positions found in
// the folded copy are positions in the original.
std::wstring ReplaceFirstIgnoreCase(const std::wstring& text, const std::wstring& find, const std::wstring& by,
                                    const TLowerCase& lower) {
  if (find.empty()) return text;
  const std::wstring folded = lower(text);
  const size_t pos = folded.size() == text.size() ? folded.find(lower(find)) : std::wstring::npos;
  if (pos == std::wstring::npos) return text;
  return text.substr(0, pos) + by + text.substr(pos + find.size());
}

std::wstring ReplaceAllIgnoreCase(const std::wstring& text, const std::wstring& find, const std::wstring& by,
                                  const TLowerCase& lower) {
  if (find.empty()) return text;
  const std::wstring folded = lower(text), key = lower(find);
  if (folded.size() != text.size()) return text;
  std::wstring out;
  size_t from = 0;
  for (size_t pos; (pos = folded.find(key, from)) != std::wstring::npos; from = pos + find.size()) {
    out.append(text, from, pos - from);
    out += by;
  }
  out.append(text, from, std::wstring::npos);
  return out;
}

std::wstring ExpandEnvironmentVarsWith(const std::wstring& text, const TEnvironmentLookup& lookup) {
  std::wstring copy = text;
  size_t search = 0;
  for (;;) {
    const size_t open = text.find(L'%', search);
    if (open == std::wstring::npos) break;
    const size_t close = text.find(L'%', open + 1);
    if (close == std::wstring::npos) break;
    const std::wstring candidate = text.substr(open, close - open + 1);
    const std::wstring name = candidate.substr(1, candidate.size() - 2);
    if (const auto value = lookup(name); value && !value->empty())
      copy = ReplaceFirstIgnoreCase(copy, candidate, *value, AsciiLower);
    search = close;
  }
  return copy;
}

std::wstring ExpandShellFoldersWith(const std::wstring& text, const std::vector<std::wstring>& names,
                                    const std::function<std::wstring(const std::wstring& name)>& readPath,
                                    const TLowerCase& lower) {
  if (text.find(L"shell:") == std::wstring::npos) return text;
  std::wstring current = text;
  for (const std::wstring& name : names) {
    const std::wstring placeholder = L"shell:" + name;
    if (lower(current).find(lower(placeholder)) != std::wstring::npos)
      current = ReplaceAllIgnoreCase(current, placeholder, readPath(name), lower);
  }
  return current;
}

}  // namespace platform
