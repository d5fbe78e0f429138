/*
 * Finds and renders the "&" marks of a caption: AccelChar scans for the mark, IsAccel and
 * AccelShortcut build on its answer, and StripAccel walks the text by the same pairing rule.
 */
#include "platform/ui/Accelerator.hpp"

#include <cwctype>

namespace platform {

wchar_t AccelChar(const std::wstring& Caption) {
  for (std::size_t i = 0; i + 1 < Caption.size(); ++i) {
    if (Caption[i] != L'&') continue;
    if (Caption[i + 1] != L'&') return Caption[i + 1];
    ++i;  // "&&" draws one ampersand and marks nothing
  }
  return 0;
}

bool IsAccel(wchar_t Key, const std::wstring& Caption) {
  const wchar_t accel = AccelChar(Caption);
  return accel != 0 && Key != 0 && std::towupper(accel) == std::towupper(Key);
}

std::wstring StripAccel(const std::wstring& Caption) {
  std::wstring text;
  for (std::size_t i = 0; i < Caption.size(); ++i) {
    // A lone "&" at the very end marks nothing and stays: "A&&B&" reads "A&B&".
    if (Caption[i] == L'&' && i + 1 < Caption.size()) ++i;
    text += Caption[i];
  }
  return text;
}

std::wstring AccelShortcut(const std::wstring& Caption) {
  const wchar_t accel = AccelChar(Caption);
  return accel ? L"Alt+" + std::wstring(1, static_cast<wchar_t>(std::towupper(accel))) : L"";
}

}  // namespace platform
