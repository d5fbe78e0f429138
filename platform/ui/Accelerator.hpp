#pragma once
// Keyboard mnemonics in captions: "&N" makes N the accelerator, "&&" is a plain ampersand.
#include <string>

namespace platform {

// The accelerator character of Caption (the one after its first lone "&"), or 0 when none.
wchar_t AccelChar(const std::wstring& Caption);
// Whether Key (either case) is Caption's accelerator.
bool IsAccel(wchar_t Key, const std::wstring& Caption);
// Caption as it reads: without the "&" marks, "&&" as one ampersand.
std::wstring StripAccel(const std::wstring& Caption);
// How a screen reader names the accelerator key ("Alt+U"); empty when Caption has none.
std::wstring AccelShortcut(const std::wstring& Caption);

}  // namespace platform
