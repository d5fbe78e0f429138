#include "platform/system/IniFile.hpp"

#include <windows.h>

#include <cwctype>

namespace platform {

TIniFile::TIniFile(std::wstring fileName) : fileName_(std::move(fileName)) {
  // The profile API looks for a bare or relative name in the Windows folder, so hand it a full path.
  wchar_t buffer[MAX_PATH * 4];
  const DWORD length = GetFullPathNameW(fileName_.c_str(), static_cast<DWORD>(std::size(buffer)), buffer, nullptr);
  fullPath_ = (length > 0 && length < std::size(buffer)) ? std::wstring(buffer, length) : fileName_;
}

std::wstring TIniFile::ReadString(const std::wstring& section, const std::wstring& key,
                                  const std::wstring& fallback) const {
  wchar_t buffer[2048];
  const DWORD length = GetPrivateProfileStringW(section.c_str(), key.c_str(), fallback.c_str(), buffer,
                                                static_cast<DWORD>(std::size(buffer)), fullPath_.c_str());
  return std::wstring(buffer, length);
}

int TIniFile::ReadInteger(const std::wstring& section, const std::wstring& key, int fallback) const {
  int value;
  return TryStrToInt(ReadString(section, key, L""), value) ? value : fallback;
}

bool TIniFile::ReadBool(const std::wstring& section, const std::wstring& key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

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
    else if (base == 16 && std::iswxdigit(c)) digit = (std::towlower(c) - L'a') + 10;
    else return false;
    magnitude = magnitude * base + digit;
    if (magnitude > 0xFFFFFFFFull) return false;
  }
  // Hexadecimal texts may spell the full 32-bit pattern ("0xFFFFFFFF" is -1).
  if (base == 10 && magnitude > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return false;
  const auto bits = static_cast<unsigned>(magnitude);
  value = negative ? -static_cast<int>(bits) : static_cast<int>(bits);
  return true;
}

}  // namespace platform
