#pragma once
// Integers written as text, as the profile reader and the install report give them.
#include <string>

namespace platform {

// Parses a whole text as a decimal or "0x"/"$" hexadecimal 32-bit integer, with an optional sign.
bool TryStrToInt(const std::wstring& text, int& value);

}  // namespace platform
