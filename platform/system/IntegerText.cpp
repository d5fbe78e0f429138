#include "platform/system/IntegerText.hpp"

namespace platform {

bool TryStrToInt(const std::wstring& text, int& value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  unsigned base = 10;
  if (i < text.size() && text[i] == L'$') { base = 16; ++i; }
  else if (i + 1 < text.size() && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X')) { base = 16; i += 2; }
  if (i == text.size()) return false;
  unsigned long long magnitude = 0;
  for (; i < text.size(); ++i) {
    const wchar_t c = text[i];
    unsigned digit;
    if (c >= L'0' && c <= L'9') digit = c - L'0';
    // ASCII digits only: the C library may count other scripts' digits as hexadecimal ones.
    else if (base == 16 && (c | 0x20) >= L'a' && (c | 0x20) <= L'f') digit = (c | 0x20) - L'a' + 10;
    else return false;
    magnitude = magnitude * base + digit;
    if (magnitude > 0xFFFFFFFFull) return false;
  }
  // Hexadecimal texts may spell the full 32-bit pattern ("0xFFFFFFFF" is -1).
  if (base == 10 && magnitude > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return false;
  const auto bits = static_cast<unsigned>(magnitude);
  // Negated as unsigned: "-2147483648" has no positive twin in an int.
  value = static_cast<int>(negative ? 0u - bits : bits);
  return true;
}

}  // namespace platform
