#pragma once
// UTF-8 and UTF-16 for the framework's wide strings, the same on every system: std::wstring
// holds UTF-16 on Windows and whole code points where wchar_t has 32 bits (Linux, where the
// platform-free modules are built too). Malformed input becomes U+FFFD, as with the system's
// own converters.
#include <string>
#include <string_view>

namespace platform {

std::string ToUtf8(std::wstring_view Text);
std::wstring FromUtf8(std::string_view Text);

// Appends one UTF-16 code unit (a stored character code). Where wchar_t holds whole code
// points, a low surrogate joins the high surrogate before it into one character.
void AppendUtf16Unit(std::wstring& Text, char16_t Unit);

}  // namespace platform
