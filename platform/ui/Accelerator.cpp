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

}  // namespace platform
